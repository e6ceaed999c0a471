// Gate: a gate that climbs along its own z axis, one step per physics
// step, until it reaches the open height; a reset puts it back.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "engine/math/Vec3.h"

namespace game {

class Gate : public engine::ComponentOf<Gate> {
 public:
  static void describe(engine::ClassBuilder<Gate>& b);

  void onStart() override;
  void onFixedUpdate() override;

  void ResetGates();

 private:
  bool isGateOpenDelay = false;
  engine::Vec3 initPos;
};

}  // namespace game
