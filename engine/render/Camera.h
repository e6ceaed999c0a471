// Camera: a perspective camera on its object. Active cameras draw in order of
// depth; a camera also turns screen points into world rays (taps).
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/math/Mat4.h"
#include "engine/core/ClassBuilder.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

class Camera final : public ComponentOf<Camera> {
 public:
  static void describe(ClassBuilder<Camera>& b);

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  float depth = 0.0f;      // higher draws later (on top)
  bool clearSky = true;    // false: draws over what lower cameras drew
  // A look-only turn (degrees about x, y, z) of the drawn view, for a shake:
  // rays and screen points keep the camera's own pose, so taps never move with it.
  Vec3 shake;

  Mat4 view() const;  // as drawn, shake included
  Mat4 projection(int screenWidth, int screenHeight) const;
  // Ray from the camera through a screen point (pixels, origin bottom-left).
  Ray screenPointToRay(float x, float y, int screenWidth, int screenHeight) const;
  // Screen point (pixels, origin bottom-left) of a world position; z is the
  // distance in front of the camera (negative: behind it).
  Vec3 worldToScreenPoint(const Vec3& world, int screenWidth, int screenHeight) const;
};

}  // namespace engine
