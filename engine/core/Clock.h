// Clock: the engine clock in single-precision seconds since start, read once
// per frame, and the last frame's duration. Virtual (fixed 1/fps steps, for
// headless runs and tests) or real (wall time).
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
 public:
  // Virtual clock advancing exactly 1/fps per frame.
  static Clock virtualClock(int fps);
  static Clock realClock();

  // Advances to the next frame; call once at the start of each frame.
  void tick();

  float now() const { return now_; }
  float deltaTime() const { return delta_; }
  // The same instant in double precision (fixed-step and removal bookkeeping).
  double nowPrecise() const { return nowPrecise_; }
  std::uint64_t frameCount() const { return frames_; }
  bool isVirtual() const { return virtual_; }
  int fps() const { return fps_; }

 private:
  Clock() = default;
  bool virtual_ = true;
  int fps_ = 60;
  std::uint64_t frames_ = 0;
  double nowPrecise_ = 0.0;
  float now_ = 0.0f;
  float delta_ = 0.0f;
  std::chrono::steady_clock::time_point start_{};
};

}  // namespace engine
