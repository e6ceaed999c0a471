// MapTable: the one table of the nine maps, map 1 first: how each launches
// its balls and the spawn bounds it starts with (the values a restart returns
// to), its out-of-bounds limits, its record and unlock keys, the map a win
// opens, the scene it loads, its widgets and handlers in the levels dialog,
// its achievement and its difficulty ramp. The set-up, the bounds, the
// records, the unlock chain, the ramp, the report, the menu's map list and
// the games-service ids all read these rows.
#pragma once

#include <array>
#include <cstddef>

#include "game/maps/RampTable.h"
#include "game/state/PrefKeys.h"

namespace game {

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

// The handler names a scene may bind for a map: its button in the levels
// dialog and the report of its achievement (null: the map has none).
struct MapHandlers {
  const char* menu;
  const char* achievement;
};

// The map's widgets in the levels dialog; button null: it has none.
struct MapButton {
  const char* button;
  const char* label;
  const char* lockImage;  // null: always open
  const char* picture;    // the map's picture inside its button
  const char* record;     // the text under the button: the map's best coins and time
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
  MapHandlers handlers;
  const char* achievementSetting;  // the games-service id's key in the settings file; null: none
  RampTable::Ramp ramp;            // what each difficulty step writes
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
// In a ramp step: the column keeps the value of the step before.
constexpr float K = RampTable::kKeep;
constexpr int L = RampTable::kKeepLimit;

// Biohazard and Tube keep the construction bounds 1.5 to 2.5. City leads to
// River, Rock stands outside the chain and Hill ends it. Rock and River
// share a scene; Rock has no button. Biohazard, always open, has no
// achievement. Repeats and reversals in the ramps are the maps' tuning, not
// typos.
inline constexpr std::array<MapRow, 9> kRows{{
    {"Biohazard",
     {Launch::Force, 0.0f, -9.81f, -350.0f, 1.5f, 2.5f},
     {3, {below(Y, -5), below(Z, -30), above(Y, 5)}},
     {prefs::kBiohazardScore, prefs::kBiohazardTime, prefs::kBiohazardDifficulty},
     nullptr, 2, 1,
     {"BiohazardButton", "BiohazardText", nullptr, "BiohazardPicture", "BiohazardRecord"},
     {"OnBiohazardClick", nullptr},
     nullptr,
     {{
      {0.9f, 1.9f, K, K, -400.0f, L}, {0.7f, 1.5f, K, K, -450.0f, L}, {0.7f, 1.2f, K, K, -500.0f, L},
      {0.7f, 1.1f, K, K, -580.0f, L}, {0.6f, 0.9f, K, K, -600.0f, L}, {0.5f, 0.8f, K, K, -620.0f, L},
      {0.4f, 0.9f, K, K, -650.0f, L}, {0.4f, 0.7f, K, K, -670.0f, L}, {0.4f, 0.5f, K, K, -800.0f, L},
      {0.3f, 0.4f, K, K, -1000.0f, L}
     }}},
    {"Road",
     {Launch::Velocity, 100.0f, -100.0f, 100.0f / 3.0f, 1.0f, 1.0f},
     {3, {below(X, -1050), below(Z, -250), above(X, -650)}},
     {prefs::kRoadScore, prefs::kRoadTime, prefs::kRoadDifficulty},
     prefs::kRoadUnLocked, 3, 2,
     {"RoadButton", "RoadText", "RoadLockedImage", "RoadPicture", "RoadRecord"},
     {"OnRoadClick", "OnAchievementUnlockedRoad"},
     "achievement_road",
     {{
      {1.5f, 2.2f, 110.0f, -100.0f, 110.0f / 3.0f, L}, {K, K, 120.0f, -100.0f, 40.0f, 25},
      {1.4f, 1.8f, 130.0f, -100.0f, 130.0f / 3.0f, 30}, {1.0f, 1.5f, 140.0f, -100.0f, 140.0f / 3.0f, L},
      {1.0f, 1.0f, 150.0f, -100.0f, 50.0f, L}, {K, K, 160.0f, -100.0f, 160.0f / 3.0f, L},
      {0.4f, 0.9f, 170.0f, -100.0f, 170.0f / 3.0f, L}, {0.2f, 0.5f, 170.0f, -100.0f, 170.0f / 3.0f, L},
      {0.2f, 0.3f, 170.0f, -100.0f, 170.0f / 3.0f, L}, {0.1f, 0.2f, K, K, K, L}
     }}},
    {"Desert",
     {Launch::Force, 0.0f, -9.81f, -300.0f, 3.0f, 3.0f},
     {1, {below(Y, -20)}},
     {prefs::kDesertScore, prefs::kDesertTime, prefs::kDesertDifficulty},
     prefs::kDesertUnLocked, 4, 3,
     {"DesertButton", "DesertText", "DesertLockedImage", "DesertPicture", "DesertRecord"},
     {"OnDesertClick", "OnAchievementUnlockedDesert"},
     "achievement_desert",
     {{
      {0.8f, 1.2f, K, K, -500.0f, L}, {0.7f, 1.2f, K, K, K, L}, {0.6f, 1.1f, K, K, K, L},
      {0.7f, 1.0f, K, K, -550.0f, L}, {0.6f, 1.0f, K, K, -600.0f, L}, {K, K, K, K, -700.0f, L},
      {0.4f, 0.9f, K, K, K, L}, {0.3f, 0.8f, K, K, K, L}, {0.2f, 0.6f, K, K, K, L}, {K, K, K, K, K, L}
     }}},
    {"City",
     {Launch::Force, 400.0f / 3.0f, -9.81f, 400.0f, 3.0f, 3.0f},
     {4, {above(X, 150), below(Y, -10), below(Z, -50), above(Y, 50)}},
     {prefs::kCityScore, prefs::kCityTime, prefs::kCityDifficulty},
     prefs::kCityUnLocked, 6, 4,
     {"CityButton", "CityText", "CityLockedImage", "CityPicture", "CityRecord"},
     {"OnCityClick", "OnAchievementUnlockedCity"},
     "achievement_city",
     {{
      {1.0f, 1.8f, 430.0f / 3.0f, K, 430.0f, L}, {1.0f, 1.6f, 460.0f / 3.0f, K, 460.0f, L},
      {1.0f, 1.5f, 490.0f / 3.0f, K, 490.0f, L}, {1.0f, 1.5f, 170.0f, K, 510.0f, L},
      {0.2f, 1.0f, 180.0f, K, 540.0f, 30}, {K, K, 190.0f, K, 570.0f, L}, {0.2f, 1.0f, 200.0f, K, 600.0f, L},
      {0.1f, 0.5f, 700.0f / 3.0f, K, 700.0f, L}, {K, K, 800.0f / 3.0f, K, 800.0f, L},
      {0.1f, 0.25f, 850.0f / 3.0f, K, 850.0f, L}
     }}},
    {"Rock",
     {Launch::Velocity, -100.0f, -100.0f, -100.0f / 3.0f, 2.0f, 2.0f},
     {3, {below(Y, -20), below(Z, -100), above(Z, 80)}},
     {prefs::kRockScore, prefs::kRockTime, prefs::kRockDifficulty},
     prefs::kRockUnLocked, 0, 5,
     {nullptr, nullptr, nullptr, nullptr, nullptr},
     {"OnRockClick", "OnAchievementUnlockedRocks"},
     "achievement_rocks",
     {{
      {1.5f, 2.5f, -110.0f, K, -110.0f / 3.0f, L}, {1.5f, 2.5f, -120.0f, K, -40.0f, L},
      {1.5f, 2.0f, -130.0f, K, -130.0f / 3.0f, L}, {1.0f, 1.5f, -140.0f, K, -140.0f / 3.0f, L},
      {1.0f, 1.0f, -150.0f, K, -50.0f, 30}, {K, K, -160.0f, K, -160.0f / 3.0f, L},
      {0.5f, 1.0f, -170.0f, K, -170.0f / 3.0f, L}, {0.0f, 0.5f, -250.0f, K, -250.0f / 3.0f, 40},
      {K, K, -300.0f, K, -100.0f, L}, {K, K, K, K, K, L}
     }}},
    {"River",
     {Launch::Force, 750.0f, -9.81f, 3000.0f, 1.0f, 5.0f},
     {3, {below(Y, -30), below(Z, -100), above(Z, 90)}},
     {prefs::kRiverScore, prefs::kRiverTime, prefs::kRiverDifficulty},
     prefs::kRiverUnLocked, 7, 5,
     {"RiverButton", "RiverText", "RiverLockedImage", "RiverPicture", "RiverRecord"},
     {"OnRiverClick", "OnAchievementUnlockedRiver"},
     "achievement_river",
     {{
      {K, K, 525.0f, K, 2100.0f, L}, {1.0f, 1.2f, 537.5f, K, 2150.0f, L}, {1.0f, 1.1f, 550.0f, K, 2200.0f, L},
      {0.9f, 1.1f, 587.5f, K, 2350.0f, L}, {0.8f, 1.0f, 600.0f, K, 2400.0f, 30},
      {0.7f, 1.0f, 612.5f, K, 2450.0f, L}, {0.6f, 0.9f, 625.0f, K, 2500.0f, L},
      {0.5f, 0.7f, 625.0f, K, 2500.0f, 40}, {0.4f, 0.7f, 650.0f, K, 2600.0f, L},
      {0.3f, 0.6f, 700.0f, K, 2800.0f, L}
     }}},
    {"Parking",
     {Launch::Force, 0.0f, -300.0f, -300.0f, 3.0f, 3.0f},
     {1, {below(Y, -30)}},
     {prefs::kParkingScore, prefs::kParkingTime, prefs::kParkingDifficulty},
     prefs::kParkingUnLocked, 8, 6,
     {"ParkingButton", "ParkingText", "ParkingLockedImage", "ParkingPicture", "ParkingRecord"},
     {"OnParkingClick", "OnAchievementUnlockedParking"},
     "achievement_parking",
     {{
      {3.0f, 3.0f, K, -1500.0f, -1500.0f, L}, {1.5f, 2.5f, K, -1600.0f, -1600.0f, L},
      {1.4f, 2.3f, K, -1700.0f, -1700.0f, L}, {1.2f, 2.0f, K, -1800.0f, -1800.0f, L},
      {1.0f, 1.5f, K, -2000.0f, -2000.0f, L}, {K, K, K, -2500.0f, -2500.0f, L},
      {0.8f, 1.2f, K, -2600.0f, -2600.0f, L}, {0.5f, 1.0f, K, -2700.0f, -2700.0f, L},
      {0.4f, 0.8f, K, -3000.0f, -3000.0f, L}, {0.3f, 0.6f, K, -3500.0f, -3500.0f, L}
     }}},
    {"Tube",
     {Launch::Force, 0.0f, -9.81f, -350.0f, 1.5f, 2.5f},
     {1, {below(Y, -50)}},
     {prefs::kTubeScore, prefs::kTubeTime, prefs::kTubeDifficulty},
     prefs::kTubeUnLocked, 9, 7,
     {"TubeButton", "TubeText", "TubeLockedImage", "TubePicture", "TubeRecord"},
     {"OnTubeClick", "OnAchievementUnlockedTube"},
     "achievement_tube",
     {{
      {K, K, K, K, -350.0f, L}, {1.5f, 2.5f, K, K, -400.0f, L}, {1.2f, 2.5f, K, K, K, L},
      {1.0f, 2.0f, K, K, K, L}, {1.0f, 1.8f, K, K, K, L}, {1.0f, 1.5f, K, K, K, L}, {0.8f, 1.3f, K, K, K, L},
      {0.5f, 1.0f, K, K, K, L}, {0.5f, 0.9f, K, K, K, L}, {K, K, K, K, K, L}
     }}},
    {"Hill",
     {Launch::Force, 0.0f, 0.0f, -1800.0f, 3.0f, 3.0f},
     {2, {below(Y, -100), below(Z, -200)}},
     {prefs::kHillScore, prefs::kHillTime, prefs::kHillDifficulty},
     prefs::kHillUnLocked, 0, 8,
     {"HillButton", "HillText", "HillLockedImage", "HillPicture", "HillRecord"},
     {"OnHillClick", "OnAchievementUnlockedHills"},
     "achievement_hills",
     {{
      {2.5f, 3.0f, K, K, K, L}, {2.0f, 2.5f, K, K, K, L}, {1.9f, 2.4f, K, K, K, L}, {1.5f, 2.0f, K, K, K, 20},
      {1.2f, 1.8f, K, K, K, L}, {1.1f, 1.5f, K, K, K, 30}, {1.0f, 1.2f, K, K, K, L}, {0.9f, 1.0f, K, K, K, 40},
      {0.8f, 0.9f, K, K, K, L}, {0.2f, 0.5f, K, K, K, L}
     }}},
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
  // Step 1 to RampTable::kSteps of a map's ramp; null for a map or step out of range.
  static const RampStep* rampStep(int map, int step) {
    const MapRow* r = row(map);
    if (!r || step < 1 || step > RampTable::kSteps) return nullptr;
    return &r->ramp[static_cast<std::size_t>(step - 1)];
  }
  // Null when winning `wonMap` opens nothing (Rock, Hill, any other number).
  static const Unlock* unlock(int wonMap);
};

}  // namespace game
