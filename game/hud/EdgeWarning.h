// EdgeWarning: a loss seen coming. While a ball is in the last fifth of its
// way from its spawn to the player's box, a red glow stands at its side of the
// screen (left, right, or the bottom for the middle), growing as it nears,
// and one warning sound plays. Looks only: the game's clock and balls are untouched.
#pragma once

#include <array>

#include "engine/core/ClassBuilder.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "game/actors/BallTable.h"

namespace game {

class EdgeWarning : public engine::ComponentOf<EdgeWarning> {
 public:
  static void describe(engine::ClassBuilder<EdgeWarning>& b);

  void onStart() override;
  void onUpdate() override;

  // The way a ball has come, 0 at its spawn's distance from the player's box
  // and 1 at the box (a ball thrown backward first reads below 0).
  static float way(float spawnToBox, float ballToBox);
  // Distance from `p` to a box of `size` in the local frame `toLocal` (its inverse `toWorld`); 0 inside.
  static float toBox(const engine::Mat4& toLocal, const engine::Mat4& toWorld, const engine::Vec3& size,
                     const engine::Vec3& p);
  // The way of a live ball of this scene.
  float way(const engine::GameObject& ball) const;
  // 0 as a ball enters the last fifth of its way, 1 at the player; below 0 before.
  static float nearness(float way);
  static constexpr float kLastFifth = 0.8f;

  engine::GameObject* view = nullptr;  // the play camera
  engine::GameObject* left = nullptr;  // the three glows, images
  engine::GameObject* right = nullptr;
  engine::GameObject* bottom = nullptr;

 private:
  enum Side { kLeft, kRight, kBottom, kSides };
  void measure(std::array<float, kSides>& level) const;
  void show(const std::array<float, kSides>& level);
  void sound(bool anyNear);

  float boxDistance(const engine::Vec3& p) const;
  float wayOf(int templateNo, const engine::Vec3& p) const;

  std::array<float, BallTable::kBalls> spawnToBox_{};
  // Squared distance from the box's centre beyond which a ball of that
  // template cannot be in its last fifth: most balls are passed over on it.
  std::array<float, BallTable::kBalls> farFromCentre2_{};
  float farthest2_ = 0.0f;  // the largest of them
  engine::Vec3 boxCentre_;
  const engine::GameObject* player_ = nullptr;
  engine::Vec3 boxSize_{1, 1, 1};
  bool ready_ = false;
  bool shownOnce_ = false;  // the glows stand as the levels below say
  bool warned = false;    // the sound played for the balls near now
  float lastNear = -10.0f;
  float leftLevel = 0.0f, rightLevel = 0.0f, bottomLevel = 0.0f;
};

}  // namespace game
