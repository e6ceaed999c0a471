// RewardText: activation and the growth of 2 font points per frame, not
// scaled by time.
#include "game/hud/RewardText.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Nothing is drawn at this size, yet it stays below full size, ready to grow.
constexpr int kHiddenSize = -10000;
// Points added per grow() call: from size 0 to the 60 set in onStart() takes 30 calls, and the
// 31st returns false.
constexpr int kGrowth = 2;

}  // namespace

void RewardText::describe(engine::ClassBuilder<RewardText>& b) {
  using engine::Access;
  b.field("isActive", &RewardText::isActive, Access::Private)
      .field("isActiveInfoText", &RewardText::isActiveInfoText, Access::Private)
      .field("maxFontSize", &RewardText::maxFontSize, Access::Private)
      .field("pixelOffsetX", &RewardText::pixelOffsetX, Access::Private)
      .field("pixelOffsetY", &RewardText::pixelOffsetY, Access::Private)
      .field("infoTextTimeActive", &RewardText::infoTextTimeActive, Access::Private)
      .field("infoTextTime", &RewardText::infoTextTime, Access::Private);
}

void RewardText::onStart() {
  // The field defaults to 0, at which grow() would report full size on its first call and the text
  // would never be seen.
  maxFontSize = 60;
  isActive = false;
  if (auto* text = gameObject().getComponent<engine::Text>()) text->fontSize = kHiddenSize;
  pixelOffsetX = 0.0f;
  pixelOffsetY = 0.0f;
}

void RewardText::ActivateText(int reward) {
  engine::Vec3 pointer = engine().input().pointerPosition();
  pixelOffsetX = pointer.x;
  pixelOffsetY = pointer.y;
  transform().setPosition({pixelOffsetX, pixelOffsetY, 0.0f});
  auto* text = gameObject().getComponent<engine::Text>();
  // Growth restarts at 0, not at kHiddenSize, from where it would take 5000 steps just to get back
  // to 0.
  if (text) text->fontSize = 0;
  isActive = true;
  if (text) {
    std::string label = std::to_string(reward);
    // A reward of 25 reads "+25"; the sign is put before whatever number comes in.
    label.insert(label.begin(), '+');
    text->content = std::move(label);
  }
}

void RewardText::ActivateInfoText(const std::string& content) {
  isActiveInfoText = true;
  auto* text = gameObject().getComponent<engine::Text>();
  if (text) {
    text->fontSize = 0;
    text->content = content;
  }
  // The display time runs from this call, so the frames spent growing count towards it.
  infoTextTime = engine().clock().now();
}

bool RewardText::grow() {
  auto* text = gameObject().getComponent<engine::Text>();
  // A missing widget also answers false, so onUpdate() still clears the flags instead of waiting
  // for growth that cannot happen.
  if (!text || text->fontSize >= maxFontSize) return false;
  text->fontSize += kGrowth;
  return true;
}

void RewardText::onUpdate() {
  if (isActive && !grow()) DeactivateText();
  // grow() stands before the clock test because it does the growing as a side effect. The time is
  // looked at only at full size, so a text still growing is not cut off.
  if (isActiveInfoText && !grow() && engine().clock().now() - infoTextTime >= infoTextTimeActive)
    DeactivateInfoText();
}

void RewardText::DeactivateText() {
  isActive = false;
  if (auto* text = gameObject().getComponent<engine::Text>()) text->fontSize = kHiddenSize;
}

void RewardText::DeactivateInfoText() {
  isActiveInfoText = false;
  if (auto* text = gameObject().getComponent<engine::Text>()) text->fontSize = kHiddenSize;
}

}  // namespace game
