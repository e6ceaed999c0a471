// ChainCounter: a stroke begins with the touch and ends when no finger is
// down, or a resting finger has hit nothing for a moment; a hit arriving
// without a touch (a kill volume) is no part of one.
#include "game/hud/ChainCounter.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/Tween.h"
#include "game/hud/ViewShake.h"

namespace game {

namespace {

constexpr float kPunch = 0.16f;           // seconds of the count's pop on each hit
constexpr float kHold = 0.45f, kFade = 0.25f;
// A finger resting this long without a hit ends its stroke: a chain is a slide through balls.
constexpr float kGap = 0.8f;
constexpr float kAboveFinger = 120.0f;    // reference pixels, clear of the fingertip
// Kept under the HUD's band and the two rows where far hits' "+N"s stand.
constexpr float kTopBand = 330.0f;
constexpr int kBaseFont = 60, kFontPerHit = 4, kFontTop = 100;

}  // namespace

void ChainCounter::describe(engine::ClassBuilder<ChainCounter>& b) {
  using engine::Access;
  b.field("shake", &ChainCounter::shake)
      .field("chain", &ChainCounter::chain_, Access::Private)
      .field("shownChain", &ChainCounter::shownChain, Access::Private);
}

void ChainCounter::onCreate() { RoundEvents::of(scene()).listen(*this); }

void ChainCounter::onRemove() { RoundEvents::of(scene()).forget(*this); }

void ChainCounter::onStart() {
  if (auto* text = gameObject().getComponent<engine::Text>()) text->setEnabled(false);
}

bool ChainCounter::onHit(int, int) {
  const engine::Input& input = engine().input();
  if (input.touchCount() < 1) return false;
  const float now = engine().clock().now();
  chain_ = input.touchBegan() || now - lastHit > kGap ? 1 : chain_ + 1;
  lastHit = now;
  fingerDown = true;
  auto* text = gameObject().getComponent<engine::Text>();
  if (chain_ < 2) {
    // A new stroke: the last one's count, if it still fades, gives way.
    shownChain = 0;
    if (text) text->setEnabled(false);
    return false;
  }
  shownChain = chain_;
  if (text) {
    std::string label = std::to_string(chain_);
    label.insert(label.begin(), 'x');  // not "x" + ...: gcc 12 sees a false overlap there
    text->content = std::move(label);
    text->fontSize = std::min(kFontTop, kBaseFont + kFontPerHit * chain_);
    text->setEnabled(true);
  }
  if (auto* s = shake ? shake->getComponent<ViewShake>() : nullptr)
    s->kick(std::min(0.9f, 0.2f + 0.1f * static_cast<float>(chain_)));
  place(lastHit);
  return true;
}

void ChainCounter::onUpdate() {
  if (engine().input().touchCount() < 1 || engine().clock().now() - lastHit > kGap) {
    chain_ = 0;
    fingerDown = false;
  }
  if (shownChain > 0) place(engine().clock().now());
}

void ChainCounter::place(float now) {
  auto* text = gameObject().getComponent<engine::Text>();
  if (!text) return;
  const float age = now - lastHit;
  const float shown = fingerDown ? 1.0f : Tween::holdThenFade(age, kHold, kFade);
  if (shown <= 0.0f) {
    shownChain = 0;
    text->setEnabled(false);
    return;
  }
  text->color.a = shown;
  const engine::Screen& screen = engine().screen();
  const float s = engine::RectTransform::uiScale(screen.height());
  const engine::Vec3 finger = engine().input().pointerPosition();
  const float h = static_cast<float>(screen.height()), w = static_cast<float>(screen.width());
  const float x = std::clamp(finger.x, 90.0f * s, std::max(90.0f * s, w - 90.0f * s));
  const float y = std::clamp(finger.y + kAboveFinger * s, 60.0f * s, std::max(60.0f * s, h - kTopBand * s));
  transform().setPosition({x, y, 0.0f});
  const float punch = 1.0f + 0.45f * (1.0f - Tween::overshoot(Tween::progress(age, kPunch)));
  transform().setLocalScale({punch, punch, punch});
}

}  // namespace game
