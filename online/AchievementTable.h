// AchievementTable: the achievement a map's unlock earns, by the map's name
// as the game's report writes it.
#pragma once

#include <string_view>

namespace online {

class AchievementTable {
 public:
  // Null for a name no achievement belongs to (Biohazard, which is always open).
  static const char* forUnlockedMap(std::string_view map);
};

}  // namespace online
