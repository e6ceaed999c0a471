// Spinner: a prop that spins about its own z axis by a fixed angle each
// frame, for as long as its scene runs.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

namespace game {

class Spinner : public engine::ComponentOf<Spinner> {
 public:
  static void describe(engine::ClassBuilder<Spinner>& /*b*/) {}
  void onUpdate() override;
};

}  // namespace game
