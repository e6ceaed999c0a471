// Text: a widget that draws a line of text; a font size of zero or less draws
// nothing. Alignment is within the RectTransform's box.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Text : public ComponentOf<Text> {
 public:
  static void describe(ClassBuilder<Text>& b) {
    b.field("content", &Text::content)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("align", &Text::align);
  }
  std::string content;
  int fontSize = 24;  // reference pixels
  Color color;
  std::string align = "center";  // left, center, right
};

}  // namespace engine
