// BoxCollider: a box-shaped Collider sized along the object's own axes and
// scaled by its scale. The body itself belongs to Collider.
#pragma once

#include <memory>

#include "engine/core/ClassBuilder.h"
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  static void describe(ClassBuilder<BoxCollider>& b) {
    b.field("size", &BoxCollider::size);
    describeCommon(b);
  }
  Vec3 size{1, 1, 1};  // scaled by the object's scale
  BoxCollider() { takeHooksOf<BoxCollider>(); }  // as SphereCollider
  std::unique_ptr<Component> clone() const override { return std::make_unique<BoxCollider>(*this); }

 protected:
  bool sphere() const override { return false; }
  Vec3 halfExtents() const override;
};

}  // namespace engine
