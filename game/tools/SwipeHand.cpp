// SwipeHand: the finger's slide at a bounded speed, its tremble drawn from
// its own stream, and the wait before a dialog's button is tapped.
#include "game/tools/SwipeHand.h"

#include <algorithm>
#include <cmath>

void SwipeHand::reset(std::uint64_t seed, Settings settings) {
  // Mixed so that the hand's draws mirror neither the game's nor the tapping hand's.
  random_.reseed(seed ^ 0x7377697065686E64ull);
  settings_ = settings;
  sight_.clear();
  placed_ = false;
  last_ = now_ = 0.0;
  dialogSince_ = -1.0;
}

void SwipeHand::beginFrame(double now, float screenHeight) {
  last_ = now_;
  now_ = now;
  pxPerMm_ = std::max(screenHeight, 1.0f) / kScreenHeightMm;
  sight_.beginFrame();
}

engine::Vec3 SwipeHand::slide(engine::Vec3 aim) {
  aim.z = 0.0f;
  if (!placed_) {
    // The finger comes down on the first ball it sees; from then on it slides.
    hand_ = aim;
    placed_ = true;
  }
  const float reach = settings_.speed * pxPerMm_ * static_cast<float>(std::max(now_ - last_, 0.0));
  const engine::Vec3 way = aim - hand_;
  const float length = way.length();
  hand_ = length <= reach ? aim : hand_ + way * (reach / length);
  // Uniform over a disc: the square root spreads the radius by area.
  const float angle = random_.range(0.0f, 6.2831853f);
  const float radius = settings_.jitter * pxPerMm_ * std::sqrt(random_.range(0.0f, 1.0f));
  return {hand_.x + radius * std::cos(angle), hand_.y + radius * std::sin(angle), 0.0f};
}

bool SwipeHand::readDialog() {
  if (dialogSince_ < 0.0) dialogSince_ = now_;
  return now_ - dialogSince_ >= kDialogLook;
}
