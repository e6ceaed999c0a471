// Slider: value clamping.
// Only the value's range lives here; the scene renderer draws the bar.
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

void Slider::setValue(float v) { value = minValue <= maxValue ? std::clamp(v, minValue, maxValue) : v; }

}  // namespace engine
