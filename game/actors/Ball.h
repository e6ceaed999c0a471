// Ball: one ball (or template). Removes the ball when it leaves the
// map's play volume and destroys it as a hit: effect, sound, reward, removal.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

namespace engine {
class AudioSource;
}

namespace game {

class RewardText;

class Ball : public engine::ComponentOf<Ball> {
 public:
  static void describe(engine::ClassBuilder<Ball>& b);

  void onStart() override;
  void onUpdate() override;

  void DestroyItSelf();
  void PlayParticle();
  // Gives the ball's place in its template's count back, once: a ball hit or
  // removed is counted out a single time, however it goes.
  void ReleaseSlot();

  int matNo = 0;

 private:
  void DestroyOutOfBoundaries();
  // The ball's BallTable number; 0 for a template or any other tag.
  int templateNumber() const;
  int takeSlot();

  int currentLvl = 0;
  RewardText* textReward = nullptr;
  engine::AudioSource* audioRef = nullptr;
  // The game controller's object, as dumps have always shown it; the ball
  // tells the game through the scene's RoundEvents.
  engine::GameObject* pManager = nullptr;
  // Hit and on its way out: paid once, no longer tested against the bounds.
  bool isDying = false;
  bool slotReleased = false;
};

}  // namespace game
