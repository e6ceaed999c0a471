// KillVolume: a trigger volume that destroys every ball entering it exactly as
// a tap would, reward included.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

namespace game {

class KillVolume : public engine::ComponentOf<KillVolume> {
 public:
  static void describe(engine::ClassBuilder<KillVolume>& /*b*/) {}
  void onTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
