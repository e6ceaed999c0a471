// TextManager: activation and the growth of 2 font points per frame, not
// scaled by time.
#include "game/hud/TextManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace {

// Nothing is drawn at this size, yet it stays below full size, ready to grow.
constexpr int kHiddenSize = -10000;
constexpr int kGrowth = 2;

}  // namespace

void TextManager::describe(engine::ClassBuilder<TextManager>& b) {
  using engine::Access;
  b.field("isActive", &TextManager::isActive, Access::Private)
      .field("isActiveInfoText", &TextManager::isActiveInfoText, Access::Private)
      .field("maxFontSize", &TextManager::maxFontSize, Access::Private)
      .field("pixelOffsetX", &TextManager::pixelOffsetX, Access::Private)
      .field("pixelOffsetY", &TextManager::pixelOffsetY, Access::Private)
      .field("infoTextTimeActive", &TextManager::infoTextTimeActive, Access::Private)
      .field("infoTextTime", &TextManager::infoTextTime, Access::Private);
}

void TextManager::onStart() {
  // Replaces whatever the registered field held. From 0, growth reaches 60 in 30 steps.
  maxFontSize = 60;
  isActive = false;
  if (auto* text = gameObject().getComponent<engine::Text>()) text->fontSize = kHiddenSize;
  pixelOffsetX = 0.0f;
  pixelOffsetY = 0.0f;
}

void TextManager::ActivateText(int reward) {
  engine::Vec3 pointer = engine().input().pointerPosition();
  pixelOffsetX = pointer.x;
  pixelOffsetY = pointer.y;
  // The pointer is read once, so the text stays where the finger was at activation even if it
  // moves on.
  transform().setPosition({pixelOffsetX, pixelOffsetY, 0.0f});
  auto* text = gameObject().getComponent<engine::Text>();
  // Growth must start from 0: from the hidden size it would take 5030 steps to reach 60.
  if (text) text->fontSize = 0;
  isActive = true;
  if (text) {
    std::string label = std::to_string(reward);
    label.insert(label.begin(), '+');
    text->content = std::move(label);
  }
}

void TextManager::ActivateInfoText(const std::string& content) {
  isActiveInfoText = true;
  auto* text = gameObject().getComponent<engine::Text>();
  if (text) {
    text->fontSize = 0;
    text->content = content;
  }
  // Taken at activation, so the time spent growing counts toward infoTextTimeActive.
  infoTextTime = engine().clock().now();
}

bool TextManager::grow() {
  auto* text = gameObject().getComponent<engine::Text>();
  // A missing widget counts as fully grown, so the caller's deactivation is not held up by it.
  if (!text || text->fontSize >= maxFontSize) return false;
  text->fontSize += kGrowth;
  return true;
}

void TextManager::onUpdate() {
  // The reward text has no holding time: the first update that finds it at full size hides it.
  if (isActive && !grow()) DeactivateText();
  // The order of the tests matters: grow must run on each frame, and the time is checked only once
  // it returns false. At 60 frames a second growth takes half a second, leaving about 2.5 of the 3
  // seconds at full size.
  if (isActiveInfoText && !grow() && engine().clock().now() - infoTextTime >= infoTextTimeActive)
    DeactivateInfoText();
}

void TextManager::DeactivateText() {
  isActive = false;
  if (auto* text = gameObject().getComponent<engine::Text>()) text->fontSize = kHiddenSize;
}

void TextManager::DeactivateInfoText() {
  isActiveInfoText = false;
  if (auto* text = gameObject().getComponent<engine::Text>()) text->fontSize = kHiddenSize;
}
