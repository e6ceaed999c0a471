// BallSizeMeter: how big the balls look on a phone along their way. It
// switches the player's trigger off (no ball ends the game), follows every
// ball from its first frame and, as each reaches the player, logs how much
// of its way it was at least 4 mm across.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {
class Camera;
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class BallSizeMeter {
 public:
  static constexpr float kScreenHeightMm = 65.0f;  // a phone held landscape
  static constexpr float kLeastMm = 4.0f;

  // One ball's way so far (world units).
  struct Track {
    std::uint64_t id = 0;
    engine::Vec3 last;
    float way = 0.0f;
    float wayBig = 0.0f;        // of it, at least kLeastMm across
    float firstMm = 0.0f;       // across on its first frame
    float lastMm = 0.0f;
    float drawn = 0.0f;         // drawn radius
    float collider = 0.0f;      // its sphere collider's radius (0: none)
    std::uint64_t frame = 0;    // last frame it was seen
    bool told = false;          // reached the player and logged
  };

  void setOn(bool on) {
    on_ = on;
    tracks_.clear();
  }
  bool on() const { return on_; }
  // Once per frame.
  void frame(engine::Engine& engine);
  // Across in millimetres of a sphere of `radius` at `centre`, through `camera` on a screen of w x h
  // (0 when its centre is off the screen).
  static float acrossMm(const engine::Camera& camera, engine::Vec3 centre, float radius, int w, int h);
  // How far `p` (world) lies outside the player's trigger box (the boxes are
  // unscaled, so in world units).
  static float outsideBox(const engine::GameObject& player, engine::Vec3 p);
  // The log line of one ball's way.
  static std::string describe(const Track& t);

 private:
  void follow(engine::Engine& engine, const engine::Camera& camera, const engine::GameObject& player);

  bool on_ = false;
  std::uint64_t frame_ = 0;
  std::vector<Track> tracks_;
};

}  // namespace game
