// Rotate: a prop that spins about its own z axis by a fixed angle each
// frame, for as long as its scene runs.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

class Rotate : public engine::ComponentOf<Rotate> {
 public:
  static void describe(engine::ClassBuilder<Rotate>& /*b*/) {}
  void onUpdate() override;
};
