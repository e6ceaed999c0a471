// ResolutionLimit: the screen resolution the menu asks for on start-up: the
// tested side brought down to 1280, or to 80 % between 801 and 1279 pixels.
#pragma once

#include "engine/core/Screen.h"

namespace game {

struct ResolutionLimit {
  bool set = false;  // false: leave the resolution as it is
  int width = 0;
  int height = 0;
};

// Landscape-left tests the width, every other orientation the height.
ResolutionLimit limitResolution(int width, int height, engine::Orientation orientation);

}  // namespace game
