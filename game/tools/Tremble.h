// Tremble: a hand's slow unsteadiness, a smooth offset that never leaves a
// disc of the given radius and never moves faster than maxSpeed(), drawn
// from the caller's seeded stream.
#pragma once

#include <array>

#include "engine/core/Random.h"
#include "engine/math/Vec3.h"

namespace game {

class Tremble {
 public:
  static constexpr float kSlowestHz = 0.3f;
  static constexpr float kFastestHz = 1.0f;

  void reset(engine::Random& random, float radius);
  // The offset at clock time `t` (seconds), in the radius' units.
  engine::Vec3 at(double t) const;
  // The fastest the offset can move, in the radius' units a second.
  float maxSpeed() const;

 private:
  struct Wave {
    float hz = 0.0f;
    float phase = 0.0f;
  };
  float amplitude_ = 0.0f;        // of each of the two waves on each axis
  std::array<Wave, 4> waves_{};   // x, x, y, y
};

}  // namespace game
