// HumanHand: the tap gap and the aim error, both drawn from one stream.
#include "game/tools/HumanHand.h"

#include <cmath>

namespace game {

void HumanHand::reset(std::uint64_t seed) {
  // Mixed so that the hand's draws do not mirror the game's for the same seed.
  random_.reseed(seed ^ 0x68756D616E68616Eull);
  sight_.clear();
  nextTap_ = 0.0;
}

void HumanHand::beginFrame(double now) {
  now_ = now;
  sight_.beginFrame();
}

engine::Vec3 HumanHand::tap(engine::Vec3 p) {
  nextTap_ = now_ + kTapGap + static_cast<double>(random_.range(0.0f, static_cast<float>(kTapGapSpread)));
  // Uniform over a disc: the square root spreads the radius by area.
  const float angle = random_.range(0.0f, 6.2831853f);
  const float radius = kAimError * std::sqrt(random_.range(0.0f, 1.0f));
  p.x += radius * std::cos(angle);
  p.y += radius * std::sin(angle);
  return p;
}

}  // namespace game
