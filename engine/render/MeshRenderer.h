// MeshRenderer: draws one of the built-in meshes (sphere, box, plane,
// cylinder, ramp) with a material; switchable on and off.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/core/Registry.h"

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  static void describe(ClassBuilder<MeshRenderer>& b) {
    b.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
  }
  std::string mesh = "sphere";  // sphere, box, plane, cylinder, ramp
  const Material* material = nullptr;
};

}  // namespace engine
