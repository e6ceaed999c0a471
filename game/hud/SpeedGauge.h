// SpeedGauge: the speed gauge; moves its slider a fixed step per
// frame towards a rise or fall target, never jumping.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

namespace game {

class SpeedGauge : public engine::ComponentOf<SpeedGauge> {
 public:
  static void describe(engine::ClassBuilder<SpeedGauge>& b);

  void onUpdate() override;

  void ActivateAnim(float max);
  void ActivateAnimDecrease(float min);

 private:
  bool animationActive = false;
  bool animationActiveDecrease = false;
  float minValue = 0.0f;
  float maxValue = 0.0f;
  float step = 0.003f;
};

}  // namespace game
