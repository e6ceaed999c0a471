// Tween: an ease-out "back" curve for pops; linear fades.
#include "game/hud/Tween.h"

#include <algorithm>

namespace game {

float Tween::progress(float t, float span) { return span > 0.0f ? std::clamp(t / span, 0.0f, 1.0f) : 1.0f; }

float Tween::overshoot(float k) {
  const float c = 1.70158f;  // the usual back constant: a 10 % overshoot
  const float u = std::clamp(k, 0.0f, 1.0f) - 1.0f;
  return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

float Tween::holdThenFade(float age, float hold, float fade) { return 1.0f - progress(age - hold, fade); }

}  // namespace game
