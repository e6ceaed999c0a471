// PhysicsScene: the scene's side of the physics world. Knows which collider
// owns which body, keeps bodies and transforms in step around each fixed
// step and hands trigger entries to the components of both objects.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/server/PhysicsWorld.h"

namespace engine {

class Collider;
class GameObject;

struct SceneRayHit {
  GameObject* object;
  Collider* collider;
  float distance;
  Vec3 point;
};

class PhysicsScene {
 public:
  static constexpr float kStep = PhysicsWorld::kStep;

  PhysicsWorld& world() { return world_; }
  const PhysicsWorld& world() const { return world_; }

  void add(Collider& collider, const BodyDef& def);
  void remove(Collider& collider);
  Collider* colliderOf(BodyId body) const;  // null for a stale or unknown body

  // One fixed step: push moved objects, step, pull moved bodies, then trigger enters.
  void step();
  // Nearest hit on the given layers (mask bit n = layer n), up to `length`.
  // Sees layer and enable changes made since the last step.
  std::optional<SceneRayHit> raycast(const Vec3& origin, const Vec3& dir, float length, std::uint32_t layerMask);

 private:
  void pushChanges();
  void pullBodies();
  void dispatchTriggers();

  PhysicsWorld world_;
  std::vector<Collider*> colliders_;
  // Indexed by BodyId::index; a slot's entry is checked against the whole
  // handle, so a body destroyed since the step resolves to nothing.
  std::vector<Collider*> byIndex_;
  std::vector<std::pair<Collider*, Collider*>> enters_;
};

}  // namespace engine
