// GPGSIds: the settings keys of the identifiers and their form.
// ServiceSettings refuses a malformed id on reading, so the games service never sees one.
#include "game/services/GPGSIds.h"

#include <cctype>

std::array<std::pair<const char*, std::string*>, 9> GPGSIds::entries() {
  return {{{"achievement_road", &achievement_road},
           {"achievement_desert", &achievement_desert},
           {"achievement_city", &achievement_city},
           {"achievement_rocks", &achievement_rocks},
           {"achievement_river", &achievement_river},
           {"achievement_parking", &achievement_parking},
           {"achievement_tube", &achievement_tube},
           {"achievement_hills", &achievement_hills},
           {"leaderboard_zorvika_leaderboard", &leaderboard_zorvika_leaderboard}}};
}

bool GPGSIds::wellFormed(const std::string& id) {
  if (id.size() != 18) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}
