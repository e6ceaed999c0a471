// ViewShake: the amplitude halves about every 50 ms; each frame turns the
// drawn view by a fresh draw of the effects' random stream (the game's own
// stream is never touched, so a shake changes no spawn).
#include "game/hud/ViewShake.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/state/MotionSetting.h"

namespace game {

namespace {

constexpr float kDecaySeconds = 0.07f;
constexpr float kStill = 0.01f;

}  // namespace

void ViewShake::describe(engine::ClassBuilder<ViewShake>& b) {
  b.field("view", &ViewShake::view).field("amplitude", &ViewShake::amplitude_, engine::Access::Private);
}

void ViewShake::kick(float degrees) {
  if (MotionSetting::reduced(engine())) return;
  if (degrees > amplitude_) amplitude_ = degrees;
}

void ViewShake::onUpdate() {
  auto* cam = view ? view->getComponent<engine::Camera>() : nullptr;
  if (!cam) return;
  if (amplitude_ < kStill || MotionSetting::reduced(engine())) {
    amplitude_ = 0.0f;
    cam->shake = {};
    return;
  }
  engine::Random& r = engine().effectsRandom();
  cam->shake = {amplitude_ * r.range(-1.0f, 1.0f), amplitude_ * r.range(-1.0f, 1.0f), 0.0f};
  amplitude_ *= std::exp(-engine().clock().deltaTime() / kDecaySeconds);
}

}  // namespace game
