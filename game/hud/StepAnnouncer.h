// StepAnnouncer: the difficulty announcement; each run pops the text out
// of its anchor, growing and drifting diagonally, until it doubles in size.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

namespace game {

class StepAnnouncer : public engine::ComponentOf<StepAnnouncer> {
 public:
  static void describe(engine::ClassBuilder<StepAnnouncer>& b);

  void onStart() override;
  void onUpdate() override;

  void ActivateAnimation();

 private:
  void advance(float dt);
  void setAnchored(float x, float y);

  bool activated = false;
  float scaleActual = 0.0f;
  float scaleMax = 2.0f;
  float scaleSpeed = 1.0f;

 public:
  float scaleSpeedMin = 5.0f;
  float scaleSpeedMax = 10.0f;

 private:
  float transformActual = 0.0f;
  float transformSpeed = 100.0f;

 public:
  float transformSpeedMin = 100.0f;
  float transformSpeedMax = 300.0f;
};

}  // namespace game
