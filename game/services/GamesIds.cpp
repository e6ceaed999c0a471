// GamesIds: the ids by map and their form. ServiceSettings refuses a
// malformed id on reading, so the games service never sees one.
#include "game/services/GamesIds.h"

#include <cctype>

namespace game {

const std::string& GamesIds::achievement(int map) const {
  static const std::string none;
  return MapTable::has(map) ? achievements[static_cast<std::size_t>(map - 1)] : none;
}

bool GamesIds::wellFormed(const std::string& id) {
  if (id.size() != 18) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace game
