// Shake: a widget object's sideways wobble when it refuses a touch (a locked
// map), counted from the engine clock. Drawing only: hit tests do not move.
#pragma once

namespace engine {

class Shake {
 public:
  static constexpr float kSeconds = 0.4f;
  static constexpr float kAmplitude = 10.0f;  // reference pixels

  void begin(float now) { start_ = now; started_ = true; }
  // Sideways offset in reference pixels at `now`: 0 outside a shake.
  float offset(float now) const;

 private:
  float start_ = 0.0f;
  bool started_ = false;
};

}  // namespace engine
