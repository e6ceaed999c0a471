// Destroy: a trigger volume that destroys every ball entering it exactly as
// a tap would, reward included.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

class Destroy : public engine::ComponentOf<Destroy> {
 public:
  static void describe(engine::ClassBuilder<Destroy>& /*b*/) {}
  void onTriggerEnter(engine::GameObject& other) override;
};
