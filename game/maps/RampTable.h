// RampTable: what each of the ten difficulty steps writes on a map; a kept
// column leaves the value of the step before. Each map's row in MapTable
// holds its ten steps.
#pragma once

#include <array>
#include <cmath>
#include <limits>

namespace game {

struct RampStep {
  float minTimeDelta, maxTimeDelta;
  float x, y, z;  // the map's force or velocity (MapTable says which)
  int clonesLimit;
};

class RampTable {
 public:
  static constexpr int kSteps = 10;
  static constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();
  static constexpr int kKeepLimit = -1;
  using Ramp = std::array<RampStep, kSteps>;

  static bool kept(float v) { return std::isnan(v); }
  static bool kept(int limit) { return limit == kKeepLimit; }
};

}  // namespace game
