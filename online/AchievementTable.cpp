// AchievementTable: the ids are the game's own achievement names, so the
// client maps them to its service identifiers without a second table here.
#include "online/AchievementTable.h"

#include <array>
#include <utility>

namespace online {

namespace {

constexpr std::array<std::pair<std::string_view, const char*>, 8> kTable = {{
    {"Road", "achievement_road"},
    {"Desert", "achievement_desert"},
    {"City", "achievement_city"},
    {"Rock", "achievement_rocks"},
    {"River", "achievement_river"},
    {"Parking", "achievement_parking"},
    {"Tube", "achievement_tube"},
    {"Hill", "achievement_hills"},
}};

}  // namespace

const char* AchievementTable::forUnlockedMap(std::string_view map) {
  for (const auto& [name, id] : kTable)
    if (name == map) return id;
  return nullptr;
}

}  // namespace online
