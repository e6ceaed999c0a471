// PhysicsWorld: the Bullet side. One btRigidBody per body (triggers too, with
// CF_NO_CONTACT_RESPONSE), no motion states (transforms are read straight from
// the bodies), trigger enters from the dispatcher's manifolds, and per-step
// buffers that keep their capacity so a steady-state step allocates nothing.
// Sections: handles and conversions, Impl, bodies, motion, layers and mass,
// step and queries.
#include "engine/physics/server/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>

namespace engine {

// ---------------------------------------------------------------- handles and conversions

namespace {

// A handle packs into 32 bits, slot index low, generation high, as the sort
// key of trigger overlaps: that order is the order enters are dispatched in,
// so it must not change. Generations run 1..0xfff (never 0 = kNoBody).
constexpr std::uint32_t kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;

constexpr std::uint32_t pack(BodyId h) { return h.generation << kIndexBits | h.index; }
constexpr BodyId unpack(std::uint32_t bits) { return {bits & kIndexMask, bits >> kIndexBits}; }
static_assert(unpack(pack({kIndexMask, kGenerationMask})) == BodyId{kIndexMask, kGenerationMask});

// Solver settings; bench/PhysicsStepBench.cpp uses the same for bare Bullet.
constexpr int kSolverIterations = 5;

btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat fromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q.normalized()), toBt(p)); }

int clampLayer(int layer) { return std::clamp(layer, 0, 31); }
int layerGroup(int layer) { return static_cast<int>(1u << clampLayer(layer)); }

std::array<int, 32> filledMasks() {
  std::array<int, 32> m;
  m.fill(-1);
  return m;
}

// The default group/mask test, plus: no pair between two static-or-kinematic
// bodies (as Bullet's default filter groups do) and none between two triggers.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
      return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    if (!a->hasContactResponse() && !b->hasContactResponse()) return false;
    return true;
  }
};

struct Slot {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;
  std::uint32_t generation = 1;
  int layer = 0;
  float mass = 0.0f;       // as requested; the body is dynamic when > 0 and not kinematic
  int dynamicIndex = -1;   // position in Impl::dynamics while listed there
  bool alive = false;
  bool enabled = true;
  bool trigger = false;
  bool kinematic = false;
  bool frozen = false;
  bool wasActive = false;  // awake at the end of the previous step
  // Launches given while frozen: they take effect if the body is released
  // before the next step (copies are launched, then released, in one frame).
  btVector3 pendingForce{0, 0, 0};
  btVector3 pendingVelocity{0, 0, 0};
  bool hasPendingVelocity = false;

  bool dynamic() const { return mass > 0.0f && !kinematic; }
};

}  // namespace

// ---------------------------------------------------------------- Impl

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  // Bullet's default meets a sphere and a box with its general convex test;
  // the exact one costs a fraction of it, and balls on boxes are most of a game.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint32_t> dynamics;  // slot indices of dynamic bodies in the world
  std::vector<BodyId> pending;          // bodies holding launches given while frozen
  std::array<int, 32> layerMasks = filledMasks();  // which layers each layer collides with
  std::size_t live = 0;
  int triggersInWorld = 0;
  std::vector<std::uint64_t> overlaps, previousOverlaps;  // sorted (trigger << 32 | other)

  explicit Impl(const Vec3& gravity) {
    world.setGravity(toBt(gravity));
    boxSphere.m_swapped = true;
    // One tree-against-tree pass a step finds the new pairs of all the
    // bodies that moved, instead of a pass for each of them.
    broadphase.m_deferedcollide = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = kSolverIterations;
    info.m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    // Sleeping and static bodies keep their AABBs; setTransform refreshes them.
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (Slot& s : slots)
      if (s.alive && s.enabled) world.removeRigidBody(s.body.get());
  }

  Slot* find(BodyId h) {
    if (h.index >= slots.size()) return nullptr;
    Slot& s = slots[h.index];
    return s.alive && s.generation == h.generation ? &s : nullptr;
  }
  const Slot* find(BodyId h) const { return const_cast<Impl*>(this)->find(h); }

  BodyId handleOf(std::uint32_t index) const { return {index, slots[index].generation}; }
  BodyId handleOf(const btCollisionObject* o) const {
    return handleOf(static_cast<std::uint32_t>(o->getUserIndex()));
  }

  void addToWorld(std::uint32_t index) {
    Slot& s = slots[index];
    btRigidBody* b = s.body.get();
    world.addRigidBody(b, layerGroup(s.layer), layerMasks[static_cast<std::size_t>(s.layer)]);
    if (s.kinematic) b->forceActivationState(DISABLE_DEACTIVATION);
    if (s.dynamic()) {
      s.dynamicIndex = static_cast<int>(dynamics.size());
      dynamics.push_back(index);
    }
    if (s.trigger) ++triggersInWorld;
  }

  void removeFromWorld(std::uint32_t index) {
    Slot& s = slots[index];
    world.removeRigidBody(s.body.get());
    if (s.dynamicIndex >= 0) {
      std::uint32_t last = dynamics.back();
      dynamics[static_cast<std::size_t>(s.dynamicIndex)] = last;
      slots[last].dynamicIndex = s.dynamicIndex;
      dynamics.pop_back();
      s.dynamicIndex = -1;
    }
    s.wasActive = false;
    if (s.trigger) --triggersInWorld;
  }

  // Static (mass 0) and kinematic bodies get zero mass and inertia.
  void applyMass(Slot& s) {
    btRigidBody* b = s.body.get();
    float m = s.dynamic() ? s.mass : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (m > 0.0f) s.shape->calculateLocalInertia(m, inertia);
    b->setMassProps(m, inertia);
    b->updateInertiaTensor();
    if (m == 0.0f) {
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
    }
  }

  void collectTriggerEnters(std::vector<std::pair<BodyId, BodyId>>& enters) {
    enters.clear();
    overlaps.clear();
    if (triggersInWorld > 0) {
      const int n = dispatcher.getNumManifolds();
      for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const bool aTrigger = !a->hasContactResponse();
        if (aTrigger == !b->hasContactResponse()) continue;  // neither, or both triggers
        bool overlapping = false;
        for (int j = 0; j < m->getNumContacts() && !overlapping; ++j)
          overlapping = m->getContactPoint(j).getDistance() < 0.0f;
        if (!overlapping) continue;
        const std::uint64_t trigger = pack(handleOf(aTrigger ? a : b));
        const std::uint64_t other = pack(handleOf(aTrigger ? b : a));
        overlaps.push_back(trigger << 32 | other);
      }
      std::sort(overlaps.begin(), overlaps.end());
      overlaps.erase(std::unique(overlaps.begin(), overlaps.end()), overlaps.end());
      // Both are sorted: every overlap not present after the previous step is an enter.
      auto prev = previousOverlaps.begin();
      for (std::uint64_t key : overlaps) {
        while (prev != previousOverlaps.end() && *prev < key) ++prev;
        if (prev == previousOverlaps.end() || *prev != key)
          enters.emplace_back(unpack(static_cast<std::uint32_t>(key >> 32)), unpack(static_cast<std::uint32_t>(key)));
      }
    }
    overlaps.swap(previousOverlaps);
  }

  void collectActive(std::vector<BodyState>& out) {
    out.clear();
    for (std::uint32_t index : dynamics) {
      Slot& s = slots[index];
      const btRigidBody* b = s.body.get();
      const bool active = b->isActive();
      // A body that fell asleep in this step still moved in it.
      if (active || s.wasActive) {
        const btTransform& t = b->getWorldTransform();
        out.push_back({handleOf(index), fromBt(t.getOrigin()), fromBt(t.getRotation())});
      }
      s.wasActive = active;
    }
  }
};

// ---------------------------------------------------------------- bodies

PhysicsWorld::PhysicsWorld(Vec3 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::create(const BodyDef& def) {
  Impl& w = *impl_;
  std::uint32_t index;
  if (!w.freeSlots.empty()) {
    index = w.freeSlots.back();
    w.freeSlots.pop_back();
  } else {
    if (w.slots.size() > kIndexMask) return kNoBody;
    index = static_cast<std::uint32_t>(w.slots.size());
    w.slots.emplace_back();
  }
  Slot& s = w.slots[index];
  s.alive = true;
  s.enabled = true;
  s.trigger = def.trigger;
  s.kinematic = def.kinematic;
  s.frozen = false;
  s.wasActive = false;
  s.layer = clampLayer(def.layer);
  s.mass = std::max(def.mass, 0.0f);
  if (def.shape == BodyDef::Shape::Box)
    s.shape = std::make_unique<btBoxShape>(toBt(def.halfExtents));
  else
    s.shape = std::make_unique<btSphereShape>(def.radius);

  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, s.shape.get());
  info.m_startWorldTransform = toBt(def.position, def.rotation);
  info.m_friction = def.friction;
  info.m_restitution = def.restitution;
  info.m_linearDamping = def.linearDamping;
  info.m_angularDamping = def.angularDamping;
  s.body = std::make_unique<btRigidBody>(info);
  btRigidBody* b = s.body.get();
  b->setUserIndex(static_cast<int>(index));
  int flags = b->getCollisionFlags();
  if (def.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (def.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b->setCollisionFlags(flags);
  // Balls launched at 100 units/s cross several radii per step: sweep them.
  // A ball that moves at most its radius in a step cannot get its centre
  // past the middle of even a wall of no thickness, so the plain contact
  // pass pushes it back the way it came; only faster ones are swept (at half
  // a radius, the sweeps were over half of a step's cost). The tunnelling
  // test of every map fails with no sweeps at all.
  if (def.shape == BodyDef::Shape::Sphere && def.mass > 0.0f && !def.trigger) {
    b->setCcdMotionThreshold(def.radius);
    b->setCcdSweptSphereRadius(def.radius * 0.9f);
    // A sphere's inertia is the same about every axis: it has no gyroscopic torque.
    b->setFlags(b->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  }
  w.applyMass(s);
  w.addToWorld(index);
  ++w.live;
  return w.handleOf(index);
}

void PhysicsWorld::destroy(BodyId h) {
  Impl& w = *impl_;
  Slot* s = w.find(h);
  if (!s) return;
  const std::uint32_t index = h.index;
  if (s->enabled) w.removeFromWorld(index);
  s->body.reset();
  s->shape.reset();
  s->alive = false;
  s->generation = (s->generation + 1) & kGenerationMask;
  if (s->generation == 0) s->generation = 1;
  w.freeSlots.push_back(index);
  --w.live;
}

bool PhysicsWorld::valid(BodyId h) const { return impl_->find(h) != nullptr; }

// ---------------------------------------------------------------- motion

void PhysicsWorld::setTransform(BodyId h, const Vec3& p, const Quat& q) {
  Slot* s = impl_->find(h);
  if (!s) return;
  btRigidBody* b = s->body.get();
  const btTransform t = toBt(p, q);
  b->setWorldTransform(t);
  // A kinematic body keeps its interpolation transform: Bullet derives the
  // velocity of the move from it in the next step, so the move pushes.
  if (!s->kinematic) b->setInterpolationWorldTransform(t);
  if (s->dynamic()) b->activate(true);
  if (s->enabled) impl_->world.updateSingleAabb(b);
}

Vec3 PhysicsWorld::position(BodyId h) const {
  const Slot* s = impl_->find(h);
  return s ? fromBt(s->body->getWorldTransform().getOrigin()) : Vec3{};
}

Quat PhysicsWorld::rotation(BodyId h) const {
  const Slot* s = impl_->find(h);
  return s ? fromBt(s->body->getWorldTransform().getRotation()) : Quat{};
}

void PhysicsWorld::applyForce(BodyId h, const Vec3& force) {
  Slot* s = impl_->find(h);
  if (!s || !s->dynamic() || !s->enabled) return;
  if (s->frozen) {
    s->pendingForce += toBt(force);
    impl_->pending.push_back(h);
    return;
  }
  s->body->applyCentralForce(toBt(force));
  s->body->activate(true);
}

void PhysicsWorld::setVelocity(BodyId h, const Vec3& v) {
  Slot* s = impl_->find(h);
  if (!s || !s->dynamic()) return;
  if (s->frozen) {
    s->pendingVelocity = toBt(v);
    s->hasPendingVelocity = true;
    impl_->pending.push_back(h);
    return;
  }
  s->body->setLinearVelocity(toBt(v));
  s->body->activate(true);
}

Vec3 PhysicsWorld::velocity(BodyId h) const {
  const Slot* s = impl_->find(h);
  return s ? fromBt(s->body->getLinearVelocity()) : Vec3{};
}

Vec3 PhysicsWorld::angularVelocity(BodyId h) const {
  const Slot* s = impl_->find(h);
  return s ? fromBt(s->body->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::freeze(BodyId h) {
  Slot* s = impl_->find(h);
  if (!s) return;
  btRigidBody* b = s->body.get();
  b->setLinearFactor(btVector3(0, 0, 0));
  b->setAngularFactor(btVector3(0, 0, 0));
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->clearForces();
  s->frozen = true;
}

void PhysicsWorld::release(BodyId h) {
  Slot* s = impl_->find(h);
  if (!s) return;
  btRigidBody* b = s->body.get();
  b->setLinearFactor(btVector3(1, 1, 1));
  b->setAngularFactor(btVector3(1, 1, 1));
  if (s->dynamic()) b->activate(true);
  s->frozen = false;
  if (s->hasPendingVelocity) b->setLinearVelocity(s->pendingVelocity);
  if (!s->pendingForce.isZero()) b->applyCentralForce(s->pendingForce);
  s->pendingForce.setZero();
  s->hasPendingVelocity = false;
}

bool PhysicsWorld::frozen(BodyId h) const {
  const Slot* s = impl_->find(h);
  return s && s->frozen;
}

// ---------------------------------------------------------------- layers and mass

void PhysicsWorld::setEnabled(BodyId h, bool on) {
  Impl& w = *impl_;
  Slot* s = w.find(h);
  if (!s || s->enabled == on) return;
  const std::uint32_t index = h.index;
  s->enabled = on;
  if (on) {
    w.addToWorld(index);
    if (s->dynamic()) s->body->activate(true);
  } else {
    w.removeFromWorld(index);
  }
}

bool PhysicsWorld::enabled(BodyId h) const {
  const Slot* s = impl_->find(h);
  return s && s->enabled;
}

void PhysicsWorld::setLayer(BodyId h, int layer) {
  Impl& w = *impl_;
  Slot* s = w.find(h);
  if (!s) return;
  const int old = s->layer;
  s->layer = clampLayer(layer);
  const bool sameContacts = w.layerMasks[static_cast<std::size_t>(old)] == w.layerMasks[static_cast<std::size_t>(s->layer)];
  if (sameContacts || !s->enabled) {
    // Rays read the group from the proxy at query time; pairs stay right.
    if (btBroadphaseProxy* proxy = s->body->getBroadphaseHandle()) proxy->m_collisionFilterGroup = layerGroup(s->layer);
    if (btBroadphaseProxy* proxy = s->body->getBroadphaseHandle())
      proxy->m_collisionFilterMask = w.layerMasks[static_cast<std::size_t>(s->layer)];
    return;
  }
  // Other contacts: re-add so the broadphase builds the pairs it filtered out.
  const std::uint32_t index = h.index;
  w.removeFromWorld(index);
  w.addToWorld(index);
}

void PhysicsWorld::setLayerCollisionMask(int layer, std::uint32_t mask) {
  Impl& w = *impl_;
  w.layerMasks[static_cast<std::size_t>(clampLayer(layer))] = static_cast<int>(mask);
  for (std::uint32_t i = 0; i < w.slots.size(); ++i) {
    Slot& s = w.slots[i];
    if (s.alive && s.enabled && s.layer == clampLayer(layer)) {
      w.removeFromWorld(i);
      w.addToWorld(i);
    }
  }
}

int PhysicsWorld::layer(BodyId h) const {
  const Slot* s = impl_->find(h);
  return s ? s->layer : 0;
}

void PhysicsWorld::setMass(BodyId h, float m) {
  Impl& w = *impl_;
  Slot* s = w.find(h);
  if (!s) return;
  m = std::max(m, 0.0f);
  if (s->kinematic || m == s->mass) {
    s->mass = m;
    return;
  }
  const std::uint32_t index = h.index;
  // Static and dynamic bodies sit in different world lists and pair filters:
  // take the body out, change it, put it back.
  if (s->enabled) w.removeFromWorld(index);
  s->mass = m;
  w.applyMass(*s);
  if (s->enabled) w.addToWorld(index);
  if (s->dynamic()) s->body->activate(true);
}

float PhysicsWorld::mass(BodyId h) const {
  const Slot* s = impl_->find(h);
  return s ? s->mass : 0.0f;
}

// ---------------------------------------------------------------- step and queries

void PhysicsWorld::step() {
  // A body still frozen at the step loses what was given to it meanwhile.
  for (BodyId h : impl_->pending)
    if (Slot* s = impl_->find(h)) {
      s->pendingForce.setZero();
      s->hasPendingVelocity = false;
    }
  impl_->pending.clear();
  const auto t0 = std::chrono::steady_clock::now();
  impl_->world.stepSimulation(kStep, 0, kStep);
  bulletSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  impl_->collectTriggerEnters(triggerEnters_);
  impl_->collectActive(active_);
}

std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& dir, float length,
                                            std::uint32_t layerMask) const {
  const Vec3 d = dir.normalized();
  if (layerMask == 0 || !(length > 0.0f) || d == Vec3{}) return std::nullopt;
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + d * length);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = static_cast<int>(layerMask);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  return RayHit{impl_->handleOf(cb.m_collisionObject), cb.m_closestHitFraction * length,
                fromBt(cb.m_hitPointWorld), fromBt(cb.m_hitNormalWorld.normalized())};
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->live; }

}  // namespace engine
