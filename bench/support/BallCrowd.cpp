// BallCrowd: counting the live balls and copying the templates.
#include "bench/support/BallCrowd.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace bench {

namespace {
constexpr int kBallLayer = 8;
constexpr const char* kTags[] = {"Enemy1", "Enemy2", "Enemy3", "Enemy4", "Enemy5"};
}  // namespace

int liveBalls(engine::Scene& scene) {
  int n = 0;
  // An object awaiting removal must not count as live, or topUpBalls would leave the crowd short
  // of its target.
  for (const auto& o : scene.objects())
    if (o->layer() == kBallLayer && !o->removalPending() && o->tag().starts_with("Enemy") &&
        !o->tag().ends_with("Orig"))
      ++n;
  return n;
}

void topUpBalls(engine::Scene& scene, int target, int frame) {
  int live = liveBalls(scene);
  // One pass adds at most five balls, one per tag, so a larger gap takes several calls to fill. A
  // tag whose template is not in the scene is skipped.
  for (int n = 1; n <= 5 && live < target; ++n) {
    engine::GameObject* original = scene.findWithTag(std::string(kTags[n - 1]) + "Orig");
    if (!original) continue;
    // For frame 0 and n = 1 this is (3 % 11 - 5) * 0.25 = -0.5. With frame from 0 up, the offset
    // stays within -1.25 to 1.25.
    const float side = static_cast<float>((frame * 7 + n * 3) % 11 - 5) * 0.25f;
    engine::Vec3 at = original->transform().position() + engine::Vec3{side, 0.0f, -2.0f};
    engine::GameObject& ball = scene.instantiate(*original, at, original->transform().rotation());
    if (auto* body = ball.getComponent<engine::RigidBody>()) body->releaseAll();
    // liveBalls counts by this layer and a tag without the Orig ending, so a copy lacking either
    // would be missed on the next call and the crowd would outgrow the target.
    ball.setLayer(kBallLayer);
    ball.setTag(kTags[n - 1]);
    ++live;
  }
}

void disablePlayerTrigger(engine::Scene& scene) {
  if (engine::GameObject* player = scene.findWithTag("Player"))
    if (auto* trigger = player->getComponent<engine::Collider>()) trigger->setEnabled(false);
}

}  // namespace bench
