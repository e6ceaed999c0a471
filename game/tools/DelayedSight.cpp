// DelayedSight: a ring of the last frames' pictures; the one a reaction
// time old is the newest taken at or before now minus the reaction.
#include "game/tools/DelayedSight.h"

#include <algorithm>

namespace game {

void DelayedSight::clear() {
  next_ = 0;
  size_ = 0;
}

void DelayedSight::record(double now, const std::vector<SeenBall>& seen) {
  Frame& f = frames_[next_];
  f.time = now;
  f.count = std::min(seen.size(), kBallsPerFrame);
  std::copy_n(seen.begin(), f.count, f.balls.begin());
  next_ = (next_ + 1) % kFrames;
  size_ = std::min(size_ + 1, kFrames);
}

std::optional<SeenBall> DelayedSight::nearest(double now, double reaction) const {
  const double then = now - reaction + 1e-9;
  for (std::size_t back = 1; back <= size_; ++back) {
    const Frame& f = frames_[(next_ + kFrames - back) % kFrames];
    if (f.time > then) continue;
    if (f.count == 0) return std::nullopt;
    SeenBall b = f.balls[0];
    b.position += b.velocity * static_cast<float>(now - f.time);
    return b;
  }
  return std::nullopt;
}

}  // namespace game
