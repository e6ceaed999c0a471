// SpeedGauge: the rise takes precedence; a fall waits for it. The
// step is per frame, not per second.
#include "game/hud/SpeedGauge.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

namespace game {

// Moves a slider gradually to requested values. ActivateAnim() and ActivateAnimDecrease() only
// store a target and raise a flag; onUpdate() does the moving and lowers the flag once the target
// is reached.
void SpeedGauge::describe(engine::ClassBuilder<SpeedGauge>& b) {
  using engine::Access;
  b.field("animationActive", &SpeedGauge::animationActive, Access::Private)
      .field("animationActiveDecrease", &SpeedGauge::animationActiveDecrease, Access::Private)
      .field("minValue", &SpeedGauge::minValue, Access::Private)
      .field("maxValue", &SpeedGauge::maxValue, Access::Private)
      .field("step", &SpeedGauge::step, Access::Private);
}

void SpeedGauge::ActivateAnim(float max) {
  animationActive = true;
  // Callers pass ten times the slider's value: 7 becomes 0.7, about 234 frames away from 0 at the
  // default step.
  maxValue = max / 10.0f;
}

void SpeedGauge::ActivateAnimDecrease(float min) {
  animationActiveDecrease = true;
  minValue = min / 10.0f;
}

void SpeedGauge::onUpdate() {
  auto* slider = gameObject().getComponent<engine::Slider>();
  if (!slider) return;
  float v = slider->value;
  if (animationActive) {
    // The last step may pass the target by less than one step; the next frame only lowers the
    // flag.
    if (v < maxValue) slider->setValue(v + step);
    else animationActive = false;
  } else if (animationActiveDecrease) {
    if (v > minValue) slider->setValue(v - step);
    else animationActiveDecrease = false;
  }
}

}  // namespace game
