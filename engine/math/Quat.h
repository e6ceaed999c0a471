// Quat: a unit quaternion for rotations. Euler angles are in degrees and are
// applied about z, then x, then y (so a "turn about own z" is a pure roll).
#pragma once

#include "engine/math/Vec3.h"

namespace engine {

struct Quat {
  float w = 1.0f;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Quat() = default;
  constexpr Quat(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}

  // Rotation of `degrees` about `axis` (need not be normalised).
  static Quat angleAxis(float degrees, const Vec3& axis);
  // Euler angles in degrees, applied z first, then x, then y.
  static Quat euler(const Vec3& degrees);
  // The rotation that turns -z (the camera's forward) toward `forward`, keeping `up` up.
  static Quat lookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});

  Quat operator*(const Quat& o) const;
  Vec3 rotate(const Vec3& v) const;
  Quat conjugate() const { return {w, -x, -y, -z}; }
  Quat normalized() const;
  // Inverse of euler(): degrees in (-180, 180].
  Vec3 toEuler() const;
  bool operator==(const Quat&) const = default;
};

}  // namespace engine
