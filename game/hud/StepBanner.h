// StepBanner: names each rise of the difficulty ("STEP 7") on a dark panel
// under the HUD, readable on every ground; it pops in, holds and fades.
#pragma once

#include "engine/core/ClassBuilder.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/RoundEvents.h"

namespace game {

class StepBanner : public engine::ComponentOf<StepBanner>, private RoundEvents::Listener {
 public:
  static void describe(engine::ClassBuilder<StepBanner>& b);

  void onCreate() override;
  void onRemove() override;
  void onStart() override;
  void onUpdate() override;

  engine::GameObject* label = nullptr;  // its text; the panel is this object's image

 private:
  bool onStep(int n) override;
  void show(float visible, float scale);

  int step = 0;          // the step named, 0 before the first
  float shownAt = -1.0f; // clock of the last rise; below 0: hidden
};

}  // namespace game
