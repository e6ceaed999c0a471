// MeshRenderer: draws one of the built-in meshes (sphere, box, plane,
// cylinder, ramp) with a material; switchable on and off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class MeshRenderer final : public ComponentOf<MeshRenderer> {
 public:
  static void describe(ClassBuilder<MeshRenderer>& b) {
    b.choice("mesh", &MeshRenderer::mesh, {"sphere", "box", "plane", "cylinder", "ramp"})
        .field("material", &MeshRenderer::material);
  }
  MeshKind mesh = MeshKind::Sphere;
  const Material* material = nullptr;
};

}  // namespace engine
