// RoundFeel: how close a game came, for the play-feel figures. It follows
// every ball's way from where it appeared to the player's box and logs,
// once a game ends for the first time, either how many seconds before the
// loss every ball was last at most half its way in (a loss seen coming),
// or how far in the nearest ball got during the last 30 seconds of a win.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class RoundFeel {
 public:
  static constexpr float kCalm = 0.5f;          // every ball at most this share of its way in
  static constexpr float kLastStretch = 30.0f;  // seconds before the win that count for closeness

  void setOn(bool on) {
    on_ = on;
    tracks_.clear();
    game_ = 0;
  }
  bool on() const { return on_; }
  // Once per frame.
  void frame(engine::Engine& engine);
  static std::string lossLine(float at, float sinceCalm);
  static std::string winLine(float closest);

 private:
  struct Track {
    std::uint64_t id;
    float start;          // distance to the player's box when first seen
    std::uint64_t frame;  // last frame it was seen
  };
  // The largest share of its way any live ball has come.
  float deepest(const engine::GameObject& player);

  bool on_ = false;
  std::uint64_t frame_ = 0;
  std::uint64_t game_ = 0;   // the player object whose game is followed
  bool told_ = false;
  float calmAt_ = 0.0f;      // game clock when every ball was last calm
  float closest_ = 0.0f;     // deepest share in the last stretch of the game
  std::vector<Track> tracks_;
};

}  // namespace game
