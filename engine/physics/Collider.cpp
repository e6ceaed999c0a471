// Collider: builds its body from the object's transform, scale and RigidBody,
// and hands it back to the physics scene on removal. Shapes size themselves.
#include "engine/physics/Collider.h"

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

}  // namespace engine
