// RigidBody: forwards to the body of the object's collider.
// It holds no body of its own: without a collider every call does nothing.
#include "engine/physics/RigidBody.h"

#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/core/Scene.h"

namespace engine {

Collider* RigidBody::collider() const {
  // Components stay on their object until it goes, so the first found is kept.
  if (!cache_.collider) cache_.collider = gameObject().getComponent<Collider>();
  Collider* c = cache_.collider;
  return c && c->body() != PhysicsWorld::kNoBody ? c : nullptr;
}

void RigidBody::addForce(const Vec3& force) {
  if (Collider* c = collider()) scene().physics().world().applyForce(c->body(), force);
}

void RigidBody::setVelocity(const Vec3& v) {
  if (Collider* c = collider()) scene().physics().world().setVelocity(c->body(), v);
}

Vec3 RigidBody::velocity() const {
  Collider* c = collider();
  return c ? scene().physics().world().velocity(c->body()) : Vec3{};
}

void RigidBody::freezeAll() {
  if (Collider* c = collider()) scene().physics().world().freeze(c->body());
}

void RigidBody::releaseAll() {
  if (Collider* c = collider()) scene().physics().world().release(c->body());
}

bool RigidBody::frozen() const {
  Collider* c = collider();
  return c && scene().physics().world().frozen(c->body());
}

}  // namespace engine
