// RectTransform: anchor points and the screen rectangle of a widget.
// Sizes scale with the screen height against the reference height.
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLists.h"

namespace engine {

void RectTransform::describe(ClassBuilder<RectTransform>& b) {
  b.choice("anchor", &RectTransform::anchor,
           {"none", "center", "left", "right", "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right"})
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("size", &RectTransform::size);
}

float RectTransform::uiScale(int screenHeight) {
  // A height of zero or less gives 1, leaving sizes unscaled; 1080 gives 1.5.
  return screenHeight > 0 ? static_cast<float>(screenHeight) / kReferenceHeight : 1.0f;
}

namespace {

// The anchor point as fractions of the screen's width and height.
void anchorPoint(Anchor a, float& fx, float& fy) {
  // Start at the centre; an edge overrides one axis and a corner both, so TopLeft ends at (0, 1).
  fx = 0.5f;
  fy = 0.5f;
  if (a == Anchor::Left || a == Anchor::TopLeft || a == Anchor::BottomLeft) fx = 0.0f;
  if (a == Anchor::Right || a == Anchor::TopRight || a == Anchor::BottomRight) fx = 1.0f;
  if (a == Anchor::Bottom || a == Anchor::BottomLeft || a == Anchor::BottomRight) fy = 0.0f;
  if (a == Anchor::Top || a == Anchor::TopLeft || a == Anchor::TopRight) fy = 1.0f;
}

}  // namespace

// Only queues the widget: it moves at the next layout pass, and switching to None leaves it where
// it stands.
void RectTransform::setAnchor(Anchor a) {
  anchor = a;
  layoutAgain();
}

void RectTransform::setAnchoredPosition(const Vec3& p) {
  anchoredPosition = p;
  layoutAgain();
}

void RectTransform::layoutAgain() {
  Transform& t = gameObject().transform();
  // The flag keeps the object in widgetsDue once however many setters run; UiSystem::layout clears
  // it.
  if (t.layoutDue()) return;
  t.setLayoutDue(true);
  scene().lists().widgetsDue.push_back(&gameObject());
}

bool RectTransform::place(int w, int h) {
  Transform& t = gameObject().transform();
  float fx, fy;
  anchorPoint(anchor, fx, fy);
  float s = uiScale(h);
  // At 1920x1080, BottomRight with offset (-100, 50) lands at (1920 - 150, 0 + 75) = (1770, 75).
  Vec3 p{fx * static_cast<float>(w) + anchoredPosition.x * s, fy * static_cast<float>(h) + anchoredPosition.y * s,
         0.0f};
  t.setPosition(p);
  // Read the path version after setPosition, so laidOutFor does not take this placement for a
  // later move.
  laid_ = {w, h, anchor, anchoredPosition, t.pathVersion()};
  return true;
}

ScreenRect RectTransform::rect(int screenHeight) const {
  const Transform& t = gameObject().transform();
  Vec3 scale = t.lossyScale();
  float s = uiScale(screenHeight);
  float w = size.x * s * scale.x;
  float h = size.y * s * scale.y;
  Vec3 p = t.position();
  // The position is the centre, so half the scaled size comes off to reach the bottom-left corner.
  return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

}  // namespace engine
