// SuccessMoment: what a won game shows beside the success dialog: the map
// the win opened (or that this map is cleared), the game's coins and time,
// and a burst of particles over the scene. Owns no state; the widgets are
// scene objects found by name.
#pragma once

#include <string>

namespace game {

class SceneLookup;

class SuccessMoment {
 public:
  // "ROAD UNLOCKED" for a map that opens another, "HILL CLEARED" for one that opens none.
  static std::string unlockLine(int map);
  static void show(const game::SceneLookup& find, int map, int coins, int seconds);
  // Once a won game: every particle system under "WinBurst".
  static void burst(const game::SceneLookup& find);
};

}  // namespace game
