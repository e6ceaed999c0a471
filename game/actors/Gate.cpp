// Gate: the rise per physics step and the reset. The step is not
// scaled by time: the physics rate sets the gate's speed.
#include "game/actors/Gate.h"

#include "engine/core/Transform.h"

namespace game {

namespace {

constexpr float kOpenHeight = 2.4f;
constexpr engine::Vec3 kStep{0.0f, 0.0f, 0.01f};  // in the gate's own frame

}  // namespace

void Gate::describe(engine::ClassBuilder<Gate>& b) {
  using engine::Access;
  b.field("isGateOpenDelay", &Gate::isGateOpenDelay, Access::Private)
      .field("initPos", &Gate::initPos, Access::Private);
  b.handler("ResetGates", &Gate::ResetGates);
}

void Gate::onStart() { initPos = transform().position(); }

void Gate::onFixedUpdate() {
  // World height decides, the own z axis moves: only an upright gate rises.
  if (transform().position().y < kOpenHeight && !isGateOpenDelay) {
    transform().translateLocal(kStep);
    return;
  }
  isGateOpenDelay = true;
}

void Gate::ResetGates() {
  transform().setPosition(initPos);
  isGateOpenDelay = false;
}

}  // namespace game
