// Transform: hierarchy bookkeeping and local/world conversions, with the
// world matrix and its inverse kept until the path to the root changes.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLists.h"

namespace engine {

namespace {
// Compares bytes, not values: 0.0 and -0.0 count as different, while a NaN stored again with the
// same bits counts as unchanged.
template <class V>
bool sameBits(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}
}  // namespace

// Bitwise: storing the same bits again keeps every cache below valid.
void Transform::assign(Vec3& field, const Vec3& value) {
  if (sameBits(field, value)) return;
  field = value;
  touch();
}

void Transform::assign(Quat& field, const Quat& value) {
  if (sameBits(field, value)) return;
  field = value;
  touch();
}

// Null makes it a root. `parent` must not be this transform or one below it, since stamping and
// world reads recurse along these links.
void Transform::setParent(Transform* parent) {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  touch();
  owner_.refreshActivity();
}

void Transform::touch() { stampSubtree(++versions_); }

void Transform::stampSubtree(std::uint64_t v) {
  pathVersion_ = v;
  // The flag keeps an object from being queued twice, however many changes come before it is
  // cleared.
  if (widget_ && !layoutDue_) {
    layoutDue_ = true;
    owner_.scene().lists().widgetsDue.push_back(&owner_);
  }
  for (Transform* child : children_) child->stampSubtree(v);
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return parent_->lossyScale().scaled(localScale_);
}

void Transform::setPosition(const Vec3& world) {
  assign(localPosition_, parent_ ? parent_->worldToLocal().transformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
  // World is parent * local, so the parent's inverse goes on the left; the conjugate is that
  // inverse only for a unit quaternion.
  assign(localRotation_, parent_ ? (parent_->rotation().conjugate() * world).normalized() : world.normalized());
}

// `delta` is rotated but not scaled: its length is in world units.
void Transform::translateLocal(const Vec3& delta) {
  setPosition(position() + rotation().rotate(delta));
}

void Transform::rotateLocal(const Vec3& eulerDegrees) {
  assign(localRotation_, (localRotation_ * Quat::euler(eulerDegrees)).normalized());
}

const Mat4& Transform::localToWorld() const {
  const std::uint64_t v = pathVersion();
  // If a parent's move stamps both with 7, a child matrix stamped 5 is rebuilt once, then reused.
  if (worldStamp_ != v) {
    Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldStamp_ = v;
  }
  return world_;
}

const Mat4& Transform::worldToLocal() const {
  const std::uint64_t v = pathVersion();
  if (inverseStamp_ != v) {
    // A singular matrix, as from a zero scale, inverts to identity, so setPosition() on a child
    // then stores the world position unchanged.
    inverse_ = localToWorld().inverse();
    inverseStamp_ = v;
  }
  return inverse_;
}

}  // namespace engine
