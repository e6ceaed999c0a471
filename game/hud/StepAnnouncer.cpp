// StepAnnouncer: random speeds per run, growth per second of frame
// time; the run ends strictly above the maximum scale.
#include "game/hud/StepAnnouncer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

// Plays a short run in which an object grows while it drifts from its anchor. ActivateAnimation(),
// also registered as a handler under its name, draws the speeds, zeroes scale and offset and
// raises the flag. From then on onUpdate() calls advance() with the frame time until the scale
// passes its maximum, which ends the run and hides the object by a scale of 0.
void StepAnnouncer::describe(engine::ClassBuilder<StepAnnouncer>& b) {
  using engine::Access;
  b.field("activated", &StepAnnouncer::activated, Access::Private)
      .field("scaleActual", &StepAnnouncer::scaleActual, Access::Private)
      .field("scaleMax", &StepAnnouncer::scaleMax, Access::Private)
      .field("scaleSpeed", &StepAnnouncer::scaleSpeed, Access::Private)
      .field("scaleSpeedMin", &StepAnnouncer::scaleSpeedMin)
      .field("scaleSpeedMax", &StepAnnouncer::scaleSpeedMax)
      .field("transformActual", &StepAnnouncer::transformActual, Access::Private)
      .field("transformSpeed", &StepAnnouncer::transformSpeed, Access::Private)
      .field("transformSpeedMin", &StepAnnouncer::transformSpeedMin)
      .field("transformSpeedMax", &StepAnnouncer::transformSpeedMax);
  b.handler("ActivateAnimation", &StepAnnouncer::ActivateAnimation);
}

void StepAnnouncer::onStart() { transform().setLocalScale({scaleActual, scaleActual, 0.0f}); }

void StepAnnouncer::ActivateAnimation() {
  engine::Random& random = engine().random();
  // With the default range of 5 to 10, a scale of 2 is reached in 0.4 to 0.2 seconds.
  scaleSpeed = random.range(scaleSpeedMin, scaleSpeedMax);
  transformSpeed = random.range(transformSpeedMin, transformSpeedMax);
  // Zeroing both values lets a call during a run start it over from the anchor.
  scaleActual = 0.0f;
  transformActual = 0.0f;
  activated = true;
  setAnchored(0.0f, 0.0f);
}

void StepAnnouncer::onUpdate() {
  if (activated) advance(engine().clock().deltaTime());
  // Tested after advance(), so the scale that went too far is replaced within the same update.
  // Resetting scaleActual keeps this branch from running again in idle frames; the offset stays
  // until the next run clears it.
  if (scaleActual > scaleMax) {
    scaleActual = 0.0f;
    activated = false;
    transform().setLocalScale({0.0f, 0.0f, 0.0f});
  }
}

void StepAnnouncer::advance(float dt) {
  scaleActual += dt * scaleSpeed;
  transform().setLocalScale({scaleActual, scaleActual, scaleActual});
  transformActual += dt * transformSpeed;
  setAnchored(transformActual, transformActual);
}

void StepAnnouncer::setAnchored(float x, float y) {
  // Without a RectTransform only the drift is lost; the scale still runs and ends the run.
  if (auto* rect = gameObject().getComponent<engine::RectTransform>())
    rect->setAnchoredPosition({x, y, rect->anchoredPosition.z});
}

}  // namespace game
