// SpawnGlow: pads "SpawnPad1" up are laid under the ball templates at the
// start; each frame only compares the game's step with the one shown.
#include "game/hud/SpawnGlow.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/actors/BallTable.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/RoundEvents.h"
#include "game/maps/RampTable.h"

namespace game {

namespace {

// Recolours one material to follow the game's difficulty step. onStart() finds that material by
// name and places the pads; onUpdate() then reads the step from the controller that RoundEvents
// knows and passes it through colourAt(). The colour is written only when the step differs from
// shownStep.
constexpr engine::Color kEmber{0.42f, 0.16f, 0.08f, 1.0f};
constexpr engine::Color kHot{1.0f, 0.46f, 0.08f, 1.0f};
constexpr engine::Color kWhiteHot{1.0f, 0.93f, 0.70f, 1.0f};

engine::Color mix(const engine::Color& a, const engine::Color& b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1.0f};
}

}  // namespace

void SpawnGlow::describe(engine::ClassBuilder<SpawnGlow>& b) {
  b.field("material", &SpawnGlow::material).field("shownStep", &SpawnGlow::shownStep, engine::Access::Private);
}

engine::Color SpawnGlow::colourAt(int step) {
  // The casts keep the division from being a whole-number one, and the clamp holds steps outside
  // the table to the end colours.
  const float k = static_cast<float>(std::clamp(step, 0, RampTable::kSteps)) / static_cast<float>(RampTable::kSteps);
  // Both spans meet at kHot, so the colour does not jump at 0.7: k = 0.35 is halfway from ember to
  // hot, k = 0.85 halfway from hot to white-hot.
  return k < 0.7f ? mix(kEmber, kHot, k / 0.7f) : mix(kHot, kWhiteHot, (k - 0.7f) / 0.3f);
}

void SpawnGlow::onStart() {
  for (const auto& m : scene().materials())
    if (m->name == material) glow_ = m.get();
  for (int n = 1; n <= BallTable::kBalls; ++n) {
    engine::GameObject* pad = scene().find("SpawnPad" + std::to_string(n));
    engine::GameObject* from = scene().findWithTag(BallTable::at(n).templateTag);
    // A ball without a pad or a template in this scene is passed over; the others are still laid.
    if (!pad || !from) continue;
    const engine::Transform& t = from->transform();
    const float below = 0.5f * t.lossyScale().y;
    const float width = 1.6f * t.lossyScale().x;
    // With a template scale of 1 the pad's centre lies 0.47 below the template's: half the height,
    // less half the pad's own 0.06.
    pad->transform().setPosition(t.position() - engine::Vec3{0.0f, below - 0.03f, 0.0f});
    pad->transform().setLocalScale({width, 0.06f, width});
  }
}

void SpawnGlow::onUpdate() {
  const GameController* game = RoundEvents::of(scene()).controller();
  const int step = game ? game->round().step : 0;
  // shownStep starts at -1, so step 0 is painted too.
  if (step == shownStep || !glow_) return;
  shownStep = step;
  glow_->color = colourAt(step);
}

}  // namespace game
