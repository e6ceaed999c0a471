// BallSight: sight times per ball id (object ids are never reused, unlike
// addresses), in a list kept between frames.
#include "game/tools/BallSight.h"

#include <algorithm>

namespace game {

void BallSight::beginFrame() {
  ++frame_;
  std::erase_if(seen_, [this](const Seen& s) { return s.frame + 1 < frame_; });
}

bool BallSight::sight(std::uint64_t id, double now, double reaction) {
  auto it = std::find_if(seen_.begin(), seen_.end(), [id](const Seen& s) { return s.id == id; });
  if (it == seen_.end()) {
    seen_.push_back({id, now, frame_});
    return false;
  }
  it->frame = frame_;
  return now - it->since >= reaction;
}

}  // namespace game
