// Transform: hierarchy bookkeeping and local/world conversions.
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

void Transform::setParent(Transform* parent) {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->localToWorld().transformPoint(localPosition_);
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  return (parent_->rotation() * localRotation_).normalized();
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return parent_->lossyScale().scaled(localScale_);
}

void Transform::setPosition(const Vec3& world) {
  localPosition_ = parent_ ? parent_->localToWorld().inverse().transformPoint(world) : world;
}

void Transform::setRotation(const Quat& world) {
  localRotation_ = parent_ ? (parent_->rotation().conjugate() * world).normalized() : world.normalized();
}

void Transform::translateLocal(const Vec3& delta) {
  setPosition(position() + rotation().rotate(delta));
}

void Transform::rotateLocal(const Vec3& eulerDegrees) {
  localRotation_ = (localRotation_ * Quat::euler(eulerDegrees)).normalized();
}

Mat4 Transform::localToWorld() const {
  Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

}  // namespace engine
