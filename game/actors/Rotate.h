// Rotate: a prop that spins about its own z axis by a fixed angle each
// frame, for as long as its scene runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

class Rotate : public engine::ComponentOf<Rotate> {
 public:
  static void describe(engine::ClassBuilder<Rotate>& /*b*/) {}
  void onUpdate() override;
};
