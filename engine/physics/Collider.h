// Collider: a sphere or box shape on an object, static unless the object
// also has a RigidBody; may be a trigger volume. Owns its physics body.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

// A body id that is never copied: a copied collider makes its own body.
struct BodyHandle {
  std::uint32_t id = 0;
  BodyHandle() = default;
  BodyHandle(const BodyHandle&) {}
  BodyHandle& operator=(const BodyHandle&) { return *this; }
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  bool kinematic = false;  // static collider that the game moves (pushes balls)
  float friction = 0.5f;
  float restitution = 0.1f;

  std::uint32_t body() const { return body_.id; }
  void onCreate() override;
  void onRemove() override;

 protected:
  template <class T>
  static void describeCommon(ClassBuilder<T>& b) {
    b.field("isTrigger", &T::isTrigger)
        .field("kinematic", &T::kinematic)
        .field("friction", &T::friction)
        .field("restitution", &T::restitution);
  }
  virtual bool sphere() const = 0;
  virtual float radius() const { return 0.0f; }
  virtual Vec3 halfExtents() const { return {}; }

 private:
  friend class PhysicsScene;
  BodyHandle body_;
  int syncedLayer_ = -1;
  int syncedEnabled_ = -1;
  Vec3 syncedPosition_;
  Quat syncedRotation_;
};

class SphereCollider : public Collider {
 public:
  static void describe(ClassBuilder<SphereCollider>& b) {
    b.field("radius", &SphereCollider::radiusValue);
    describeCommon(b);
  }
  float radiusValue = 0.5f;  // "radius" in scene files, scaled by the object's largest scale
  std::unique_ptr<Component> clone() const override { return std::make_unique<SphereCollider>(*this); }

 protected:
  bool sphere() const override { return true; }
  float radius() const override;
};

class BoxCollider : public Collider {
 public:
  static void describe(ClassBuilder<BoxCollider>& b) {
    b.field("size", &BoxCollider::size);
    describeCommon(b);
  }
  Vec3 size{1, 1, 1};  // scaled by the object's scale
  std::unique_ptr<Component> clone() const override { return std::make_unique<BoxCollider>(*this); }

 protected:
  bool sphere() const override { return false; }
  Vec3 halfExtents() const override;
};

}  // namespace engine
