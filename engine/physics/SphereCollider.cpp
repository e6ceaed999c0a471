// SphereCollider: the radius its body is built with, from the object's
// largest absolute scale (a ball stays round however it is scaled).
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float SphereCollider::radius() const {
  Vec3 s = gameObject().transform().lossyScale();
  return radiusValue * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace engine
