// Image: a widget that draws a sprite or a flat colour, optionally as a
// rounded panel, in its RectTransform.
#pragma once

#include "engine/math/Color.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/Material.h"
#include "engine/core/ClassBuilder.h"

namespace engine {

class Image final : public ComponentOf<Image> {
 public:
  static void describe(ClassBuilder<Image>& b) {
    b.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("cornerRadius", &Image::cornerRadius)
        .field("blocksTouches", &Image::blocksTouches);
  }
  Color color;
  SpriteRef sprite;
  float cornerRadius = 0.0f;  // reference pixels
  bool blocksTouches = false;  // a panel: buttons under it cannot be pressed
};

}  // namespace engine
