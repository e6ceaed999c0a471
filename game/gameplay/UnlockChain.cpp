// UnlockChain: successors by won map, map 1 first; City leads to River,
// and Rock and Hill open nothing.
#include "game/gameplay/UnlockChain.h"

#include <array>

#include "game/state/PrefKeys.h"

namespace {

constexpr std::array<Unlock, 9> kChain{{
    {prefs::kRoadUnLocked, 2},     // Biohazard
    {prefs::kDesertUnLocked, 3},   // Road
    {prefs::kCityUnLocked, 4},     // Desert
    {prefs::kRiverUnLocked, 6},    // City
    {nullptr, 0},                  // Rock
    {prefs::kParkingUnLocked, 7},  // River
    {prefs::kTubeUnLocked, 8},     // Parking
    {prefs::kHillUnLocked, 9},     // Tube
    {nullptr, 0},                  // Hill: the end of the chain
}};

}  // namespace

const Unlock* UnlockChain::find(int wonMap) {
  if (wonMap < 1 || wonMap > static_cast<int>(kChain.size())) return nullptr;
  const Unlock& u = kChain[static_cast<std::size_t>(wonMap - 1)];
  return u.key ? &u : nullptr;
}
