// Shake: a damped sine, four swings, ending at rest on its place.
#include "engine/ui/Shake.h"

#include <cmath>

namespace engine {

float Shake::offset(float now) const {
  const float t = now - start_;
  if (!started_ || t < 0.0f || t >= kSeconds) return 0.0f;
  constexpr float kSwings = 4.0f;
  const float u = t / kSeconds;
  return kAmplitude * (1.0f - u) * std::sin(u * kSwings * 3.14159265f);
}

}  // namespace engine
