// SweepHand: a finger that does not look: held down at one height and swept
// back and forth across the whole screen at a set speed, to show that a map
// rewards aiming. Millimetres are those of a 65 mm tall phone screen.
#pragma once

#include "engine/math/Vec3.h"

namespace game {

class SweepHand {
 public:
  struct Settings {
    float height = 0.5f;    // share of the screen's height, from the bottom, 0 to 1
    float speed = 150.0f;   // mm/s, above 0
  };

  void reset(Settings settings);
  const Settings& settings() const { return settings_; }
  // Where the finger is at `now` on a screen of w x h pixels.
  engine::Vec3 at(double now, int w, int h);

 private:
  Settings settings_;
  double start_ = -1.0;  // clock of the first touch
};

}  // namespace game
