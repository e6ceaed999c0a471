// Transform: an object's place in the hierarchy and its local/world position,
// rotation and scale. Owned by its GameObject; world values are derived on read.
#pragma once

#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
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
  void setLocalPosition(const Vec3& p) { localPosition_ = p; }
  void setLocalRotation(const Quat& r) { localRotation_ = r.normalized(); }
  void setLocalScale(const Vec3& s) { localScale_ = s; }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);

  // Moves by `delta` taken in the object's own axes.
  void translateLocal(const Vec3& delta);
  // Rotates by Euler degrees about the object's own axes.
  void rotateLocal(const Vec3& eulerDegrees);

  Mat4 localToWorld() const;

 private:
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
