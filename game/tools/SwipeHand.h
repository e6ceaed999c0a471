// SwipeHand: a person's finger for the built-in player that keeps it on the
// glass and slides it over the balls. It moves at a bounded speed toward
// where it believes its ball is (the player's delayed sight says where),
// and the hand trembles slowly about that; the touch point itself never
// moves faster than the speed. Sizes are millimetres on a phone held
// landscape (the screen's height), so the same hand plays alike at any
// resolution. Its own seeded stream keeps the game's random draws untouched.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/math/Vec3.h"
#include "game/tools/Tremble.h"

namespace game {

class SwipeHand {
 public:
  static constexpr float kScreenHeightMm = 65.0f;  // a phone held landscape
  static constexpr double kDialogLook = 1.0;       // seconds to read a dialog before tapping its button

  struct Settings {
    float speed = 100.0f;     // mm/s, above 0
    float jitter = 1.4f;      // mm, 0 or more: the farthest the hand trembles from where it means to be
    float reaction = 0.25f;   // seconds from what happens to the hand knowing of it, 0 or more
  };
  // "weak", "average" (the default) or "strong".
  static std::optional<Settings> preset(std::string_view name);

  void reset(std::uint64_t seed, Settings settings);
  const Settings& settings() const { return settings_; }
  // Once per frame, before slide().
  void beginFrame(double now, float screenHeight);
  // Moves the hand toward `aim` (screen pixels) for one frame and returns
  // where its finger touches.
  engine::Vec3 slide(engine::Vec3 aim);
  // Where the hand means to be, without its tremble.
  engine::Vec3 at() const { return hand_; }
  // The fastest the touch point may move, in pixels a second.
  float pixelsPerSecond() const { return settings_.speed * pxPerMm_; }
  // A dialog came into view now (or is still in view); true once it has
  // been read long enough to tap one of its buttons.
  bool readDialog();
  void dialogGone() { dialogSince_ = -1.0; }

 private:
  engine::Random random_;
  Settings settings_;
  Tremble tremble_;
  engine::Vec3 hand_;
  engine::Vec3 touch_;
  bool placed_ = false;   // the hand starts on the first ball it goes for
  double now_ = 0.0;
  double last_ = 0.0;     // the previous frame's clock
  float pxPerMm_ = 1.0f;
  double dialogSince_ = -1.0;
};

}  // namespace game
