// MapTable: the one table of the nine maps, map 1 first: how each launches
// its balls and the spawn bounds it starts with (the values a restart returns
// to), its out-of-bounds limits, its record and unlock keys, the map a win
// opens, the scene it loads and its widgets in the levels dialog. The ramp
// lives beside it (RampTable); the set-up, the bounds, the records, the
// unlock chain, the report and the menu's map list all read these rows.
#pragma once

#include <array>
#include <cstddef>

#include "game/state/PrefKeys.h"

enum class Launch { None, Force, Velocity };

struct MapSetup {
  Launch launch;
  float x, y, z;  // force or velocity, by `launch`
  float minTimeDelta, maxTimeDelta;
};

// One strict limit of the play volume: beyond it the ball has left the map.
struct MapLimit {
  enum class Axis { X, Y, Z };
  Axis axis;
  bool below;  // beyond means less than `value`; otherwise more than it
  float value;
};

// The limits in the order they are tried.
struct MapBounds {
  std::size_t count;
  std::array<MapLimit, 4> limits;
};

// The preference keys of a map's three bests (coins, time, difficulty).
struct MapRecordKeys {
  const char* score;
  const char* time;
  const char* difficulty;
};

// The map's widgets in the levels dialog; button null: it has none.
struct MapButton {
  const char* button;
  const char* label;
  const char* lockImage;  // null: always open
};

struct MapRow {
  const char* name;
  MapSetup setup;
  MapBounds bounds;
  MapRecordKeys records;
  const char* unlockKey;  // the key that records this map open; null: always open
  int opens;              // the map a win here opens; 0: none
  int scene;              // the scene index this map loads
  MapButton menu;
};

// Which map a won map opens, and the key that records it.
struct Unlock {
  const char* key;
  int nextMap;
};

namespace map_rows {

constexpr MapLimit below(MapLimit::Axis a, float v) { return {a, true, v}; }
constexpr MapLimit above(MapLimit::Axis a, float v) { return {a, false, v}; }
constexpr MapLimit::Axis X = MapLimit::Axis::X;
constexpr MapLimit::Axis Y = MapLimit::Axis::Y;
constexpr MapLimit::Axis Z = MapLimit::Axis::Z;

// Biohazard and Tube keep the construction bounds 1.5 to 2.5. City leads to
// River, Rock stands outside the chain and Hill ends it. Rock and River
// share a scene; Rock has no button.
inline constexpr std::array<MapRow, 9> kRows{{
    {"Biohazard",
     {Launch::Force, 0.0f, -9.81f, -350.0f, 1.5f, 2.5f},
     {3, {below(Y, -5), below(Z, -30), above(Y, 5)}},
     {prefs::kBiohazardScore, prefs::kBiohazardTime, prefs::kBiohazardDifficulty},
     nullptr, 2, 1,
     {"BiohazardButton", "BiohazardText", nullptr}},
    {"Road",
     {Launch::Velocity, 100.0f, -100.0f, 100.0f / 3.0f, 1.0f, 1.0f},
     {3, {below(X, -1050), below(Z, -250), above(X, -650)}},
     {prefs::kRoadScore, prefs::kRoadTime, prefs::kRoadDifficulty},
     prefs::kRoadUnLocked, 3, 2,
     {"RoadButton", "RoadText", "RoadLockedImage"}},
    {"Desert",
     {Launch::Force, 0.0f, -9.81f, -300.0f, 3.0f, 3.0f},
     {1, {below(Y, -20)}},
     {prefs::kDesertScore, prefs::kDesertTime, prefs::kDesertDifficulty},
     prefs::kDesertUnLocked, 4, 3,
     {"DesertButton", "DesertText", "DesertLockedImage"}},
    {"City",
     {Launch::Force, 400.0f / 3.0f, -9.81f, 400.0f, 3.0f, 3.0f},
     {4, {above(X, 150), below(Y, -10), below(Z, -50), above(Y, 50)}},
     {prefs::kCityScore, prefs::kCityTime, prefs::kCityDifficulty},
     prefs::kCityUnLocked, 6, 4,
     {"CityButton", "CityText", "CityLockedImage"}},
    {"Rock",
     {Launch::Velocity, -100.0f, -100.0f, -100.0f / 3.0f, 2.0f, 2.0f},
     {3, {below(Y, -20), below(Z, -100), above(Z, 80)}},
     {prefs::kRockScore, prefs::kRockTime, prefs::kRockDifficulty},
     prefs::kRockUnLocked, 0, 5,
     {nullptr, nullptr, nullptr}},
    {"River",
     {Launch::Force, 750.0f, -9.81f, 3000.0f, 1.0f, 5.0f},
     {3, {below(Y, -30), below(Z, -100), above(Z, 90)}},
     {prefs::kRiverScore, prefs::kRiverTime, prefs::kRiverDifficulty},
     prefs::kRiverUnLocked, 7, 5,
     {"RiverButton", "RiverText", "RiverLockedImage"}},
    {"Parking",
     {Launch::Force, 0.0f, -300.0f, -300.0f, 3.0f, 3.0f},
     {1, {below(Y, -30)}},
     {prefs::kParkingScore, prefs::kParkingTime, prefs::kParkingDifficulty},
     prefs::kParkingUnLocked, 8, 6,
     {"ParkingButton", "ParkingText", "ParkingLockedImage"}},
    {"Tube",
     {Launch::Force, 0.0f, -9.81f, -350.0f, 1.5f, 2.5f},
     {1, {below(Y, -50)}},
     {prefs::kTubeScore, prefs::kTubeTime, prefs::kTubeDifficulty},
     prefs::kTubeUnLocked, 9, 7,
     {"TubeButton", "TubeText", "TubeLockedImage"}},
    {"Hill",
     {Launch::Force, 0.0f, 0.0f, -1800.0f, 3.0f, 3.0f},
     {2, {below(Y, -100), below(Z, -200)}},
     {prefs::kHillScore, prefs::kHillTime, prefs::kHillDifficulty},
     prefs::kHillUnLocked, 0, 8,
     {"HillButton", "HillText", "HillLockedImage"}},
}};

}  // namespace map_rows

class MapTable {
 public:
  static constexpr int kMaps = static_cast<int>(map_rows::kRows.size());

  // A map number 1 to 9 (0, when no map was ever chosen, is none).
  static constexpr bool has(int map) { return map >= 1 && map <= kMaps; }
  // The row of a map that `has` says exists. (Constant expressions use
  // these two: GCC's sanitizer cannot fold a row pointer's null test.)
  static constexpr const MapRow& at(int map) { return map_rows::kRows[static_cast<std::size_t>(map - 1)]; }
  // Null for a number outside 1 to 9.
  static constexpr const MapRow* row(int map) { return has(map) ? &at(map) : nullptr; }
  // Null for a number outside 1 to 9: such a map launches nothing.
  static const MapSetup* find(int map) {
    const MapRow* r = row(map);
    return r ? &r->setup : nullptr;
  }
  // Null for a number outside 1 to 9: such a map keeps no records.
  static const MapRecordKeys* records(int map) {
    const MapRow* r = row(map);
    return r ? &r->records : nullptr;
  }
  // Null when winning `wonMap` opens nothing (Rock, Hill, any other number).
  static const Unlock* unlock(int wonMap);
};
