// Collider: builds its body from the object's transform, scale and RigidBody.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Scene.h"

namespace engine {

void Collider::onCreate() {
  GameObject& obj = gameObject();
  BodyDef def;
  def.shape = sphere() ? BodyDef::Shape::Sphere : BodyDef::Shape::Box;
  def.radius = radius();
  def.halfExtents = halfExtents();
  def.trigger = isTrigger;
  def.kinematic = kinematic;
  def.layer = obj.layer();
  def.position = obj.transform().position();
  def.rotation = obj.transform().rotation();
  def.friction = friction;
  def.restitution = restitution;
  auto* rb = obj.getComponent<RigidBody>();
  if (rb) {
    def.mass = rb->mass;
    def.linearDamping = rb->linearDamping;
    def.angularDamping = rb->angularDamping;
  }
  scene().physics().add(*this, def);
  if (rb && rb->startFrozen) scene().physics().world().freeze(body_.id);
}

void Collider::onRemove() { scene().physics().remove(*this); }

float SphereCollider::radius() const {
  Vec3 s = gameObject().transform().lossyScale();
  return radiusValue * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Vec3 BoxCollider::halfExtents() const {
  Vec3 s = gameObject().transform().lossyScale();
  return {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
}

}  // namespace engine
