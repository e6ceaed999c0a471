// PhysicsWorld: the force rule, freeze/release, trigger enters, disabled
// bodies, ray layer masks, stale handles, balls on boxes from every side.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/server/PhysicsWorld.h"

using namespace engine;

namespace {
constexpr float kG = -9.81f;

BodyDef ball(Vec3 at, float mass = 1.0f, float radius = 0.5f) {
  BodyDef d;
  d.radius = radius;
  d.mass = mass;
  d.position = at;
  return d;
}

BodyDef box(Vec3 at, Vec3 half, bool trigger = false, int layer = 0) {
  BodyDef d;
  d.shape = BodyDef::Shape::Box;
  d.halfExtents = half;
  d.position = at;
  d.trigger = trigger;
  d.layer = layer;
  return d;
}

// Relative float precision (a few ulps of the larger magnitude).
void expectFloatNear(float a, float b) { EXPECT_NEAR(a, b, 4e-6f * std::max({1.0f, std::fabs(a), std::fabs(b)})); }

int countEnters(const PhysicsWorld& w, BodyId trigger, BodyId body) {
  int n = 0;
  for (auto [t, b] : w.triggerEnters()) n += (t == trigger && b == body);
  return n;
}
}  // namespace

TEST(PhysicsWorld, ForceChangesVelocityByFTimesStepOverMassPlusGravity) {
  for (float mass : {0.25f, 1.0f, 3.0f, 50.0f})
    for (Vec3 f : {Vec3{10, 0, 0}, Vec3{0, 25, 0}, Vec3{-3, 7, 2.5f}, Vec3{0, 0, 0}}) {
      PhysicsWorld w;
      BodyId b = w.create(ball({0, 100, 0}, mass));
      w.setVelocity(b, {1, 2, 3});
      w.applyForce(b, f);
      w.step();
      Vec3 v = w.velocity(b);
      expectFloatNear(v.x, 1 + f.x * PhysicsWorld::kStep / mass);
      expectFloatNear(v.y, 2 + f.y * PhysicsWorld::kStep / mass + kG * PhysicsWorld::kStep);
      expectFloatNear(v.z, 3 + f.z * PhysicsWorld::kStep / mass);
      // The force is gone after the step: only gravity acts on the next one.
      w.step();
      expectFloatNear(w.velocity(b).x, v.x);
      expectFloatNear(w.velocity(b).y, v.y + kG * PhysicsWorld::kStep);
    }
}

TEST(PhysicsWorld, SetVelocityMovesAndWakesTheBody) {
  PhysicsWorld w({0, 0, 0});
  BodyId b = w.create(ball({0, 0, 0}));
  w.setVelocity(b, {3, 0, -1});
  w.step();
  EXPECT_EQ(w.velocity(b), (Vec3{3, 0, -1}));
  expectFloatNear(w.position(b).x, 3 * PhysicsWorld::kStep);
  expectFloatNear(w.position(b).z, -1 * PhysicsWorld::kStep);
  // Left alone it falls asleep (Bullet's sleeping is kept) ...
  w.setVelocity(b, {0, 0, 0});
  for (int i = 0; i < 200; ++i) w.step();
  EXPECT_TRUE(w.activeDynamic().empty());
  // ... and a force or a velocity wakes it again.
  w.applyForce(b, {0, 50, 0});
  w.step();
  EXPECT_GT(w.velocity(b).y, 0.0f);
  ASSERT_EQ(w.activeDynamic().size(), 1u);
  EXPECT_EQ(w.activeDynamic()[0].body, b);
}

TEST(PhysicsWorld, FreezeHoldsExactlyUntilRelease) {
  PhysicsWorld w;
  w.create(box({0, -0.5f, 0}, {10, 0.5f, 10}));
  BodyDef d = ball({0.3f, 5, -0.7f});
  d.rotation = Quat::euler({20, 35, -50});
  BodyId b = w.create(d);
  w.setVelocity(b, {1, 2, 0});
  for (int i = 0; i < 5; ++i) w.step();
  w.freeze(b);
  EXPECT_TRUE(w.frozen(b));
  const Vec3 p = w.position(b);
  const Quat q = w.rotation(b);
  BodyId hitter = w.create(ball(p + Vec3{0.1f, 3, 0}));  // falls onto the frozen ball
  for (int i = 0; i < 300; ++i) {
    w.applyForce(b, {100, 100, 100});
    w.setVelocity(b, {5, 5, 5});
    w.step();
    ASSERT_EQ(w.position(b), p) << "step " << i;
    ASSERT_EQ(w.rotation(b), q) << "step " << i;
    ASSERT_EQ(w.velocity(b), (Vec3{}));
    ASSERT_EQ(w.angularVelocity(b), (Vec3{}));
  }
  EXPECT_GT(w.position(hitter).x - p.x, 0.5f);  // it bounced off the frozen ball
  w.release(b);
  EXPECT_FALSE(w.frozen(b));
  for (int i = 0; i < 10; ++i) w.step();
  EXPECT_LT(w.position(b).y, p.y - 0.1f);
  w.setVelocity(b, {4, 0, 0});
  w.step();
  EXPECT_GT(w.position(b).x, p.x);
}

TEST(PhysicsWorld, TriggerReportsEachEntryOnce) {
  PhysicsWorld w;
  w.create(box({0, -0.5f, 0}, {10, 0.5f, 10}));
  BodyId zone = w.create(box({0, 1, 0}, {2, 1, 2}, true));
  BodyId b = w.create(ball({0, 4, 0}, 1.0f, 0.25f));
  // A second trigger overlapping the zone: trigger vs trigger is never reported.
  BodyDef other = box({0, 1, 0}, {0.5f, 0.5f, 0.5f}, true);
  other.mass = 1.0f;
  BodyId dynamicTrigger = w.create(other);
  w.freeze(dynamicTrigger);

  auto run = [&](int steps) {
    int enters = 0;
    for (int i = 0; i < steps; ++i) {
      w.step();
      enters += countEnters(w, zone, b);
      for (auto [t, e] : w.triggerEnters()) {
        EXPECT_NE(t, e);
        EXPECT_FALSE(t == zone && e == dynamicTrigger);
        EXPECT_FALSE(t == dynamicTrigger && e == zone);
      }
    }
    return enters;
  };
  // Falls in, lands on the ground inside the zone, rests there (and sleeps).
  EXPECT_EQ(run(300), 1);
  EXPECT_NEAR(w.position(b).y, 0.25f, 0.02f);
  // Out and back in: reported again, once.
  w.setTransform(b, {5, 0.25f, 0}, {});
  EXPECT_EQ(run(20), 0);
  w.setTransform(b, {0, 4, 0}, {});
  EXPECT_EQ(run(300), 1);
}

TEST(PhysicsWorld, DisabledBodyTakesPartInNothing) {
  PhysicsWorld w({0, 0, 0});
  BodyId zone = w.create(box({0, 0, 0}, {1, 1, 1}, true));
  BodyId b = w.create(ball({5, 0, 0}));
  w.setEnabled(b, false);
  EXPECT_FALSE(w.enabled(b));
  w.setTransform(b, {0, 0, 0}, {});
  for (int i = 0; i < 5; ++i) {
    w.step();
    EXPECT_TRUE(w.triggerEnters().empty());
  }
  // The ray passes the zone (masked out) and the disabled ball.
  EXPECT_FALSE(w.raycast({0, 5, 0}, {0, -1, 0}, 10, ~(1u << 0) | 0u).has_value());
  w.setLayer(zone, 3);
  EXPECT_FALSE(w.raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 0).has_value());
  w.setEnabled(b, true);
  auto hit = w.raycast({0, 5, 0}, {0, -1, 0}, 10, 1u << 0);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, b);
  int enters = 0;
  for (int i = 0; i < 3; ++i) {
    w.step();
    enters += countEnters(w, zone, b);
  }
  EXPECT_EQ(enters, 1);
}

TEST(PhysicsWorld, RaycastHonoursLayersLengthAndOrder) {
  PhysicsWorld w;
  BodyId a = w.create(box({2, 0, 0}, {0.5f, 0.5f, 0.5f}, false, 1));
  BodyId b = w.create(box({4, 0, 0}, {0.5f, 0.5f, 0.5f}, false, 2));
  BodyId zone = w.create(box({6, 0, 0}, {0.5f, 0.5f, 0.5f}, true, 3));
  BodyDef s = ball({8, 0, 0});
  s.layer = 31;
  BodyId c = w.create(s);

  auto hit = w.raycast({0, 0, 0}, {2, 0, 0}, 20, PhysicsWorld::kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, a);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hit->point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);

  hit = w.raycast({0, 0, 0}, {1, 0, 0}, 20, 1u << 2 | 1u << 3);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, b);
  hit = w.raycast({0, 0, 0}, {1, 0, 0}, 20, 1u << 3);  // a trigger is hit too
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, zone);
  hit = w.raycast({0, 0, 0}, {1, 0, 0}, 20, 1u << 31);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, c);
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
  // From the far side the nearest is the ball.
  hit = w.raycast({10, 0, 0}, {-1, 0, 0}, 20, PhysicsWorld::kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, c);

  EXPECT_FALSE(w.raycast({0, 0, 0}, {1, 0, 0}, 3.4f, 1u << 2));  // box b starts at 3.5
  EXPECT_TRUE(w.raycast({0, 0, 0}, {1, 0, 0}, 3.6f, 1u << 2));
  EXPECT_FALSE(w.raycast({0, 0, 0}, {1, 0, 0}, 20, 1u << 5));
  EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 1, 0}, 20, PhysicsWorld::kAllLayers));

  // A moved static box is found at its new place before any step.
  w.setTransform(a, {0, 3, 0}, {});
  hit = w.raycast({0, 0, 0}, {0, 1, 0}, 20, 1u << 1);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
}

TEST(PhysicsWorld, StaleHandleIsDetected) {
  PhysicsWorld w;
  EXPECT_FALSE(w.valid(PhysicsWorld::kNoBody));
  BodyId a = w.create(ball({0, 0, 0}));
  BodyId keep = w.create(ball({3, 0, 0}));
  EXPECT_NE(a, PhysicsWorld::kNoBody);
  EXPECT_TRUE(w.valid(a));
  EXPECT_EQ(w.bodyCount(), 2u);
  w.destroy(a);
  EXPECT_FALSE(w.valid(a));
  EXPECT_EQ(w.bodyCount(), 1u);
  BodyId b = w.create(ball({7, 7, 7}));  // reuses the slot
  EXPECT_EQ(a.index, b.index);
  EXPECT_NE(a, b);
  EXPECT_FALSE(w.valid(a));
  // Calls through the stale handle are ignored and never reach the new body.
  w.setTransform(a, {1, 1, 1}, {});
  w.setVelocity(a, {9, 9, 9});
  w.destroy(a);
  EXPECT_TRUE(w.valid(b));
  EXPECT_EQ(w.position(b), (Vec3{7, 7, 7}));
  EXPECT_EQ(w.velocity(b), (Vec3{}));
  EXPECT_EQ(w.position(a), (Vec3{}));
  EXPECT_EQ(w.bodyCount(), 2u);
  EXPECT_TRUE(w.valid(keep));
}

TEST(PhysicsWorld, BallRollsOnStaticGround) {
  PhysicsWorld w;
  w.create(box({0, -0.5f, 0}, {50, 0.5f, 50}));
  BodyId b = w.create(ball({0, 1, 0}));
  w.setVelocity(b, {3, 0, 0});
  int synced = 0;
  for (int i = 0; i < 100; ++i) {
    w.step();
    w.forEachActiveDynamic([&](BodyId h, const Vec3& p, const Quat&) {
      EXPECT_EQ(h, b);
      EXPECT_EQ(p, w.position(b));
      ++synced;
    });
  }
  EXPECT_EQ(synced, 100);
  EXPECT_NEAR(w.position(b).y, 0.5f, 0.02f);  // resting on the ground, not through it
  EXPECT_GT(w.position(b).x, 3.0f);
  // Rolling about -z (friction turned the slide into a roll).
  EXPECT_LT(w.angularVelocity(b).z, -1.0f);
}

// Spheres meet boxes through the exact sphere-box test rather than the
// general convex one: on top, on a slope, against a wall and from inside,
// a ball keeps to the box's surface at its radius.
TEST(PhysicsWorld, BallKeepsToABoxsSurfaceFromEverySide) {
  struct Case {
    const char* what;
    float radius;
    Vec3 start, velocity;
    Quat tilt;
  };
  const Case cases[] = {
      {"a large ball dropped on top", 10.0f, {0, 15, 0}, {0, 0, 0}, Quat{}},
      {"a ball rolling down a 12.5 degree slope", 0.5f, {0, 1.2f, 0}, {0, 0, 0}, Quat::angleAxis(12.5f, {0, 0, 1})},
      {"a ball started with its centre inside", 0.5f, {0, -0.2f, 0}, {0, 0, 0}, Quat{}},
      {"a ball thrown along the top toward an edge", 0.5f, {0, 0.5f, 0}, {0, 0, 20}, Quat{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld w;
    BodyDef slab = box({0, -0.5f, 0}, {40, 0.5f, 40});
    slab.rotation = c.tilt;
    w.create(slab);
    BodyId b = w.create(ball(c.start, 1.0f, c.radius));
    w.setVelocity(b, c.velocity);
    const Vec3 up = c.tilt.rotate({0, 1, 0});
    float lowest = 1e9f;
    for (int i = 0; i < 90; ++i) {
      w.step();
      if (i >= 30) lowest = std::min(lowest, w.position(b).dot(up));
    }
    // Out of the box within half a second, then never sinking into it.
    EXPECT_GT(lowest, c.radius - 0.02f);
    EXPECT_NEAR(w.position(b).dot(up), c.radius, 0.02f);
    EXPECT_LT(std::fabs(w.position(b).z), 39.0f);
  }
}

TEST(PhysicsWorld, KinematicBodyPushesAndMassMakesStaticDynamic) {
  PhysicsWorld w({0, 0, 0});
  BodyDef paddle = box({-2, 0, 0}, {0.5f, 0.5f, 0.5f});
  paddle.kinematic = true;
  BodyId k = w.create(paddle);
  BodyId b = w.create(ball({0, 0, 0}));
  for (int i = 0; i < 50; ++i) {
    w.setTransform(k, {-2 + 0.05f * static_cast<float>(i + 1), 0, 0}, {});
    w.step();
  }
  EXPECT_EQ(w.position(k), (Vec3{-2 + 0.05f * 50.0f, 0, 0}));
  EXPECT_GT(w.position(b).x, 0.9f);

  PhysicsWorld g;
  BodyId s = g.create(box({0, 5, 0}, {0.5f, 0.5f, 0.5f}));
  g.step();
  EXPECT_EQ(g.position(s).y, 5.0f);
  g.setMass(s, 2.0f);
  g.step();
  EXPECT_LT(g.velocity(s).y, 0.0f);
  g.setMass(s, 0.0f);
  g.step();
  EXPECT_EQ(g.velocity(s), (Vec3{}));
}
