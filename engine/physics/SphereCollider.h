// SphereCollider: a ball-shaped Collider; its radius scales with the object's
// largest scale. The body itself belongs to Collider.
#pragma once

#include <memory>

#include "engine/core/ClassBuilder.h"
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  static void describe(ClassBuilder<SphereCollider>& b) {
    b.field("radius", &SphereCollider::radiusValue);
    describeCommon(b);
  }
  float radiusValue = 0.5f;  // "radius" in scene files, scaled by the object's largest scale
  // Not made through ComponentOf: without this every ball's collider would
  // be called every frame and step for nothing.
  SphereCollider() { takeHooksOf<SphereCollider>(); }
  std::unique_ptr<Component> clone() const override { return std::make_unique<SphereCollider>(*this); }

 protected:
  bool sphere() const override { return true; }
  float radius() const override;
};

}  // namespace engine
