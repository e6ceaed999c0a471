// PrefKeys: compile-time checks on the key list (no run-time code).
// A duplicate key fails the build rather than sharing a stored value.
#include "game/state/PrefKeys.h"

#include <algorithm>

namespace game {

namespace prefs {
namespace {
constexpr bool allDistinct() {
  for (std::size_t i = 0; i < kAll.size(); ++i)
    for (std::size_t j = i + 1; j < kAll.size(); ++j)
      if (kAll[i] == kAll[j]) return false;
  return true;
}
static_assert(allDistinct(), "a preference key is listed twice");
}  // namespace
}  // namespace prefs

}  // namespace game
