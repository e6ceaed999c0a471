// FpsMeter: the frame rate overlay's numbers, measured on the steady clock
// (real time, not the engine's) and refreshed every half second.
#pragma once

#include <chrono>
#include <string>

namespace engine {

class FpsMeter {
 public:
  // Counts one frame, now.
  void tick();
  float fps() const { return fps_; }
  // "60 FPS  16.7 ms  max 18.2" over the last window.
  const std::string& line() const { return line_; }

 private:
  std::chrono::steady_clock::time_point lastFrame_{};
  std::chrono::steady_clock::time_point since_{};
  int frames_ = 0;
  double worstMs_ = 0.0;
  float fps_ = 0.0f;
  std::string line_ = "-- FPS";
};

}  // namespace engine
