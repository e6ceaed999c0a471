// MapTable: the unlock chain, derived from each row's successor and that
// successor's unlock key, and compile-time checks that keep the rows whole
// and their names apart.
#include "game/maps/MapTable.h"

#include <array>

namespace game {

namespace {

constexpr std::array<Unlock, MapTable::kMaps> kChain = [] {
  std::array<Unlock, MapTable::kMaps> chain{};
  for (int map = 1; map <= MapTable::kMaps; ++map) {
    const int next = MapTable::at(map).opens;
    if (MapTable::has(next)) chain[static_cast<std::size_t>(map - 1)] = {MapTable::at(next).unlockKey, next};
  }
  return chain;
}();

constexpr bool rowsAreWhole() {
  for (int map = 1; map <= MapTable::kMaps; ++map) {
    const MapRow& r = MapTable::at(map);
    // Only map 1 is always open, and a win never opens it again.
    if ((r.unlockKey == nullptr) != (map == 1) || r.opens == 1) return false;
    if (r.bounds.count < 1 || r.bounds.count > r.bounds.limits.size()) return false;
    // A map with a button has its label, picture and record, and a lock image unless it is always open.
    if (r.menu.button && (!r.menu.label || !r.menu.picture || !r.menu.record ||
                          (r.menu.lockImage == nullptr) != (r.unlockKey == nullptr)))
      return false;
    if (r.scene < 1) return false;
    // Every map but the first is unlocked, and an unlock is an achievement.
    if (!r.handlers.menu || (r.handlers.achievement == nullptr) != (r.achievementSetting == nullptr) ||
        (r.achievementSetting == nullptr) != (r.unlockKey == nullptr))
      return false;
  }
  return true;
}
static_assert(rowsAreWhole(), "a map row lacks a key, a bound, a widget or a handler");

constexpr bool same(const char* a, const char* b) {
  if (!a || !b) return false;
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// Handlers are registered by name: two rows with one name would hide a map.
constexpr bool namesAreDistinct() {
  for (int a = 1; a <= MapTable::kMaps; ++a)
    for (int b = a + 1; b <= MapTable::kMaps; ++b) {
      const MapRow& x = MapTable::at(a);
      const MapRow& y = MapTable::at(b);
      if (same(x.handlers.menu, y.handlers.menu) || same(x.handlers.achievement, y.handlers.achievement) ||
          same(x.achievementSetting, y.achievementSetting))
        return false;
    }
  return true;
}
static_assert(namesAreDistinct(), "two map rows share a handler or an achievement setting");

}  // namespace

const Unlock* MapTable::unlock(int wonMap) {
  if (!has(wonMap)) return nullptr;
  const Unlock& u = kChain[static_cast<std::size_t>(wonMap - 1)];
  return u.key ? &u : nullptr;
}

}  // namespace game
