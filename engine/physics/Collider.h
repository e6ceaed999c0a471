// Collider: the base of the sphere and box shapes on an object, static unless
// the object also has a RigidBody; may be a trigger volume. Owns its physics body.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ClassBuilder.h"
#include "engine/physics/server/BodyId.h"

namespace engine {

// A body id that is never copied: a copied collider makes its own body.
struct BodyHandle {
  BodyId id;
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

  BodyId body() const { return body_.id; }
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
  std::uint64_t syncedPath_ = 0;  // the transform's path version when last compared
};

}  // namespace engine
