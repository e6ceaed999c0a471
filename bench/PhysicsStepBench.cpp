// PhysicsStepBench: the cost of one physics step through the engine (scene
// objects, colliders, transform sync) against bare Bullet on the same scene: 200 spheres (radius 0.5, mass 1) rolling on a
// walled static ground tilted by a few degrees, with the same solver settings.
// One iteration builds the scene and times kSteps steps, each followed by the
// read-back of all sphere transforms into a scene array (the scene sync).
// After the run the best per-step times are compared; the program fails when
// the engine's overhead is 25% of bare Bullet or more.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/server/PhysicsWorld.h"
#include "engine/store/PrefStore.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Scene.h"
#include "bench/support/Figures.h"

namespace {

using engine::BodyDef;
using engine::PhysicsWorld;
using engine::Quat;
using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kSpheres = 200;
constexpr int kSteps = 250;  // 5 s of play per iteration
constexpr float kRadius = 0.5f;
constexpr float kHalf = 12.0f;  // ground half size

struct Box {
  Vec3 position;
  Vec3 half;
};
struct Sphere {
  Vec3 position;
  Vec3 velocity;
};
struct Pose {
  Vec3 position;
  Quat rotation;
};

// The scene, described once and built by both sides in the same order.
struct Scene {
  Quat tilt = Quat::euler({2.0f, 0.0f, 1.0f});
  std::vector<Box> statics;  // in ground space, rotated by tilt
  std::vector<Sphere> spheres;

  Scene() {
    statics.push_back({{0, -0.5f, 0}, {kHalf, 0.5f, kHalf}});
    statics.push_back({{kHalf + 0.5f, 1.0f, 0}, {0.5f, 1.0f, kHalf + 1.0f}});
    statics.push_back({{-kHalf - 0.5f, 1.0f, 0}, {0.5f, 1.0f, kHalf + 1.0f}});
    statics.push_back({{0, 1.0f, kHalf + 0.5f}, {kHalf, 1.0f, 0.5f}});
    statics.push_back({{0, 1.0f, -kHalf - 0.5f}, {kHalf, 1.0f, 0.5f}});
    std::uint32_t seed = 12345;
    auto random = [&seed] {  // in [-1, 1)
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    };
    for (int i = 0; i < kSpheres; ++i) {
      float x = -10.45f + 1.1f * static_cast<float>(i % 20);
      float z = -5.0f + 1.1f * static_cast<float>(i / 20);
      spheres.push_back({tilt.rotate({x, kRadius + 0.005f, z}), {2.0f * random(), 0, 2.0f * random()}});
    }
    for (Box& b : statics) b.position = tilt.rotate(b.position);
  }
};

const Scene& scene() {
  static const Scene s;
  return s;
}

struct Best {
  double engine = std::numeric_limits<double>::infinity();
  double bullet = std::numeric_limits<double>::infinity();
  Vec3 engineLast, bulletLast;  // where sphere 0 ended, to check both ran the same
  std::size_t awake = 0;         // spheres still awake after the last engine step
} best;

// ---- A: through the engine: scene objects with colliders and rigid bodies ----

// Every step pushes moved objects to their bodies, steps the world and pulls
// the bodies back into the objects' transforms, as a frame does.
struct EngineRun {
  engine::Engine eng{engine::EngineConfig{}, engine::PrefStore::inMemory()};
  engine::Scene world{eng, 0};
  std::vector<engine::GameObject*> balls;

  EngineRun() {
    const Scene& s = scene();
    for (const Box& b : s.statics) {
      engine::GameObject& o = world.createObject("Wall");
      o.transform().setPosition(b.position);
      o.transform().setRotation(s.tilt);
      auto box = std::make_unique<engine::BoxCollider>();
      box->size = b.half * 2.0f;
      o.addComponent(std::move(box));
    }
    for (std::size_t i = 0; i < s.spheres.size(); ++i) {
      engine::GameObject& o = world.createObject("Ball");
      o.transform().setPosition(s.spheres[i].position);
      o.addComponent(std::make_unique<engine::RigidBody>());
      auto sphere = std::make_unique<engine::SphereCollider>();
      sphere->radiusValue = kRadius;
      o.addComponent(std::move(sphere));
      balls.push_back(&o);
    }
    world.createPending();
    for (std::size_t i = 0; i < balls.size(); ++i)
      balls[i]->getComponent<engine::RigidBody>()->setVelocity(s.spheres[i].velocity);
  }

  void stepAndSync() { world.physics().step(); }
  Vec3 first() const { return balls[0]->transform().position(); }
  std::size_t awake() const { return world.physics().world().activeDynamic().size(); }
};

void BM_EngineStep(benchmark::State& state) {
  for (auto _ : state) {
    EngineRun run;
    const auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) run.stepAndSync();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(run.balls.data());
    state.SetIterationTime(seconds);
    best.engine = std::min(best.engine, seconds / kSteps);
    best.engineLast = run.first();
    best.awake = run.awake();
  }
  state.counters["us_per_step"] = best.engine * 1e6;
}
BENCHMARK(BM_EngineStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

// ---- B: bare Bullet -------------------------------------------------------------

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }

struct BulletRun {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> spheres;
  std::vector<Pose> poses;

  btRigidBody* add(btCollisionShape* shape, float mass, const btTransform& t) {
    shapes.emplace_back(shape);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = t;
    info.m_friction = 0.5f;
    info.m_restitution = 0.1f;
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.05f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  BulletRun() {
    const Scene& s = scene();
    world.setGravity(btVector3(0, -9.81f, 0));
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = 5;
    info.m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    world.setForceUpdateAllAabbs(false);
    const btQuaternion tilt(s.tilt.x, s.tilt.y, s.tilt.z, s.tilt.w);
    for (const Box& b : s.statics) add(new btBoxShape(bt(b.half)), 0.0f, btTransform(tilt, bt(b.position)));
    for (const Sphere& sp : s.spheres) {
      btRigidBody* body = add(new btSphereShape(kRadius), 1.0f, btTransform(btQuaternion::getIdentity(), bt(sp.position)));
      body->setLinearVelocity(bt(sp.velocity));
      // The engine sweeps fast spheres; so must the baseline.
      body->setCcdMotionThreshold(kRadius * 0.5f);
      body->setCcdSweptSphereRadius(kRadius * 0.9f);
      spheres.push_back(body);
    }
    poses.resize(spheres.size());
  }

  ~BulletRun() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  void stepAndSync() {
    world.stepSimulation(PhysicsWorld::kStep, 0, PhysicsWorld::kStep);
    for (std::size_t i = 0; i < spheres.size(); ++i) {
      const btTransform& t = spheres[i]->getWorldTransform();
      const btQuaternion q = t.getRotation();
      poses[i] = {{t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()}, {q.w(), q.x(), q.y(), q.z()}};
    }
  }
};

void BM_BulletStep(benchmark::State& state) {
  for (auto _ : state) {
    BulletRun run;
    const auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) run.stepAndSync();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(run.poses.data());
    state.SetIterationTime(seconds);
    best.bullet = std::min(best.bullet, seconds / kSteps);
    const btVector3& p = run.spheres[0]->getWorldTransform().getOrigin();
    best.bulletLast = {p.x(), p.y(), p.z()};
  }
  state.counters["us_per_step"] = best.bullet * 1e6;
}
BENCHMARK(BM_BulletStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!std::isfinite(best.engine) || !std::isfinite(best.bullet)) return 0;  // filtered run
  const double overhead = best.engine / best.bullet - 1.0;
  const Vec3 d = best.engineLast - best.bulletLast;
  std::printf("best per step: engine %.1f us, bare Bullet %.1f us, engine overhead %+.1f%% (limit 25%%)\n",
              best.engine * 1e6, best.bullet * 1e6, overhead * 100.0);
  bench::figure("physics step, 200 spheres, through the engine", best.engine / best.bullet, "x bare Bullet", "<=", 1.25);
  std::printf("sphere 0 ended %.6f m apart in the two runs; %zu of %d spheres awake at the end\n",
              static_cast<double>(d.length()), best.awake, kSpheres);
  return overhead < 0.25 ? 0 : 1;
}
