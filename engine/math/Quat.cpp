// Quat: quaternion arithmetic and the Euler-angle convention of the engine.
// Degrees only at the edges (angleAxis, euler, toEuler); the arithmetic is in radians.
#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

// A quaternion holds half the angle: 90 degrees about y gives about (0.707, 0, 0.707, 0). A zero
// axis leaves no vector part, so rotate() then returns its input unchanged.
Quat Quat::angleAxis(float degrees, const Vec3& axis) {
  Vec3 n = axis.normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {std::cos(half), n.x * s, n.y * s, n.z * s};
}

Quat Quat::euler(const Vec3& d) {
  return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = forward.normalized();
  Vec3 r = f.cross(up).normalized();
  // When forward is parallel to up, or either is zero, the cross product vanishes and x stands in
  // as the right axis. A zero forward then ends as the identity.
  if (r.length() == 0.0f) r = Vec3{1, 0, 0};
  Vec3 u = r.cross(f);
  // Columns of the rotation matrix: r, u, -f.
  float m00 = r.x, m01 = u.x, m02 = -f.x;
  float m10 = r.y, m11 = u.y, m12 = -f.y;
  float m20 = r.z, m21 = u.z, m22 = -f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // The branches pick a component that is large enough to divide by, since s is four times it. A
  // half turn about y has trace -1 and m11 = 1, so the third branch gets s = 4 and y = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
  }
  return q.normalized();
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.w - x * o.x - y * o.y - z * o.z,
          w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w};
}

// Equals q * v * conjugate(q) with fewer products, but just for a unit quaternion. A 90 degree
// turn about y takes -z to -x.
Vec3 Quat::rotate(const Vec3& v) const {
  Vec3 u{x, y, z};
  Vec3 t = u.cross(v) * 2.0f;
  return v + t * w + u.cross(t);
}

// A zero or NaN length fails the test and yields the identity.
Quat Quat::normalized() const {
  float l = std::sqrt(w * w + x * x + y * y + z * z);
  return l > 0.0f ? Quat{w / l, x / l, y / l, z / l} : Quat{};
}

Vec3 Quat::toEuler() const {
  // Matrix of R = Ry * Rx * Rz; x comes from element (1,2) = -sin(x).
  float sx = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  // The clamp stops rounding from pushing the sine past 1, where asin gives NaN. Since x stays
  // within -90 to 90, euler({120, 0, 0}) reads back as (60, 180, 180), the same rotation.
  float ex = std::asin(sx);
  float ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
  float ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  return {ex * kRadToDeg, ey * kRadToDeg, ez * kRadToDeg};
}

}  // namespace engine
