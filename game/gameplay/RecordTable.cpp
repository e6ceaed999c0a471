// RecordTable: record keys by map number, map 1 first. The key names are
// stored data and never change.
#include "game/gameplay/RecordTable.h"

#include <array>

#include "game/state/PrefKeys.h"

namespace {

// Turns a map number into the preference keys of that map's bests, purely by position in a
// constant table. The row order is therefore the numbering: swapping two rows would attach one
// map's stored records to the other.
constexpr std::array<MapRecordKeys, 9> kRecords{{
    {prefs::kBiohazardScore, prefs::kBiohazardTime, prefs::kBiohazardDifficulty},
    {prefs::kRoadScore, prefs::kRoadTime, prefs::kRoadDifficulty},
    {prefs::kDesertScore, prefs::kDesertTime, prefs::kDesertDifficulty},
    {prefs::kCityScore, prefs::kCityTime, prefs::kCityDifficulty},
    {prefs::kRockScore, prefs::kRockTime, prefs::kRockDifficulty},
    {prefs::kRiverScore, prefs::kRiverTime, prefs::kRiverDifficulty},
    {prefs::kParkingScore, prefs::kParkingTime, prefs::kParkingDifficulty},
    {prefs::kTubeScore, prefs::kTubeTime, prefs::kTubeDifficulty},
    {prefs::kHillScore, prefs::kHillTime, prefs::kHillDifficulty},
}};

}  // namespace

const MapRecordKeys* RecordTable::find(int map) {
  if (map < 1 || map > static_cast<int>(kRecords.size())) return nullptr;
  // Map numbers start at 1 and indices at 0, so map 9 reads row 8, the last.
  return &kRecords[static_cast<std::size_t>(map - 1)];
}
