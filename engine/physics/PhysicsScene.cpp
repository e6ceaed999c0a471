// PhysicsScene: body/transform synchronisation and trigger dispatch.
// Owns the physics world of one scene; the colliders own their bodies.
#include "engine/physics/PhysicsScene.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/core/GameObject.h"

namespace engine {

void PhysicsScene::add(Collider& collider, const BodyDef& def) {
  const BodyId body = world_.create(def);
  collider.body_.id = body;
  collider.syncedLayer_ = def.layer;
  collider.syncedEnabled_ = 1;
  collider.syncedPosition_ = def.position;
  collider.syncedRotation_ = def.rotation;
  if (body.isNull()) return;  // the world is full: the collider stays without a body
  colliders_.push_back(&collider);
  if (body.index >= byIndex_.size()) byIndex_.resize(body.index + 1, nullptr);
  byIndex_[body.index] = &collider;
}

void PhysicsScene::remove(Collider& collider) {
  const BodyId body = collider.body_.id;
  if (body.isNull()) return;
  byIndex_[body.index] = nullptr;
  std::erase(colliders_, &collider);
  world_.destroy(body);
  collider.body_.id = PhysicsWorld::kNoBody;
}

Collider* PhysicsScene::colliderOf(BodyId body) const {
  if (body.index >= byIndex_.size()) return nullptr;
  Collider* c = byIndex_[body.index];
  return c && c->body_.id == body ? c : nullptr;
}

void PhysicsScene::step() {
  pushChanges();
  world_.step();
  pullBodies();
  dispatchTriggers();
}

void PhysicsScene::pushChanges() {
  for (Collider* c : colliders_) {
    GameObject& obj = c->gameObject();
    const BodyId body = c->body_.id;
    int enabled = c->isActiveAndEnabled() ? 1 : 0;
    if (enabled != c->syncedEnabled_) {
      world_.setEnabled(body, enabled == 1);
      c->syncedEnabled_ = enabled;
    }
    if (obj.layer() != c->syncedLayer_) {
      world_.setLayer(body, obj.layer());
      c->syncedLayer_ = obj.layer();
    }
    // The game moved the object (a gate, a teleport): the body follows. An
    // unchanged path is not read at all: most colliders are walls and props,
    // and taking each one's world placement every step was 1 % of a game.
    const Transform& t = obj.transform();
    if (t.pathVersion() == c->syncedPath_) continue;
    c->syncedPath_ = t.pathVersion();
    Vec3 p = t.position();
    Quat r = t.rotation();
    if (!(p == c->syncedPosition_) || !(r == c->syncedRotation_)) {
      world_.setTransform(body, p, r);
      c->syncedPosition_ = p;
      c->syncedRotation_ = r;
    }
  }
}

void PhysicsScene::pullBodies() {
  for (const BodyState& s : world_.activeDynamic()) {
    Collider* c = colliderOf(s.body);
    if (!c) continue;
    Transform& t = c->gameObject().transform();
    t.setPosition(s.position);
    t.setRotation(s.rotation);
    c->syncedPosition_ = t.position();
    c->syncedRotation_ = t.rotation();
    c->syncedPath_ = t.pathVersion();
  }
}

void PhysicsScene::dispatchTriggers() {
  // Resolve to colliders first: a handler may remove objects or disable colliders.
  enters_.clear();
  for (const auto& [trigger, other] : world_.triggerEnters()) {
    Collider* a = colliderOf(trigger);
    Collider* b = colliderOf(other);
    if (a && b) enters_.emplace_back(a, b);
  }
  for (const auto& [a, b] : enters_) {
    // A collider switched off by an earlier contact of this step takes part in no later one.
    if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
    GameObject& ta = a->gameObject();
    GameObject& tb = b->gameObject();
    for (std::size_t i = 0; i < ta.components().size(); ++i) {
      Component& c = *ta.components()[i];
      if (c.isActiveAndEnabled()) c.onTriggerEnter(tb);
    }
    for (std::size_t i = 0; i < tb.components().size(); ++i) {
      Component& c = *tb.components()[i];
      if (c.isActiveAndEnabled()) c.onTriggerEnter(ta);
    }
  }
}

std::optional<SceneRayHit> PhysicsScene::raycast(const Vec3& origin, const Vec3& dir, float length,
                                                 std::uint32_t layerMask) {
  // A ball hit in this frame (moved off its layer, collider off) must not be hit again before the next step.
  pushChanges();
  auto hit = world_.raycast(origin, dir, length, layerMask);
  if (!hit) return std::nullopt;
  Collider* c = colliderOf(hit->body);
  if (!c) return std::nullopt;
  return SceneRayHit{&c->gameObject(), c, hit->distance, hit->point};
}

}  // namespace engine
