// HitPops: what a hit ball leaves on screen: its pop (a copy of the ball
// swelling out in 80 ms) and a burst of its colour, a ring flashing, a short
// buzz, and "+N" rising from where it was. Pooled: the slots are scene objects taken in turn.
#pragma once

#include <array>

#include "engine/core/ClassBuilder.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/RoundEvents.h"

namespace engine {
class Camera;
class Image;
class MeshRenderer;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class HitPops : public engine::ComponentOf<HitPops>, private RoundEvents::Listener {
 public:
  static void describe(engine::ClassBuilder<HitPops>& b);

  void onCreate() override;
  void onRemove() override;
  void onStart() override;
  void onUpdate() override;

  // Slots named "PopText1", "PopRing1", "PopBall1" (with "PopBurst1" under it) and up.
  static constexpr int kSlots = 8;
  // "+N"'s font, reference pixels: 3.5 mm of cap height on a 65 mm tall screen.
  static constexpr int kRewardFontSize = 56;

  engine::GameObject* view = nullptr;  // the play camera

 private:
  struct Pop {
    engine::Text* text = nullptr;
    engine::RectTransform* textRect = nullptr;
    engine::Image* ring = nullptr;
    engine::RectTransform* ringRect = nullptr;
    engine::MeshRenderer* ghost = nullptr;
    engine::ParticleSystem* burst = nullptr;  // under the ghost, so it takes the ball's colour
    float born = -1.0f;      // clock of the hit; below 0: free
    engine::Vec3 screen;     // the ball's screen point, pixels
    float ballPixels = 0.0f; // the ball's diameter on screen
    engine::Vec3 ballScale;
    float drop = 0.0f;       // reference pixels the text stands lower, clear of a text still up
    // textStart() as taken for a screen of textW x textH: a hit takes it
    // again (textW -1), so does a new screen size.
    engine::Vec3 textAt;
    int textW = -1, textH = -1;
  };

  bool onPopped(const engine::GameObject& ball, int colour) override;
  void start(Pop& pop, const engine::GameObject& ball, int colour, const engine::Camera& cam);
  void animate(Pop& pop, float now);
  void placeText(Pop& pop, float age);
  float clearOfOthers(const Pop& pop) const;
  engine::Vec3 textStart(const Pop& pop) const;
  void hide(Pop& pop);

  std::array<Pop, kSlots> pops_{};
  int next_ = 0;
  int shown = 0;  // hits shown since the scene started (inspector, tests)
};

}  // namespace game
