// Clock: virtual and real frame timing.
// Virtual time is derived from the frame count, so replays never drift.
#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

Clock Clock::virtualClock(int fps) {
  Clock c;
  c.virtual_ = true;
  c.fps_ = std::max(1, fps);
  return c;
}

Clock Clock::realClock() {
  Clock c;
  c.virtual_ = false;
  c.start_ = std::chrono::steady_clock::now();
  return c;
}

void Clock::tick() {
  if (frames_ > 0 || !virtual_) {
    // Virtual time is frames / fps, computed afresh so it never drifts.
    nowPrecise_ = virtual_ ? static_cast<double>(frames_) / fps_
                           : std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  ++frames_;
  float previousF = now_;
  now_ = static_cast<float>(nowPrecise_);
  delta_ = virtual_ ? 1.0f / static_cast<float>(fps_) : (frames_ == 1 ? 0.0f : now_ - previousF);
}

}  // namespace engine
