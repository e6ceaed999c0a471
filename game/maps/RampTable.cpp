// RampTable: a step of a map's ramp, read from the map's row.
#include "game/maps/RampTable.h"

#include "game/maps/MapTable.h"

namespace game {

const RampStep* RampTable::find(int map, int step) {
  if (!MapTable::has(map) || step < 1 || step > kSteps) return nullptr;
  return &MapTable::at(map).ramp[static_cast<std::size_t>(step - 1)];
}

}  // namespace game
