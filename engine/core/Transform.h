// Transform: an object's place in the hierarchy and its local/world position,
// rotation and scale. Owned by its GameObject; world values are derived on read.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;

class Transform {
 public:
  // `versions` is the scene's counter that every change takes a number from.
  Transform(GameObject& owner, std::uint64_t& versions) : owner_(owner), versions_(versions) { touch(); }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  // Re-parents keeping the local values (as authored in a scene file).
  void setParent(Transform* parent);

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) { assign(localPosition_, p); }
  void setLocalRotation(const Quat& r) { assign(localRotation_, r.normalized()); }
  void setLocalScale(const Vec3& s) { assign(localScale_, s); }

  // Inline for a root (balls, most objects): the body sync, the hooks and the
  // built-in player read these for every ball in every frame.
  Vec3 position() const { return parent_ ? parent_->localToWorld().transformPoint(localPosition_) : localPosition_; }
  Quat rotation() const { return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_; }
  Vec3 lossyScale() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);

  // Moves by `delta` taken in the object's own axes.
  void translateLocal(const Vec3& delta);
  // Rotates by Euler degrees about the object's own axes.
  void rotateLocal(const Vec3& eulerDegrees);

  // Both cached until this transform or an ancestor changes.
  const Mat4& localToWorld() const;
  const Mat4& worldToLocal() const;
  // Grows whenever this transform or an ancestor changes: a value derived
  // from the world placement holds while this does. Kept on each transform
  // (a change stamps its subtree), since widget layout and every world read
  // ask for it: walking to the root each time was 2 % of a headless game.
  std::uint64_t pathVersion() const { return pathVersion_; }

  // A widget's transform: from now on a change of it or of an ancestor puts
  // its object in the scene's list of widgets to lay out again.
  void markWidget() { widget_ = true; }
  void forgetWidget() { widget_ = false; }  // its object is going
  bool layoutDue() const { return layoutDue_; }
  void setLayoutDue(bool due) { layoutDue_ = due; }

 private:
  // Every change takes a fresh number from the scene's counter, so the largest number
  // along the path to the root grows whenever anything on that path changes
  // (re-parenting included): a cache stamped with it is valid while it holds.
  // The fresh number is the largest there is, so it becomes the path version
  // of this transform and of everything below it.
  void touch();
  void stampSubtree(std::uint64_t v);
  void assign(Vec3& field, const Vec3& value);
  void assign(Quat& field, const Quat& value);

  GameObject& owner_;
  std::uint64_t& versions_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  std::uint64_t pathVersion_ = 0;  // the largest version on the path to the root
  bool widget_ = false;
  bool layoutDue_ = false;  // in the scene's list of widgets to lay out
  mutable std::uint64_t worldStamp_ = 0;
  mutable std::uint64_t inverseStamp_ = 0;
  mutable Mat4 world_;
  mutable Mat4 inverse_;
};

}  // namespace engine
