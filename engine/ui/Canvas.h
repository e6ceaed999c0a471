// Canvas: marks the root of a screen-space widget tree (world units are
// pixels, origin bottom-left). Canvases draw after the 3D world, by order.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

namespace engine {

class Canvas final : public ComponentOf<Canvas> {
 public:
  static void describe(ClassBuilder<Canvas>& b) { b.field("order", &Canvas::order); }
  int order = 0;
};

}  // namespace engine
