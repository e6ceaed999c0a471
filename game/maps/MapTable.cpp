// MapTable: the unlock chain, derived from each row's successor and that
// successor's unlock key, and compile-time checks that keep the rows whole.
#include "game/maps/MapTable.h"

#include <array>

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
    // A map with a button has its label, and a lock image unless it is always open.
    if (r.menu.button && (!r.menu.label || (r.menu.lockImage == nullptr) != (r.unlockKey == nullptr))) return false;
    if (r.scene < 1) return false;
  }
  return true;
}
static_assert(rowsAreWhole(), "a map row lacks a key, a bound or a widget");

}  // namespace

const Unlock* MapTable::unlock(int wonMap) {
  if (!has(wonMap)) return nullptr;
  const Unlock& u = kChain[static_cast<std::size_t>(wonMap - 1)];
  return u.key ? &u : nullptr;
}
