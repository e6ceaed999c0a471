// Tunnelling: on every map, each ball template at its step-10 launch speed is
// fired square at the thinnest wall, gate and trigger volume of the shipped
// scene, rebuilt alone in a world of its own: a wall or gate always stops it,
// a trigger always sees it. This is what the sweep threshold is chosen by.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/SceneIndex.h"
#include "engine/audio/server/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/server/PhysicsWorld.h"
#include "engine/store/PrefStore.h"
#include "game/GameClasses.h"
#include "game/actors/Gate.h"
#include "game/maps/MapTable.h"

using namespace engine;
using namespace game;

namespace {

struct Ball {
  float radius, mass, speed;
};

struct Target {
  const char* kind = "";
  std::string name;
  Vec3 centre, halfExtents, normal;  // normal: the box's thinnest axis in the world
  Quat rotation;
  float halfThickness = 1e30f;
  bool trigger = false;
};

// The launch vector after the ten steps: a kept column holds the step before.
std::optional<Vec3> stepTenLaunch(int map) {
  const MapSetup* setup = MapTable::find(map);
  if (!setup || setup->launch == Launch::None) return std::nullopt;
  Vec3 v{setup->x, setup->y, setup->z};
  for (int step = 1; step <= RampTable::kSteps; ++step) {
    const RampStep* s = MapTable::rampStep(map, step);
    if (!RampTable::kept(s->x)) v.x = s->x;
    if (!RampTable::kept(s->y)) v.y = s->y;
    if (!RampTable::kept(s->z)) v.z = s->z;
  }
  return v;
}

std::vector<Ball> ballsOf(Scene& scene, int map, const Vec3& launch) {
  std::vector<Ball> balls;
  for (int n = 1; n <= 5; ++n) {
    GameObject* t = scene.findWithTag("Enemy" + std::to_string(n) + "Orig");
    if (!t) continue;
    auto* body = t->getComponent<RigidBody>();
    auto* sphere = t->getComponent<SphereCollider>();
    if (!body || !sphere) continue;
    const bool force = MapTable::find(map)->launch == Launch::Force;
    // A force acts for one step: velocity += F * step / mass.
    const float speed = force ? launch.length() * PhysicsWorld::kStep / body->mass : launch.length();
    const Vec3 k = t->transform().lossyScale();
    const float radius = sphere->radiusValue * std::max({std::fabs(k.x), std::fabs(k.y), std::fabs(k.z)});
    balls.push_back({radius, body->mass, speed});
  }
  return balls;
}

// The thinnest box of each kind. A ball fired square at the centre of a face
// meets it along the face's normal, however small the face.
std::vector<Target> thinnestOf(Scene& scene) {
  std::array<Target, 3> best;
  best[0].kind = "wall", best[1].kind = "gate", best[2].kind = "trigger";
  for (const auto& o : scene.objects()) {
    auto* box = o->getComponent<BoxCollider>();
    if (!box || o->getComponent<RigidBody>()) continue;
    const Vec3 k = o->transform().lossyScale();
    const Vec3 h{std::fabs(box->size.x * k.x) * 0.5f, std::fabs(box->size.y * k.y) * 0.5f,
                 std::fabs(box->size.z * k.z) * 0.5f};  // as the collider builds its body
    std::array<float, 3> e{h.x, h.y, h.z};
    const int thin = static_cast<int>(std::min_element(e.begin(), e.end()) - e.begin());
    Target& slot = box->isTrigger ? best[2] : (o->getComponent<Gate>() ? best[1] : best[0]);
    if (e[static_cast<std::size_t>(thin)] >= slot.halfThickness) continue;
    const Vec3 axis = thin == 0 ? Vec3{1, 0, 0} : (thin == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1});
    const Transform& t = o->transform();
    slot.name = o->name();
    slot.centre = t.position();
    slot.halfExtents = h;
    slot.normal = t.rotation().rotate(axis);
    slot.rotation = t.rotation();
    slot.halfThickness = e[static_cast<std::size_t>(thin)];
    slot.trigger = box->isTrigger;
  }
  std::vector<Target> found;
  for (const Target& t : best)
    if (t.halfThickness < 1e29f) found.push_back(t);
  return found;
}

struct Shot {
  bool passed = false, seen = false;
};

// The box alone, no gravity, the ball fired square at its centre from two
// steps' travel away and `phase` of a step more (where the steps fall decides
// whether a discrete step lands past the box); 60 steps.
Shot fire(const Target& target, const Ball& ball, float phase) {
  PhysicsWorld world(Vec3{0, 0, 0});
  BodyDef box;
  box.shape = BodyDef::Shape::Box;
  box.halfExtents = target.halfExtents;
  box.position = target.centre;
  box.rotation = target.rotation;
  box.trigger = target.trigger;
  const BodyId wall = world.create(box);
  BodyDef sphere;
  sphere.radius = ball.radius;
  sphere.mass = ball.mass;
  const float start = target.halfThickness + ball.radius + (2.0f + phase) * ball.speed * PhysicsWorld::kStep;
  sphere.position = target.centre - target.normal * start;
  const BodyId b = world.create(sphere);
  world.setVelocity(b, target.normal * ball.speed);
  Shot shot;
  for (int i = 0; i < 60; ++i) {
    world.step();
    for (const auto& [trigger, other] : world.triggerEnters()) shot.seen |= trigger == wall && other == b;
    // Past the far face: through it.
    if ((world.position(b) - target.centre).dot(target.normal) > target.halfThickness) shot.passed = true;
  }
  return shot;
}

class Tunnelling : public ::testing::TestWithParam<int> {};

TEST_P(Tunnelling, NoBallPassesTheThinnestWallGateOrTrigger) {
  const int map = GetParam();
  EngineConfig config;
  config.contentDir = std::string(ZORVIKA_SOURCE_DIR) + "/content";
  config.virtualClock = true;
  std::string error;
  ASSERT_TRUE(app::SceneIndex::read(config.contentDir, config.scenes, error)) << error;
  Engine engine(std::move(config), PrefStore::inMemory());
  engine.setAudio(AudioDevice::open(true, std::cerr));
  registerClasses(engine.registry());
  ASSERT_TRUE(engine.loadSceneNow(MapTable::at(map).scene, error)) << error;
  const std::optional<Vec3> launch = stepTenLaunch(map);
  ASSERT_TRUE(launch);
  const std::vector<Ball> balls = ballsOf(engine.scene(), map, *launch);
  ASSERT_FALSE(balls.empty());
  const std::vector<Target> targets = thinnestOf(engine.scene());
  ASSERT_FALSE(targets.empty());
  for (const Target& t : targets)
    for (const Ball& b : balls)
      for (float phase = 0.0f; phase < 1.0f; phase += 0.125f) {
      const Shot shot = fire(t, b, phase);
      const std::string what = std::string(t.kind) + " " + t.name + " (" + std::to_string(2 * t.halfThickness) +
                               " thick), ball of radius " + std::to_string(b.radius) + " at " +
                               std::to_string(b.speed) + " units/s, phase " + std::to_string(phase);
      if (t.trigger) {
        EXPECT_TRUE(shot.seen) << what << ": the trigger never saw it";
      } else {
        EXPECT_FALSE(shot.passed) << what << ": went through";
      }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMap, Tunnelling, ::testing::Range(1, MapTable::kMaps + 1),
                         [](const auto& info) { return std::string(MapTable::at(info.param).name); });

}  // namespace
