// Bounds: the limits by map, map 1 first, in the order they are tried;
// every comparison is strict, so a ball on a limit stays.
#include "game/actors/Bounds.h"

#include <array>
#include <cstddef>

namespace {

enum class Axis { X, Y, Z };

struct Limit {
  Axis axis;
  bool below;  // beyond means less than `value`; otherwise more than it
  float value;
};

struct MapBounds {
  std::size_t count;
  std::array<Limit, 4> limits;
};

constexpr Limit below(Axis a, float v) { return {a, true, v}; }
constexpr Limit above(Axis a, float v) { return {a, false, v}; }

constexpr std::array<MapBounds, 9> kBounds{{
    {3, {below(Axis::Y, -5), below(Axis::Z, -30), above(Axis::Y, 5)}},                          // Biohazard
    {3, {below(Axis::X, -1050), below(Axis::Z, -250), above(Axis::X, -650)}},                   // Road
    {1, {below(Axis::Y, -20)}},                                                                 // Desert
    {4, {above(Axis::X, 150), below(Axis::Y, -10), below(Axis::Z, -50), above(Axis::Y, 50)}},  // City
    {3, {below(Axis::Y, -20), below(Axis::Z, -100), above(Axis::Z, 80)}},                       // Rock
    {3, {below(Axis::Y, -30), below(Axis::Z, -100), above(Axis::Z, 90)}},                       // River
    {1, {below(Axis::Y, -30)}},                                                                 // Parking
    {1, {below(Axis::Y, -50)}},                                                                 // Tube
    {2, {below(Axis::Y, -100), below(Axis::Z, -200)}},                                          // Hill
}};

float component(const engine::Vec3& p, Axis a) { return a == Axis::X ? p.x : (a == Axis::Y ? p.y : p.z); }

bool beyond(const Limit& l, const engine::Vec3& p) {
  float v = component(p, l.axis);
  return l.below ? v < l.value : v > l.value;
}

}  // namespace

bool Bounds::outside(int map, const engine::Vec3& position) {
  if (map < 1 || map > static_cast<int>(kBounds.size())) return false;
  const MapBounds& b = kBounds[static_cast<std::size_t>(map - 1)];
  for (std::size_t i = 0; i < b.count; ++i)
    if (beyond(b.limits[i], position)) return true;
  return false;
}
