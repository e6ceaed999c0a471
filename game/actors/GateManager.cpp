// GateManager: the rise per physics step and the reset. The step is not
// scaled by time: the physics rate sets the gate's speed.
#include "game/actors/GateManager.h"

#include "engine/core/Transform.h"

namespace {

constexpr float kOpenHeight = 2.4f;
constexpr engine::Vec3 kStep{0.0f, 0.0f, 0.01f};  // in the gate's own frame

}  // namespace

void GateManager::describe(engine::ClassBuilder<GateManager>& b) {
  using engine::Access;
  b.field("isGateOpenDelay", &GateManager::isGateOpenDelay, Access::Private)
      .field("initPos", &GateManager::initPos, Access::Private);
  b.handler("ResetGates", &GateManager::ResetGates);
}

void GateManager::onStart() { initPos = transform().position(); }

void GateManager::onFixedUpdate() {
  // World height decides, the own z axis moves: only an upright gate rises.
  if (transform().position().y < kOpenHeight && !isGateOpenDelay) {
    transform().translateLocal(kStep);
    return;
  }
  isGateOpenDelay = true;
}

void GateManager::ResetGates() {
  transform().setPosition(initPos);
  isGateOpenDelay = false;
}
