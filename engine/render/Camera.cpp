// Camera: view/projection matrices and screen-point rays.
// Drawing is the renderer's; this file only turns the camera's fields into maths.
#include "engine/render/Camera.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {

// shake is not registered here, unlike the other public fields.
void Camera::describe(ClassBuilder<Camera>& b) {
  b.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("depth", &Camera::depth)
      .field("clearSky", &Camera::clearSky);
}

Mat4 Camera::view() const {
  const Transform& t = gameObject().transform();
  // Multiplying on the right turns the shake about the camera's own axes, not the world's.
  const Quat turn = shake.x == 0.0f && shake.y == 0.0f && shake.z == 0.0f ? t.rotation() : t.rotation() * Quat::euler(shake);
  // Scale is fixed at 1 so the object's own scale cannot distort the view.
  return Mat4::trs(t.position(), turn, {1, 1, 1}).inverse();
}

Mat4 Camera::projection(int w, int h) const {
  float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  return Mat4::perspective(fieldOfView, aspect, nearClip, farClip);
}

// Inverse of worldToScreenPoint for points ahead; both must use the same unshaken pose and field
// of view.
Ray Camera::screenPointToRay(float x, float y, int w, int h) const {
  const Transform& t = gameObject().transform();
  float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  float ndcX = w > 0 ? 2.0f * x / static_cast<float>(w) - 1.0f : 0.0f;
  float ndcY = h > 0 ? 2.0f * y / static_cast<float>(h) - 1.0f : 0.0f;
  // Dividing by 360 halves the angle while converting to radians: 60 degrees gives tan(30°), about
  // 0.577.
  float tanHalf = std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
  // A point one unit ahead, since the camera looks down -z.
  Vec3 local{ndcX * tanHalf * aspect, ndcY * tanHalf, -1.0f};
  return {t.position(), t.rotation().rotate(local).normalized()};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, int w, int h) const {
  const Transform& t = gameObject().transform();
  Vec3 local = t.rotation().conjugate().rotate(world - t.position());
  float ahead = -local.z;
  float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  float tanHalf = std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
  // A point level with the camera has no projection and would divide by zero.
  if (ahead == 0.0f) return {0, 0, 0};
  // Behind the camera ahead is negative, which mirrors x and y, so check z before using them.
  float ndcX = local.x / (ahead * tanHalf * aspect);
  float ndcY = local.y / (ahead * tanHalf);
  return {(ndcX + 1.0f) * 0.5f * static_cast<float>(w), (ndcY + 1.0f) * 0.5f * static_cast<float>(h), ahead};
}

}  // namespace engine
