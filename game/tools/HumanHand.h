// HumanHand: the limits of a person's hand for the built-in player: a ball
// is tapped only once it has been in sight for a reaction time, taps are
// spaced out, and each lands a few pixels off. Its own seeded stream keeps
// the game's random draws untouched.
#pragma once

#include <cstdint>

#include "engine/core/Random.h"
#include "engine/math/Vec3.h"
#include "game/tools/BallSight.h"

namespace game {

class HumanHand {
 public:
  static constexpr double kReaction = 0.25;    // seconds a ball is in sight before it can be tapped
  static constexpr double kTapGap = 0.2;       // at most 5 taps a second
  static constexpr double kTapGapSpread = 0.05; // extra seconds drawn per gap, so taps are not a metronome
  static constexpr float kAimError = 6.0f;     // pixels, the farthest a tap lands from where it was aimed

  void reset(std::uint64_t seed);
  // Once per frame before any sight() of that frame: forgets balls gone from view.
  void beginFrame(double now);
  // Ball `id` is in view now; true once it has been for the reaction time.
  bool sight(std::uint64_t id) { return sight_.sight(id, now_, kReaction); }
  bool ready() const { return now_ >= nextTap_; }
  // A tap aimed at `p` goes down now: where it lands, and the next gap starts.
  engine::Vec3 tap(engine::Vec3 p);

 private:
  engine::Random random_;
  BallSight sight_;
  double now_ = 0.0;
  double nextTap_ = 0.0;
};

}  // namespace game
