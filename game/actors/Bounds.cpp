// Bounds: the limits come from the map table, tried in its order; every
// comparison is strict, so a ball on a limit stays.
#include "game/actors/Bounds.h"

#include <cstddef>

#include "game/maps/MapTable.h"

namespace game {

namespace {

float component(const engine::Vec3& p, MapLimit::Axis a) {
  return a == MapLimit::Axis::X ? p.x : (a == MapLimit::Axis::Y ? p.y : p.z);
}

bool beyond(const MapLimit& l, const engine::Vec3& p) {
  float v = component(p, l.axis);
  return l.below ? v < l.value : v > l.value;
}

}  // namespace

bool Bounds::outside(int map, const engine::Vec3& position) {
  const MapRow* row = MapTable::row(map);
  if (!row) return false;
  for (std::size_t i = 0; i < row->bounds.count; ++i)
    if (beyond(row->bounds.limits[i], position)) return true;
  return false;
}

}  // namespace game
