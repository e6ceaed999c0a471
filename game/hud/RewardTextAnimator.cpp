// RewardTextAnimator: random speeds per run, growth per second of frame
// time; the run ends strictly above the maximum scale.
#include "game/hud/RewardTextAnimator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

// Runs a short animation of the object's scale and anchored position. ActivateAnimation draws the
// speeds and clears the progress; onUpdate then advances both values by frame time and ends the
// run once the scale passes its maximum. The progress lives in the fields, so another call in
// mid-run starts over from zero.
void RewardTextAnimator::describe(engine::ClassBuilder<RewardTextAnimator>& b) {
  using engine::Access;
  b.field("activated", &RewardTextAnimator::activated, Access::Private)
      .field("scaleActual", &RewardTextAnimator::scaleActual, Access::Private)
      .field("scaleMax", &RewardTextAnimator::scaleMax, Access::Private)
      .field("scaleSpeed", &RewardTextAnimator::scaleSpeed, Access::Private)
      .field("scaleSpeedMin", &RewardTextAnimator::scaleSpeedMin)
      .field("scaleSpeedMax", &RewardTextAnimator::scaleSpeedMax)
      .field("transformActual", &RewardTextAnimator::transformActual, Access::Private)
      .field("transformSpeed", &RewardTextAnimator::transformSpeed, Access::Private)
      .field("transformSpeedMin", &RewardTextAnimator::transformSpeedMin)
      .field("transformSpeedMax", &RewardTextAnimator::transformSpeedMax);
  b.handler("ActivateAnimation", &RewardTextAnimator::ActivateAnimation);
}

void RewardTextAnimator::onStart() { transform().setLocalScale({scaleActual, scaleActual, 0.0f}); }

void RewardTextAnimator::ActivateAnimation() {
  engine::Random& random = engine().random();
  // At speed 5 the scale passes 2 after about 0.4 s, at speed 10 after about 0.2 s.
  scaleSpeed = random.range(scaleSpeedMin, scaleSpeedMax);
  transformSpeed = random.range(transformSpeedMin, transformSpeedMax);
  scaleActual = 0.0f;
  transformActual = 0.0f;
  activated = true;
  // The end of a run resets the scale but not the position, so the drift of the last run is undone
  // here.
  setAnchored(0.0f, 0.0f);
}

void RewardTextAnimator::onUpdate() {
  if (activated) advance(engine().clock().deltaTime());
  // Clearing scaleActual also keeps this branch from running again on later frames while no run is
  // active.
  if (scaleActual > scaleMax) {
    scaleActual = 0.0f;
    activated = false;
    transform().setLocalScale({0.0f, 0.0f, 0.0f});
  }
}

void RewardTextAnimator::advance(float dt) {
  scaleActual += dt * scaleSpeed;
  transform().setLocalScale({scaleActual, scaleActual, scaleActual});
  transformActual += dt * transformSpeed;
  setAnchored(transformActual, transformActual);
}

void RewardTextAnimator::setAnchored(float x, float y) {
  if (auto* rect = gameObject().getComponent<engine::RectTransform>()) {
    rect->anchoredPosition.x = x;
    rect->anchoredPosition.y = y;
  }
}
