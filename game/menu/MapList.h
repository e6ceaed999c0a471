// MapList: the maps of the levels dialog, with their widget names and unlock
// keys, and the scene each map number loads.
#pragma once

#include <array>

namespace Zorvika {

struct MapEntry {
  int map;
  const char* button;
  const char* label;
  const char* lockImage;  // null: always open
  const char* unlockKey;  // null: always open
};

// In dialog order; Rock (map 5) has no button.
inline constexpr std::array<MapEntry, 8> kMapList{{
    {1, "BiohazardButton", "BiohazardText", nullptr, nullptr},
    {2, "RoadButton", "RoadText", "RoadLockedImage", "RoadUnLocked"},
    {3, "DesertButton", "DesertText", "DesertLockedImage", "DesertUnLocked"},
    {4, "CityButton", "CityText", "CityLockedImage", "CityUnLocked"},
    {6, "RiverButton", "RiverText", "RiverLockedImage", "RiverUnLocked"},
    {7, "ParkingButton", "ParkingText", "ParkingLockedImage", "ParkingUnLocked"},
    {8, "TubeButton", "TubeText", "TubeLockedImage", "TubeUnLocked"},
    {9, "HillButton", "HillText", "HillLockedImage", "HillUnLocked"},
}};

// Scene index of map numbers 1 to 9 (Rock and River share a scene); -1 otherwise.
constexpr int sceneOfMap(int map) {
  constexpr std::array<int, 9> kScenes{1, 2, 3, 4, 5, 5, 6, 7, 8};
  return map >= 1 && map <= 9 ? kScenes[static_cast<std::size_t>(map - 1)] : -1;
}

}  // namespace Zorvika
