// BoxCollider: the half extents its body is built with, from its size and
// the object's absolute scale on each axis.
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"

namespace engine {

Vec3 BoxCollider::halfExtents() const {
  Vec3 s = gameObject().transform().lossyScale();
  return {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
}

}  // namespace engine
