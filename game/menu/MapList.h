// MapList: the maps of the levels dialog, with their widget names and unlock
// keys, and the scene each map number loads; both read the map table.
#pragma once

#include <array>
#include <cstddef>

#include "game/maps/MapTable.h"

namespace game {

struct MapEntry {
  int map;
  const char* button;
  const char* label;
  const char* lockImage;  // null: always open
  const char* unlockKey;  // null: always open
  const char* picture;
  const char* record;
  MapRecordKeys records;
};

namespace detail {
constexpr std::size_t dialogMaps() {
  std::size_t n = 0;
  for (int map = 1; map <= MapTable::kMaps; ++map)
    if (MapTable::at(map).menu.button) ++n;
  return n;
}
}  // namespace detail

// In dialog order (map order); Rock (map 5) has no button.
inline constexpr std::array<MapEntry, detail::dialogMaps()> kMapList = [] {
  std::array<MapEntry, detail::dialogMaps()> list{};
  std::size_t i = 0;
  for (int map = 1; map <= MapTable::kMaps; ++map) {
    const MapRow& r = MapTable::at(map);
    if (r.menu.button)
      list[i++] = {map, r.menu.button, r.menu.label, r.menu.lockImage, r.unlockKey, r.menu.picture, r.menu.record, r.records};
  }
  return list;
}();

// Scene index of map numbers 1 to 9 (Rock and River share a scene); -1 otherwise.
constexpr int sceneOfMap(int map) {
  return MapTable::has(map) ? MapTable::at(map).scene : -1;
}

}  // namespace game
