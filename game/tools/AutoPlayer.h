// AutoPlayer: plays a map by itself for demos and soak runs, tapping the
// live ball nearest the player through the play camera every few frames.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {
class Engine;
class GameObject;
}
class PlayerManager;

class AutoPlayer {
 public:
  static constexpr int kFramesPerTap = 2;

  void setEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  // Once per frame, in the input phase: a tap or a release.
  void feed(engine::Engine& engine);

 private:
  // Screen point of the live ball nearest the player that a tap can reach.
  std::optional<engine::Vec3> target(engine::Engine& engine, const engine::GameObject& player,
                                     const PlayerManager& game) const;

  bool enabled_ = false;
  int framesSinceTap_ = kFramesPerTap;
  float lastX_ = 0.0f;
  float lastY_ = 0.0f;
  bool touching_ = false;  // our tap is down this frame
  // Kept between frames so that choosing a ball allocates nothing.
  mutable std::vector<engine::GameObject*> order_;
};
