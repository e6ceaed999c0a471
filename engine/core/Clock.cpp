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

Clock Clock::drivenClock() {
  Clock c;
  c.virtual_ = false;
  c.driven_ = true;
  return c;
}

void Clock::restore(const State& state) {
  virtual_ = state.virtualClock;
  fps_ = std::max(1, state.fps);
  frames_ = state.frames;
  millis_ = state.millis;
  if (virtual_) nowPrecise_ = frames_ > 0 ? static_cast<double>(frames_ - 1) / fps_ : 0.0;
  else nowPrecise_ = static_cast<double>(millis_) / 1000.0;
  now_ = static_cast<float>(nowPrecise_);
  if (!driven_ && !virtual_) start_ = std::chrono::steady_clock::now() - std::chrono::milliseconds(millis_);
}

void Clock::tick() {
  if (frames_ > 0 || !virtual_) {
    // Virtual time is frames / fps, computed afresh so it never drifts. Real
    // time goes in whole milliseconds, so a recorded step gives the same time again.
    if (virtual_) {
      nowPrecise_ = static_cast<double>(frames_) / fps_;
    } else {
      const std::int64_t before = millis_;
      millis_ = driven_ ? millis_ + nextStep_
                        : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
                              .count();
      lastStep_ = static_cast<std::uint32_t>(millis_ - before);
      nowPrecise_ = static_cast<double>(millis_) / 1000.0;
    }
  }
  ++frames_;
  float previousF = now_;
  now_ = static_cast<float>(nowPrecise_);
  delta_ = virtual_ ? 1.0f / static_cast<float>(fps_) : (frames_ == 1 ? 0.0f : now_ - previousF);
}

}  // namespace engine
