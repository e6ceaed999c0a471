// MeshRenderer: draws a built-in mesh (sphere, box, plane, cylinder, ramp,
// cone, capsule) with a material and, on spheres, a surface mark;
// switchable on and off.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/Material.h"
#include "engine/core/ClassBuilder.h"
#include "engine/render/server/RenderFrame.h"

namespace engine {

class MeshRenderer final : public ComponentOf<MeshRenderer> {
 public:
  static void describe(ClassBuilder<MeshRenderer>& b) {
    b.choice("mesh", &MeshRenderer::mesh, {"sphere", "box", "plane", "cylinder", "ramp", "cone", "capsule"})
        .field("material", &MeshRenderer::material)
        .field("mark", &MeshRenderer::mark);
  }
  MeshKind mesh = MeshKind::Sphere;
  const Material* material = nullptr;
  int mark = 0;  // a SurfaceMark by number (spheres); out of range draws none
};

}  // namespace engine
