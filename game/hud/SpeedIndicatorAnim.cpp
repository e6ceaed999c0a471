// SpeedIndicatorAnim: the rise takes precedence; a fall waits for it. The
// step is per frame, not per second.
#include "game/hud/SpeedIndicatorAnim.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

// Moves the slider on its own object toward a stored target, one step per update. The two
// activation methods only set a target and raise a flag; onUpdate does the moving and drops the
// flag once the value has reached the target.
void SpeedIndicatorAnim::describe(engine::ClassBuilder<SpeedIndicatorAnim>& b) {
  using engine::Access;
  b.field("animationActive", &SpeedIndicatorAnim::animationActive, Access::Private)
      .field("animationActiveDecrease", &SpeedIndicatorAnim::animationActiveDecrease, Access::Private)
      .field("minValue", &SpeedIndicatorAnim::minValue, Access::Private)
      .field("maxValue", &SpeedIndicatorAnim::maxValue, Access::Private)
      .field("step", &SpeedIndicatorAnim::step, Access::Private);
}

void SpeedIndicatorAnim::ActivateAnim(float max) {
  animationActive = true;
  // The target is a tenth of the argument: 7 gives 0.7.
  maxValue = max / 10.0f;
}

void SpeedIndicatorAnim::ActivateAnimDecrease(float min) {
  animationActiveDecrease = true;
  minValue = min / 10.0f;
}

void SpeedIndicatorAnim::onUpdate() {
  auto* slider = gameObject().getComponent<engine::Slider>();
  if (!slider) return;
  float v = slider->value;
  if (animationActive) {
    // The last step may pass the target: 0.699 toward 0.7 asks for 0.702, and the next frame ends
    // the rise.
    if (v < maxValue) slider->setValue(v + step);
    else animationActive = false;
  } else if (animationActiveDecrease) {
    if (v > minValue) slider->setValue(v - step);
    else animationActiveDecrease = false;
  }
}
