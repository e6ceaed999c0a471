// Material and SpriteRef: the looks a scene file names. Materials are owned by
// their Scene; sprites are names the renderer resolves to pictures.
#pragma once

#include <string>

#include "engine/math/Color.h"

namespace engine {

struct Material {
  std::string name;
  Color color;
  float shininess = 32.0f;
  // A texture under content/textures that shades the colour (empty: flat
  // colour), one copy covering tiling[0] x tiling[1] world units.
  std::string texture;
  float tiling[2] = {1.0f, 1.0f};
};

struct SpriteRef {
  std::string name;  // file stem under content/images; empty = flat colour
  bool operator==(const SpriteRef&) const = default;
};

}  // namespace engine
