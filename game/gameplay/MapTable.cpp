// MapTable: the nine launch set-ups, map 1 first. Biohazard and Tube keep
// the construction bounds 1.5 to 2.5.
#include "game/gameplay/MapTable.h"

#include <array>

namespace {

constexpr std::array<MapSetup, 9> kMaps{{
    {Launch::Force, 0.0f, -9.81f, -350.0f, 1.5f, 2.5f},             // Biohazard: construction bounds
    {Launch::Velocity, 100.0f, -100.0f, 100.0f / 3.0f, 1.0f, 1.0f},  // Road
    {Launch::Force, 0.0f, -9.81f, -300.0f, 3.0f, 3.0f},             // Desert
    {Launch::Force, 400.0f / 3.0f, -9.81f, 400.0f, 3.0f, 3.0f},     // City
    {Launch::Velocity, -100.0f, -100.0f, -100.0f / 3.0f, 2.0f, 2.0f},  // Rock
    {Launch::Force, 750.0f, -9.81f, 3000.0f, 1.0f, 5.0f},           // River
    {Launch::Force, 0.0f, -300.0f, -300.0f, 3.0f, 3.0f},            // Parking
    {Launch::Force, 0.0f, -9.81f, -350.0f, 1.5f, 2.5f},             // Tube: construction bounds
    {Launch::Force, 0.0f, 0.0f, -1800.0f, 3.0f, 3.0f},              // Hill
}};

}  // namespace

const MapSetup* MapTable::find(int map) {
  if (map < 1 || map > static_cast<int>(kMaps.size())) return nullptr;
  return &kMaps[static_cast<std::size_t>(map - 1)];
}
