// AutoPlayer: plays a map by itself for demos and soak runs, tapping the
// live ball nearest the player through the play camera, every few frames
// with perfect aim or within a person's limits (HumanHand), sliding a
// finger held on the glass over them as a person who sees them late would
// (SwipeHand on DelayedSight), or sweeping a finger blindly (SweepHand).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/ui/UiSystem.h"
#include "game/tools/BallView.h"
#include "game/tools/DelayedSight.h"
#include "game/tools/HumanHand.h"
#include "game/tools/SeenBall.h"
#include "game/tools/SweepHand.h"
#include "game/tools/SwipeHand.h"

namespace engine {
class Engine;
class GameObject;
class Input;
}

namespace engine {
class Scene;
}

namespace game {

class GameController;

class AutoPlayer {
 public:
  static constexpr int kFramesPerTap = 2;
  enum class Mode { Off, Perfect, Human, Swipe, Sweep };

  // The human and swipe hands draw from streams of their own, seeded from `seed`.
  void setMode(Mode mode, std::uint64_t seed = 0, SwipeHand::Settings swipe = {});
  void setSweep(SweepHand::Settings sweep);
  void setEnabled(bool on) { setMode(on ? Mode::Perfect : Mode::Off); }
  bool enabled() const { return mode_ != Mode::Off; }
  Mode mode() const { return mode_; }
  // Once per frame, in the input phase: a tap or a release.
  void feed(engine::Engine& engine);

 private:
  // Screen point of the live ball nearest the player that a tap can reach.
  std::optional<engine::Vec3> target(engine::Engine& engine, const engine::GameObject& player,
                                     const GameController& game);
  void feedSwipe(engine::Engine& engine, engine::GameObject* player, GameController* game);
  void feedSweep(engine::Engine& engine, GameController* game);
  // Where the swipe hand believes its ball is now, on the screen.
  std::optional<engine::Vec3> believed(engine::Engine& engine, const engine::GameObject& player,
                                       const GameController& game);
  // The finger slides to `p`, but never comes down on a button.
  void slideTo(engine::Engine& engine, engine::Vec3 p);
  // With the game waiting on a dialog: pays for a continue once the hand has
  // read the offer and the coins are there, by a tap on the button.
  void useDialog(engine::Engine& engine);
  void press(engine::Input& input, engine::Vec3 p);
  void lift(engine::Input& input);

  Mode mode_ = Mode::Off;
  HumanHand hand_;
  SwipeHand swipe_;
  SweepHand sweep_;
  BallView view_;
  DelayedSight delayed_;
  std::vector<SeenBall> seen_;
  int framesSinceTap_ = kFramesPerTap;
  float lastX_ = 0.0f;
  float lastY_ = 0.0f;
  bool touching_ = false;  // our tap is down this frame
  // Kept between frames so that choosing a ball allocates nothing.
  std::vector<engine::GameObject*> order_;
  std::vector<engine::TouchTarget> touchTargets_;  // order_'s deciding widgets, taken once a frame
};

}  // namespace game
