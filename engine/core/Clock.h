// Clock: the engine clock in single-precision seconds since start, read once
// per frame, and the last frame's duration. Virtual (fixed 1/fps steps, for
// headless runs and tests), real (wall time, in whole milliseconds) or driven
// (steps handed in, to run a recorded real-clock game again).
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
 public:
  // Virtual clock advancing exactly 1/fps per frame.
  static Clock virtualClock(int fps);
  static Clock realClock();
  // A real clock whose steps come from stepBy(): the same times, bit for bit,
  // as the real clock that recorded them.
  static Clock drivenClock();

  // Where a clock stands between two frames; restore() carries a game's start
  // into another run.
  struct State {
    bool virtualClock = true;
    int fps = 60;
    std::uint64_t frames = 0;
    std::int64_t millis = 0;  // real and driven clocks only
  };
  State state() const { return {virtual_, fps_, frames_, millis_}; }
  void restore(const State& state);
  // Driven clock: the next tick() advances by `millis`.
  void stepBy(std::uint32_t millis) { nextStep_ = millis; }
  // The last tick's step in whole milliseconds (real and driven clocks).
  std::uint32_t lastStepMillis() const { return lastStep_; }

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
  bool driven_ = false;
  std::int64_t millis_ = 0;
  std::uint32_t nextStep_ = 0;
  std::uint32_t lastStep_ = 0;
  int fps_ = 60;
  std::uint64_t frames_ = 0;
  double nowPrecise_ = 0.0;
  float now_ = 0.0f;
  float delta_ = 0.0f;
  std::chrono::steady_clock::time_point start_{};
};

}  // namespace engine
