// BallSight: since when each ball has been in view, for the built-in
// player's reaction time. A ball out of view for a frame is seen afresh.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

class BallSight {
 public:
  void clear() { seen_.clear(); }
  // Once per frame before any sight() of that frame: forgets balls gone from view.
  void beginFrame();
  // Ball `id` is in view at `now`; true once it has been for `reaction` seconds.
  bool sight(std::uint64_t id, double now, double reaction);

 private:
  struct Seen {
    std::uint64_t id;
    double since;
    std::uint64_t frame;  // last frame it was in view
  };
  std::vector<Seen> seen_;
  std::uint64_t frame_ = 0;
};

}  // namespace game
