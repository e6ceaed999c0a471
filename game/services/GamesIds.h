// GamesIds: the games service's identifiers: one achievement per map (under
// the settings key of the map's row) and the leaderboard. Values come from
// the settings file at start-up.
#pragma once

#include <array>
#include <string>

#include "game/maps/MapTable.h"

namespace game {

class GamesIds {
 public:
  // The leaderboard's key in the settings file's games-service group.
  static constexpr const char* kLeaderboardSetting = "leaderboard_zorvika_leaderboard";

  std::array<std::string, MapTable::kMaps> achievements;  // by map, map 1 first; empty: none
  std::string leaderboard;

  // The id of a map's achievement; empty for a map without one or no map.
  const std::string& achievement(int map) const;
  // 18 characters of letters, digits and underscores.
  static bool wellFormed(const std::string& id);
};

}  // namespace game
