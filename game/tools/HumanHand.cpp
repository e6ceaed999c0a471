// HumanHand: sight times per ball id (object ids are never reused, unlike
// addresses), the tap gap and the aim error, all drawn from one stream.
#include "game/tools/HumanHand.h"

#include <algorithm>
#include <cmath>

void HumanHand::reset(std::uint64_t seed) {
  // Mixed so that the hand's draws do not mirror the game's for the same seed.
  random_.reseed(seed ^ 0x68756D616E68616Eull);
  seen_.clear();
  nextTap_ = 0.0;
}

void HumanHand::beginFrame(double now) {
  now_ = now;
  ++frame_;
  // A ball out of view last frame is seen afresh when it comes back.
  std::erase_if(seen_, [this](const Seen& s) { return s.frame + 1 < frame_; });
}

bool HumanHand::sight(std::uint64_t id) {
  auto it = std::find_if(seen_.begin(), seen_.end(), [id](const Seen& s) { return s.id == id; });
  if (it == seen_.end()) {
    seen_.push_back({id, now_, frame_});
    return false;
  }
  it->frame = frame_;
  return now_ - it->since >= kReaction;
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
