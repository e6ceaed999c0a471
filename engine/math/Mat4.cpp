// Mat4: matrix products, projections and the general inverse.
// Column-major, as GL takes it, so matrices reach the shaders untransposed.
#include "engine/math/Mat4.h"

#include <cmath>
#include <numbers>

namespace engine {

// The rotated unit axes, each stretched by its scale, form the first three columns and the
// translation the fourth. A point is therefore scaled first, then rotated, then moved.
Mat4 Mat4::trs(const Vec3& t, const Quat& r, const Vec3& s) {
  Mat4 out;
  Vec3 cx = r.rotate({1, 0, 0}) * s.x;
  Vec3 cy = r.rotate({0, 1, 0}) * s.y;
  Vec3 cz = r.rotate({0, 0, 1}) * s.z;
  out.m = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
  return out;
}

// Dividing by 360 rather than 180 halves the angle as it becomes radians: 90 degrees gives tan(45)
// and t = 1. View depth -n lands on -1 and -f on 1. With n = 1 and f = 3 the depth terms are -2
// and -3, so z = -3 gives 6 - 3 = 3, and w = 3 divides it to 1. n and f must differ.
Mat4 Mat4::perspective(float fovY, float aspect, float n, float f) {
  float t = 1.0f / std::tan(fovY * std::numbers::pi_v<float> / 360.0f);
  Mat4 out;
  out.m = {t / aspect, 0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
  return out;
}

// Maps the box linearly to -1..1 on each axis and keeps w at 1, so no divide follows. With l = 0
// and r = 200, x = 50 becomes 50 * 2 / 200 - 1 = -0.5. Opposite bounds must differ.
Mat4 Mat4::ortho(float l, float r, float b, float t, float n, float f) {
  Mat4 out;
  out.m = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
           -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n), 1};
  return out;
}

// The right operand acts on a point first, which is why Transform multiplies the parent's matrix
// by the local one.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(r, k) * o(k, c);
      out(r, c) = s;
    }
  return out;
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // Affine matrices give w = 1 and skip the divide; w = 0 has no finite point, so the undivided
  // values are returned.
  if (w != 0.0f && w != 1.0f) return {x / w, y / w, z / w};
  return {x, y, z};
}

// Leaves out the fourth column, so translation has no effect. The result keeps the matrix's scale
// and is not normalised.
Vec3 Mat4::transformDir(const Vec3& d) const {
  return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
          m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Mat4 Mat4::inverse() const {
  // Cofactor expansion (as in the MESA GLU implementation).
  const auto& a = m;
  std::array<float, 16> inv{};
  // Each entry is a signed 3x3 minor stored at the transposed place, so inv becomes the adjugate
  // and lacks just the division by the determinant.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // The adjugate's first row times the matrix's first column gives the determinant. For a uniform
  // scale of 2 it is 8, and inv[0] = 4 becomes 4 / 8 = 0.5.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Just an exact zero counts as singular; a tiny determinant still divides and gives very large
  // entries.
  if (det == 0.0f) return {};
  Mat4 out;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
  return out;
}

}  // namespace engine
