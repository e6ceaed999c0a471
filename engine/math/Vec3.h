// Vec3: a 3D vector of floats (positions, directions, scales, Euler angles).
// Plain value type; the engine's only vector.
#pragma once

#include <cmath>

namespace engine {

// Defaults to the zero vector, so a scale needs its ones written out, as Transform does for
// localScale_.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  // Exact comparison with no tolerance: 0.0 equals -0.0, and a vector holding NaN never equals
  // itself.
  constexpr bool operator==(const Vec3&) const = default;

  // Component-wise product (scales).
  constexpr Vec3 scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
  // Order matters: x cross y is z, while y cross x is -z. Parallel vectors give zero.
  constexpr Vec3 cross(const Vec3& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  float length() const { return std::sqrt(dot(*this)); }
  // A zero vector comes back as zero instead of NaN, which Quat::lookRotation tests for.
  // Components near 1e-30 count as zero too, because their squares underflow in float.
  Vec3 normalized() const {
    float l = length();
    return l > 0.0f ? *this / l : Vec3{};
  }
};

}  // namespace engine
