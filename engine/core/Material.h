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
};

struct SpriteRef {
  std::string name;  // file stem under content/images; empty = flat colour
  bool operator==(const SpriteRef&) const = default;
};

}  // namespace engine
