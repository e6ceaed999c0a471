// Fade: linear in time; a clock that jumps back (a new run) ends the fade
// rather than holding a widget half drawn.
#include "engine/ui/Fade.h"

#include <algorithm>

namespace engine {

void Fade::begin(float now, bool in, unsigned shown, float seconds) {
  start_ = now;
  seconds_ = std::max(seconds, 1e-4f);
  in_ = in;
  shown_ = in ? 0u : shown;
}

float Fade::alpha(float now) const {
  // A finished fade leaves the widget whole: code that shows it again
  // without a fade must not find it invisible.
  if (seconds_ <= 0.0f || now < start_ || now >= start_ + seconds_) return 1.0f;
  const float t = (now - start_) / seconds_;
  return in_ ? t : 1.0f - t;
}

bool Fade::drawsOff(Part part, float now) const {
  return !in_ && (shown_ & part) != 0 && now >= start_ && now < start_ + seconds_;
}

}  // namespace engine
