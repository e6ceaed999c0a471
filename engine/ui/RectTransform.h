// RectTransform: a widget's rectangle on the screen-space canvas. An anchor
// other than "none" pins the widget to a screen corner, edge or the centre,
// so a dialog stays in place at any window size.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "engine/ui/Fade.h"
#include "engine/ui/Shake.h"
#include "engine/core/GameObject.h"

namespace engine {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size, pixels
  bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

// Scene files spell these "none", "center", "left", ..., "bottom-right".
enum class Anchor { None, Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

class RectTransform final : public ComponentOf<RectTransform> {
 public:
  static void describe(ClassBuilder<RectTransform>& b);

  // Once the object is in a scene's widget list, change these two through
  // setAnchor and setAnchoredPosition: layout looks only at widgets that were
  // made or moved since its last pass, and those say so.
  Anchor anchor = Anchor::None;
  Vec3 anchoredPosition;   // reference pixels from the anchor point
  Vec3 size{100, 100, 0};  // reference pixels (x = width, y = height)
  // The object's widgets fading in or out together (dialogs); drawing only.
  Fade fade;
  Shake shake;

  void setAnchor(Anchor a);
  void setAnchoredPosition(const Vec3& p);

  // Reference height of the canvas: sizes and offsets scale with screen height / this.
  static constexpr float kReferenceHeight = 720.0f;
  static float uiScale(int screenHeight);

  // Places the object from its anchor (no-op for "none"); true when it had
  // to be placed again.
  bool layout(int screenWidth, int screenHeight) {
    return anchor != Anchor::None && !laidOutFor(screenWidth, screenHeight) && place(screenWidth, screenHeight);
  }
  // The widget's rectangle, centred on the object's position.
  ScreenRect rect(int screenHeight) const;

 private:
  // The last layout's inputs and the transform's path version after it: with
  // all the same, placing again would store the same bits (layout runs twice
  // a frame on every widget; it was a sixth of a headless game).
  struct Laid {
    int width = -1, height = -1;
    Anchor anchor = Anchor::None;
    Vec3 anchoredPosition;
    std::uint64_t pathVersion = 0;
  };
  Laid laid_;

  // Inline, and the position compared as bits without a call: layout asks
  // this of every widget twice a frame, and it says yes in almost none.
  bool laidOutFor(int w, int h) const;
  bool place(int w, int h);
  void layoutAgain();
};

inline bool RectTransform::laidOutFor(int w, int h) const {
  // The browser build's library has no std::bit_cast; a 4-byte memcpy is one load.
  auto bits = [](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  const Vec3& a = anchoredPosition;
  const Vec3& b = laid_.anchoredPosition;
  return laid_.width == w && laid_.height == h && laid_.anchor == anchor && bits(a.x) == bits(b.x) &&
         bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z) &&
         laid_.pathVersion == gameObject().transform().pathVersion();
}

}  // namespace engine
