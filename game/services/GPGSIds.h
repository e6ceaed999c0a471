// GPGSIds: the games service's identifiers of the eight map achievements and
// of the leaderboard. Values come from the settings file at start-up.
#pragma once

#include <array>
#include <string>
#include <utility>

class GPGSIds {
 public:
  static inline std::string achievement_road;
  static inline std::string achievement_desert;
  static inline std::string achievement_city;
  static inline std::string achievement_rocks;
  static inline std::string achievement_river;
  static inline std::string achievement_parking;
  static inline std::string achievement_tube;
  static inline std::string achievement_hills;
  static inline std::string leaderboard_zorvika_leaderboard;

  // Each identifier under its settings key, in the order above.
  static std::array<std::pair<const char*, std::string*>, 9> entries();
  // 18 characters of letters, digits and underscores.
  static bool wellFormed(const std::string& id);
};
