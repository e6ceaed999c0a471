// Slider: a widget holding a float value between min and max, drawn as a
// filled bar (the game's gauges).
#pragma once

#include "engine/math/Color.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

namespace engine {

class Slider final : public ComponentOf<Slider> {
 public:
  static void describe(ClassBuilder<Slider>& b) {
    b.field("value", &Slider::value)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("fillColor", &Slider::fillColor)
        .field("backColor", &Slider::backColor);
  }
  float value = 0.0f;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  Color fillColor{1.0f, 0.55f, 0.1f, 1.0f};
  Color backColor{0.1f, 0.1f, 0.15f, 0.7f};

  // Sets the value, clamped to [minValue, maxValue].
  void setValue(float v);
};

}  // namespace engine
