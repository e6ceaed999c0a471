// BallCrowd: counting the live balls and copying the templates.
#include "game/tools/BallCrowd.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/actors/BallTable.h"
#include "game/gameplay/RoundEvents.h"

namespace game {

// The tag must also have a nonzero number in BallTable, so other objects on the ball layer are not
// counted.
int BallCrowd::live(engine::Scene& scene) {
  int n = 0;
  for (const auto& o : scene.objects())
    if (o->layer() == BallTable::kLayer && !o->removalPending() && BallTable::number(o->tag()) != 0)
      ++n;
  return n;
}

// One call adds at most one copy per template, so a large `target` fills over several calls. A
// spawn point whose template is not in the scene is skipped.
void BallCrowd::topUp(engine::Scene& scene, int target, int frame) {
  int count = live(scene);
  for (int n = 1; n <= BallTable::kBalls && count < target; ++n) {
    engine::GameObject* original = scene.findWithTag(BallTable::at(n).templateTag);
    if (!original) continue;
    // For a frame of zero or more this gives -1.25 to 1.25 in steps of 0.25: frame 1 with n = 2
    // gives 13 % 11 - 5 = -3, so -0.75.
    const float side = static_cast<float>((frame * 7 + n * 3) % 11 - 5) * 0.25f;
    engine::Vec3 at = original->transform().position() + engine::Vec3{side, 0.0f, -2.0f};
    engine::GameObject& ball = scene.instantiate(*original, at, original->transform().rotation());
    if (auto* body = ball.getComponent<engine::RigidBody>()) body->releaseAll();
    // live() needs both this layer and the ball tag; without them the copy would go uncounted and
    // later calls would overshoot `target`.
    ball.setLayer(BallTable::kLayer);
    ball.setTag(BallTable::at(n).tag);
    ++count;
  }
}

void BallCrowd::disablePlayerTrigger(engine::Scene& scene) {
  if (engine::GameObject* player = RoundEvents::of(scene).controllerObject())
    if (auto* trigger = player->getComponent<engine::Collider>()) trigger->setEnabled(false);
}

}  // namespace game
