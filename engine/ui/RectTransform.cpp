// RectTransform: anchor points and the screen rectangle of a widget.
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

void RectTransform::describe(ClassBuilder<RectTransform>& b) {
  b.field("anchor", &RectTransform::anchor)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("size", &RectTransform::size);
}

float RectTransform::uiScale(int screenHeight) {
  return screenHeight > 0 ? static_cast<float>(screenHeight) / kReferenceHeight : 1.0f;
}

bool RectTransform::validAnchor() const {
  for (const char* a : {"none", "center", "left", "right", "top", "bottom", "top-left", "top-right", "bottom-left",
                        "bottom-right"})
    if (anchor == a) return true;
  return false;
}

void RectTransform::layout(int w, int h) {
  if (anchor == "none" || !validAnchor()) return;
  float fx = 0.5f, fy = 0.5f;
  if (anchor.find("left") != std::string::npos) fx = 0.0f;
  if (anchor.find("right") != std::string::npos) fx = 1.0f;
  if (anchor.find("bottom") != std::string::npos) fy = 0.0f;
  if (anchor.find("top") != std::string::npos) fy = 1.0f;
  float s = uiScale(h);
  Vec3 p{fx * static_cast<float>(w) + anchoredPosition.x * s, fy * static_cast<float>(h) + anchoredPosition.y * s,
         0.0f};
  gameObject().transform().setPosition(p);
}

ScreenRect RectTransform::rect(int screenHeight) const {
  const Transform& t = gameObject().transform();
  Vec3 scale = t.lossyScale();
  float s = uiScale(screenHeight);
  float w = size.x * s * scale.x;
  float h = size.y * s * scale.y;
  Vec3 p = t.position();
  return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

}  // namespace engine
