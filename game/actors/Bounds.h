// Bounds: each map's play volume (the map table's strict limits); a ball beyond
// any of them has left the map.
#pragma once

#include "engine/math/Vec3.h"

namespace game {

class Bounds {
 public:
  // False for a number outside 1 to 9: such a map has no bounds.
  static bool outside(int map, const engine::Vec3& position);
};

}  // namespace game
