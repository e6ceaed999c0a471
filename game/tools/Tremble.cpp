// Tremble: two sine waves on each axis; each has a quarter of the radius
// over the square root of two, so that the sum stays inside the disc.
#include "game/tools/Tremble.h"

#include <cmath>

namespace game {

namespace {
constexpr float kTau = 6.2831853f;
}

void Tremble::reset(engine::Random& random, float radius) {
  amplitude_ = radius / (2.0f * std::sqrt(2.0f));
  for (Wave& w : waves_) {
    w.hz = random.range(kSlowestHz, kFastestHz);
    w.phase = random.range(0.0f, kTau);
  }
}

engine::Vec3 Tremble::at(double t) const {
  float v[4];
  for (int i = 0; i < 4; ++i) {
    const double turns = static_cast<double>(waves_[i].hz) * t;
    v[i] = amplitude_ * static_cast<float>(std::sin(kTau * (turns - std::floor(turns)) + waves_[i].phase));
  }
  return {v[0] + v[1], v[2] + v[3], 0.0f};
}

float Tremble::maxSpeed() const {
  // Per axis at most amplitude * tau * (hz1 + hz2); both axes together sqrt(2) times that.
  return std::sqrt(2.0f) * amplitude_ * kTau * 2.0f * kFastestHz;
}

}  // namespace game
