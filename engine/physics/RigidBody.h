// RigidBody: makes the object's collider a dynamic body with mass and gives
// the game forces, velocities and the freeze/release constraints.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

namespace engine {

class Collider;

class RigidBody final : public ComponentOf<RigidBody> {
 public:
  static void describe(ClassBuilder<RigidBody>& b) {
    b.field("mass", &RigidBody::mass)
        .field("linearDamping", &RigidBody::linearDamping)
        .field("angularDamping", &RigidBody::angularDamping)
        .field("startFrozen", &RigidBody::startFrozen);
  }
  float mass = 1.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  bool startFrozen = false;  // all axes locked from the start (templates waiting to be copied)

  // A continuous force over the next physics step: velocity += F * step / mass.
  void addForce(const Vec3& force);
  void setVelocity(const Vec3& velocity);
  Vec3 velocity() const;
  // Locks all six axes: the body stays where it is with no motion.
  void freezeAll();
  // Frees position and rotation on every axis.
  void releaseAll();
  bool frozen() const;

 private:
  // The object's collider once found: a lookup of the non-final Collider
  // class is a dynamic_cast over every component, and the built-in player
  // reads every ball's velocity each frame. A copy finds its own.
  struct ColliderCache {
    Collider* collider = nullptr;
    ColliderCache() = default;
    ColliderCache(const ColliderCache&) {}
    ColliderCache& operator=(const ColliderCache&) { return *this; }
  };
  Collider* collider() const;
  mutable ColliderCache cache_;
};

}  // namespace engine
