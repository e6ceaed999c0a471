// SwipeHand: the hand's slide toward its aim, its tremble, the touch point
// held to the speed, and the wait before a dialog's button is tapped.
#include "game/tools/SwipeHand.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

struct Preset {
  std::string_view name;
  SwipeHand::Settings settings;
};

constexpr std::array<Preset, 3> kPresets{{
    {"weak", {60.0f, 3.0f, 0.35f}},
    {"average", {100.0f, 1.4f, 0.25f}},
    {"strong", {200.0f, 1.0f, 0.2f}},
}};

// The hand moves from `from` toward `to` by at most `reach`.
engine::Vec3 toward(engine::Vec3 from, engine::Vec3 to, float reach) {
  const engine::Vec3 way = to - from;
  const float length = way.length();
  return length <= reach ? to : from + way * (reach / length);
}

}  // namespace

std::optional<SwipeHand::Settings> SwipeHand::preset(std::string_view name) {
  for (const Preset& p : kPresets)
    if (p.name == name) return p.settings;
  return std::nullopt;
}

void SwipeHand::reset(std::uint64_t seed, Settings settings) {
  // Mixed so that the hand's draws mirror neither the game's nor the tapping hand's.
  random_.reseed(seed ^ 0x7377697065686E64ull);
  settings_ = settings;
  tremble_.reset(random_, settings.jitter);
  placed_ = false;
  last_ = now_ = 0.0;
  dialogSince_ = -1.0;
}

void SwipeHand::beginFrame(double now, float screenHeight) {
  last_ = now_;
  now_ = now;
  pxPerMm_ = std::max(screenHeight, 1.0f) / kScreenHeightMm;
}

engine::Vec3 SwipeHand::slide(engine::Vec3 aim) {
  aim.z = 0.0f;
  const engine::Vec3 shake = tremble_.at(now_) * pxPerMm_;
  if (!placed_) {
    // The finger comes down on the first ball it goes for; from then on it slides.
    hand_ = aim;
    touch_ = aim + shake;
    placed_ = true;
    return touch_;
  }
  const float reach = pixelsPerSecond() * static_cast<float>(std::max(now_ - last_, 0.0));
  hand_ = toward(hand_, aim, reach);
  // The tremble rides on the hand, but the fingertip keeps to the speed.
  touch_ = toward(touch_, hand_ + shake, reach);
  return touch_;
}

bool SwipeHand::readDialog() {
  if (dialogSince_ < 0.0) dialogSince_ = now_;
  return now_ - dialogSince_ >= kDialogLook;
}

}  // namespace game
