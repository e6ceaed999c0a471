// Mat4: a column-major 4x4 float matrix for the renderer and the camera.
// Right-handed; the camera looks down its own -z.
#pragma once

#include <array>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 identity() { return {}; }
  static Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s);
  // Vertical field of view in degrees, aspect = width / height.
  static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Mat4 ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(const Vec3& p) const;  // with perspective divide
  Vec3 transformDir(const Vec3& d) const;
  Mat4 inverse() const;  // general inverse; identity when singular
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  float& operator()(int row, int col) { return m[col * 4 + row]; }
};

}  // namespace engine
