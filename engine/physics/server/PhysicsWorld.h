// PhysicsWorld: a thin server over Bullet (single precision) that knows nothing
// of scenes or objects. Bodies are spheres or boxes addressed by BodyId handles
// (slot index + generation), so a handle kept after destroy() is detected by
// valid() and ignored by every other call instead of being dereferenced.
//
// Time is fixed: step() advances exactly kStep. Bodies are dynamic (mass > 0),
// static (mass 0) or kinematic (moved by setTransform, pushes dynamic bodies).
// Triggers take no contact response and report enters. As in Bullet's default
// filtering, two static-or-kinematic bodies never meet, so a static trigger
// sees dynamic bodies only (a dynamic trigger sees every non-trigger). Layers (0..31) are the
// broadphase group bits 1 << layer; every layer collides with every other, and
// raycast() filters on them. Bullet's sleeping is kept: a sleeping body is
// woken by setTransform, setVelocity, applyForce and release.
//
// No Bullet header is included here: the Bullet objects live in Impl.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/physics/server/BodyId.h"
#include "engine/math/Vec3.h"

namespace engine {

struct RayHit {
  BodyId body;
  float distance;  // along the normalised direction, in [0, length]
  Vec3 point;
  Vec3 normal;  // unit surface normal at the hit
};

struct BodyDef {
  enum class Shape { Sphere, Box } shape = Shape::Sphere;
  float radius = 0.5f;                   // sphere
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};    // box
  float mass = 0.0f;                     // 0 = static (or kinematic)
  bool kinematic = false;                // moved by setTransform, pushes dynamic bodies; mass ignored
  bool trigger = false;                  // no contact response; reports enters
  int layer = 0;                         // 0..31 (clamped)
  Vec3 position;
  Quat rotation;
  float friction = 0.5f, restitution = 0.1f, linearDamping = 0.0f, angularDamping = 0.05f;
};

// The transform of one dynamic body that was awake in the last step.
struct BodyState {
  BodyId body;
  Vec3 position;
  Quat rotation;
};

class PhysicsWorld {
 public:
  static constexpr float kStep = 0.02f;
  // Returned by create() only when the world is full; valid(kNoBody) is false.
  static constexpr BodyId kNoBody{};
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;

  explicit PhysicsWorld(Vec3 gravity = {0, -9.81f, 0});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // BodyId::index stays below the number of bodies ever alive at once, so side
  // tables (e.g. body -> scene object) can be plain vectors indexed by it.
  // Slots are reused after destroy(); compare the whole handle to detect that.
  BodyId create(const BodyDef&);
  void destroy(BodyId);
  bool valid(BodyId) const;

  // Teleport (dynamic: velocity kept, body woken) or move (static/kinematic;
  // a kinematic body gets the velocity of the move in the next step).
  void setTransform(BodyId, const Vec3&, const Quat&);
  Vec3 position(BodyId) const;
  Quat rotation(BodyId) const;

  // Continuous force over the next step: velocity += F*kStep/m (plus gravity);
  // cleared after the step. Dynamic, unfrozen bodies only.
  void applyForce(BodyId, const Vec3& force);
  void setVelocity(BodyId, const Vec3&);  // dynamic, unfrozen bodies only
  Vec3 velocity(BodyId) const;
  Vec3 angularVelocity(BodyId) const;  // radians per second

  // All six axes locked: stays exactly where it is, zero linear and angular
  // velocity, forces and gravity ignored, until release().
  void freeze(BodyId);
  void release(BodyId);  // all axes freed, body woken
  bool frozen(BodyId) const;

  // A disabled body takes part in nothing (no contacts, triggers, rays) and is
  // not simulated; it keeps its transform and velocity for when it is enabled.
  void setEnabled(BodyId, bool);
  bool enabled(BodyId) const;

  void setLayer(BodyId, int layer);
  int layer(BodyId) const;

  // mass > 0 makes a static body dynamic, 0 makes a dynamic body static.
  // Ignored for kinematic bodies.
  // Which layers bodies on `layer` collide with (bit n = layer n; default all).
  // Rays are not affected. A layer with mask 0 touches nothing.
  void setLayerCollisionMask(int layer, std::uint32_t mask);

  void setMass(BodyId, float);
  float mass(BodyId) const;

  // Exactly one fixed step of kStep.
  void step();
  // Wall seconds spent inside Bullet's own step so far (benchmarks weigh the
  // engine's share of a frame against it).
  double bulletSeconds() const { return bulletSeconds_; }

  // Trigger enters found in the last step(): (trigger body, entering body),
  // once per entry. Only real overlap counts. Trigger vs trigger is not
  // reported. Bullet sees an overlap in the collision pass at the start of a
  // step, so an entry is reported about one step after it happens. A handle
  // here may have been destroyed since the step: check valid().
  const std::vector<std::pair<BodyId, BodyId>>& triggerEnters() const {
    return triggerEnters_;
  }

  // Nearest hit along origin + t*dir (dir normalised inside), t in [0, length],
  // only bodies whose layer bit is in layerMask. Triggers are hit too.
  std::optional<RayHit> raycast(const Vec3& origin, const Vec3& dir, float length,
                                std::uint32_t layerMask = kAllLayers) const;

  std::size_t bodyCount() const;

  // The dynamic bodies awake in the last step (the only ones that can have
  // moved), with their transforms, for syncing the scene after step().
  const std::vector<BodyState>& activeDynamic() const { return active_; }
  template <class F>
  void forEachActiveDynamic(F f) const {
    for (const BodyState& s : active_) f(s.body, s.position, s.rotation);
  }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<std::pair<BodyId, BodyId>> triggerEnters_;
  std::vector<BodyState> active_;
  double bulletSeconds_ = 0.0;
};

}  // namespace engine
