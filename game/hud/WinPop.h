// WinPop: a win that lands: the success panel pops in over 200 ms above its
// dim, the game's coins count up on it, and a burst of stars flies in front
// of the dim. Pooled: the stars are scene objects "Confetti1" up, under `stars`.
#pragma once

#include <array>

#include "engine/core/ClassBuilder.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec3.h"
#include "game/gameplay/RoundEvents.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class WinPop : public engine::ComponentOf<WinPop>, private RoundEvents::Listener {
 public:
  static void describe(engine::ClassBuilder<WinPop>& b);

  void onCreate() override;
  void onRemove() override;
  void onStart() override;
  void onUpdate() override;

  static constexpr float kPopSeconds = 0.2f;
  static constexpr float kCountSeconds = 1.0f;
  static constexpr int kStars = 40;
  // The coins shown `age` seconds into the win, counting up to `coins`.
  static int countedCoins(int coins, float age);

  // The stars' canvas: kept inactive but for a win, so its forty pictures
  // cost the frames of play nothing.
  engine::GameObject* stars = nullptr;

 private:
  struct Widget {
    engine::RectTransform* rect = nullptr;
    engine::Vec3 base;  // its anchored position as the scene placed it
  };
  struct Star {
    engine::Image* image = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Vec3 at, velocity;  // reference pixels from the screen centre, and per second
  };

  bool onWon() override;
  void begin();
  void pop(float k);
  void count(float age);
  void fly(float age, float dt);
  void end();

  std::array<Widget, 8> widgets_{};
  std::array<Star, kStars> stars_{};
  float wonAt = -1.0f;  // clock of the win; below 0: none shown
  int coins = 0;        // the game's coins, counted up to
};

}  // namespace game
