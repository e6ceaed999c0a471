// MenuBackdrop: a sine of the engine clock, so a headless run repeats it
// exactly. A rolling ball turns by the arc it travels over its radius.
#include "game/menu/MenuBackdrop.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void MenuBackdrop::describe(engine::ClassBuilder<MenuBackdrop>& b) {
  b.field("roll", &MenuBackdrop::roll)
      .field("breathe", &MenuBackdrop::breathe)
      .field("period", &MenuBackdrop::period)
      .field("phase", &MenuBackdrop::phase);
}

void MenuBackdrop::onStart() {
  engine::Transform& t = gameObject().transform();
  home_ = t.localPosition();
  homeRotation_ = t.localRotation();
  homeScale_ = t.localScale();
}

void MenuBackdrop::onUpdate() {
  if (period <= 0.0f) return;
  constexpr float kTurn = 6.2831853f;
  const float wave = std::sin(kTurn * (engine().clock().now() / period + phase));
  engine::Transform& t = gameObject().transform();
  if (roll != 0.0f) {
    const float x = roll * wave;
    t.setLocalPosition(home_ + engine::Vec3{x, 0, 0});
    const float radius = homeScale_.x * 0.5f;
    const float degrees = radius > 0 ? -x / radius * 57.29578f : 0.0f;
    t.setLocalRotation(engine::Quat::angleAxis(degrees, {0, 0, 1}) * homeRotation_);
  }
  if (breathe != 0.0f) t.setLocalScale(homeScale_ * (1.0f + breathe * wave));
}

}  // namespace game
