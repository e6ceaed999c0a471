// StepBanner: the panel's and the text's alpha follow one curve, so the
// text never stands on the ground without its panel.
#include "game/hud/StepBanner.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/Tween.h"

namespace game {

namespace {

// Shows the latest difficulty step on a panel for a moment. The banner listens to RoundEvents from
// creation to removal; onStep() writes the text and stamps shownAt, and onUpdate() turns the age
// since then into an alpha and a scale, which show() applies to panel and label. A shownAt below 0
// means idle.
constexpr float kPop = 0.18f, kHold = 1.6f, kFade = 0.35f;
constexpr float kPanelAlpha = 0.94f;

}  // namespace

void StepBanner::describe(engine::ClassBuilder<StepBanner>& b) {
  b.field("label", &StepBanner::label).field("step", &StepBanner::step, engine::Access::Private);
}

void StepBanner::onCreate() { RoundEvents::of(scene()).listen(*this); }

void StepBanner::onRemove() { RoundEvents::of(scene()).forget(*this); }

void StepBanner::onStart() { show(0.0f, 1.0f); }

bool StepBanner::onStep(int n) {
  step = n;
  // A step that comes while the banner still shows restarts its time, so the pop plays again.
  shownAt = engine().clock().now();
  if (auto* text = label ? label->getComponent<engine::Text>() : nullptr) {
    text->content = "STEP ";
    text->content += std::to_string(n);
  }
  // Applies age 0 at once: fully visible at a scale of 0.6.
  onUpdate();
  return true;
}

void StepBanner::onUpdate() {
  if (shownAt < 0.0f) return;
  const float age = engine().clock().now() - shownAt;
  // The hold counts from the step itself, pop included: alpha is 1 up to 1.6 s and reaches 0 at
  // 1.95 s.
  const float visible = Tween::holdThenFade(age, kHold, kFade);
  // Only later frames are stopped by this; the show() below must still run once to disable the
  // widgets.
  if (visible <= 0.0f) shownAt = -1.0f;
  show(visible, 0.6f + 0.4f * Tween::overshoot(Tween::progress(age, kPop)));
}

void StepBanner::show(float visible, float scale) {
  const bool on = visible > 0.0f;
  if (auto* panel = gameObject().getComponent<engine::Image>()) {
    panel->setEnabled(on);
    panel->color.a = kPanelAlpha * visible;
  }
  transform().setLocalScale({scale, scale, scale});
  if (auto* text = label ? label->getComponent<engine::Text>() : nullptr) {
    text->setEnabled(on);
    text->color.a = visible;
  }
  if (label) label->transform().setLocalScale({scale, scale, scale});
}

}  // namespace game
