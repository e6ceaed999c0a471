// Text: a widget that draws a line of text; a font size of zero or less draws
// nothing. Alignment is within the RectTransform's box.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "engine/render/server/RenderFrame.h"

namespace engine {

class Text final : public ComponentOf<Text> {
 public:
  static void describe(ClassBuilder<Text>& b) {
    b.field("content", &Text::content)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .choice("align", &Text::align, {"left", "center", "right"})
        .field("outline", &Text::outline);
  }
  std::string content;
  int fontSize = 24;  // reference pixels
  Color color;
  TextAlign align = TextAlign::Center;
  bool outline = false;  // a dark rim round the glyphs, readable on any ground
};

}  // namespace engine
