// SweepHand: the finger's place follows from the time since it came down,
// as a triangle wave from the left edge to the right and back.
#include "game/tools/SweepHand.h"

#include <algorithm>
#include <cmath>

#include "game/tools/SwipeHand.h"

namespace game {

void SweepHand::reset(Settings settings) {
  settings_ = settings;
  start_ = -1.0;
}

engine::Vec3 SweepHand::at(double now, int w, int h) {
  if (start_ < 0.0) start_ = now;
  const double width = std::max(w, 1);
  const double pxPerMm = std::max(h, 1) / static_cast<double>(SwipeHand::kScreenHeightMm);
  const double travelled = (now - start_) * settings_.speed * pxPerMm;
  const double leg = std::fmod(travelled, 2.0 * width);
  const double x = leg <= width ? leg : 2.0 * width - leg;
  return {static_cast<float>(x), settings_.height * static_cast<float>(h), 0.0f};
}

}  // namespace game
