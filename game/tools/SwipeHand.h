// SwipeHand: a person's finger for the built-in player that keeps it on the
// glass and slides it over the balls: a ball is reached for only once it
// has been in sight for a reaction time, the finger moves at a bounded speed
// and its point trembles a little. Sizes are millimetres on a phone held
// landscape (the screen's height), so the same hand plays alike at any
// resolution. Its own seeded stream keeps the game's random draws untouched.
#pragma once

#include <cstdint>

#include "engine/core/Random.h"
#include "engine/math/Vec3.h"
#include "game/tools/BallSight.h"

class SwipeHand {
 public:
  static constexpr double kReaction = 0.25;         // seconds a ball is in sight before the finger goes for it
  static constexpr float kScreenHeightMm = 65.0f;   // a phone held landscape
  static constexpr float kSpeed = 100.0f;           // mm/s, default
  static constexpr float kJitter = 1.4f;            // mm, default: the farthest the point lands from the hand
  static constexpr double kDialogLook = 1.0;        // seconds to read a dialog before tapping its button

  struct Settings {
    float speed = kSpeed;    // mm/s, above 0
    float jitter = kJitter;  // mm, 0 or more
  };

  void reset(std::uint64_t seed, Settings settings);
  const Settings& settings() const { return settings_; }
  // Once per frame, before any sight() of that frame.
  void beginFrame(double now, float screenHeight);
  // Ball `id` is in view now; true once it has been for the reaction time.
  bool sight(std::uint64_t id) { return sight_.sight(id, now_, kReaction); }
  // Moves the hand toward `aim` (screen pixels) for one frame and returns
  // where its finger touches, trembling about the hand.
  engine::Vec3 slide(engine::Vec3 aim);
  // Where the hand is, without its tremble.
  engine::Vec3 at() const { return hand_; }
  // A dialog came into view now (or is still in view); true once it has
  // been read long enough to tap one of its buttons.
  bool readDialog();
  void dialogGone() { dialogSince_ = -1.0; }

 private:
  engine::Random random_;
  Settings settings_;
  BallSight sight_;
  engine::Vec3 hand_;
  bool placed_ = false;   // the hand starts on the first ball it goes for
  double now_ = 0.0;
  double last_ = 0.0;     // the previous frame's clock
  float pxPerMm_ = 1.0f;
  double dialogSince_ = -1.0;
};
