// DelayedSight: what a person knows of the balls: the picture of one
// reaction time ago, carried forward by the motion seen then. A ball that
// appeared or died is learnt of a reaction time late.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "game/tools/SeenBall.h"

namespace game {

class DelayedSight {
 public:
  // Balls kept a frame: the nearest few are all a hand chooses among.
  static constexpr std::size_t kBallsPerFrame = 8;
  // Frames kept: more than the slowest reaction at the highest frame rate.
  static constexpr std::size_t kFrames = 128;

  void clear();
  // The balls seen at `now`, nearest the player first (at most kBallsPerFrame kept).
  void record(double now, const std::vector<SeenBall>& seen);
  // The ball nearest the player in the picture of `reaction` seconds ago,
  // carried forward to `now`; none while that picture is empty or not yet taken.
  std::optional<SeenBall> nearest(double now, double reaction) const;

 private:
  struct Frame {
    double time = 0.0;
    std::size_t count = 0;
    std::array<SeenBall, kBallsPerFrame> balls{};
  };
  std::array<Frame, kFrames> frames_{};
  std::size_t next_ = 0;   // where the next frame goes
  std::size_t size_ = 0;
};

}  // namespace game
