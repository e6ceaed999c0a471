// Physics through scene objects: rigid bodies follow the force rule, triggers
// reach the components of both objects once per entry, rays see only the
// layers asked for, and camera rays pass through the pixel they start from
// (a shake of the drawn view moves none).
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

class EnterCounter : public ComponentOf<EnterCounter> {
 public:
  static void describe(ClassBuilder<EnterCounter>&) {}
  int enters = 0;
  std::string lastOther;
  void onTriggerEnter(GameObject& other) override {
    ++enters;
    lastOther = other.name();
  }
};

// Switches its own object's sphere off at the first trigger it enters, as a hit ball does.
class OffOnEnter : public ComponentOf<OffOnEnter> {
 public:
  static void describe(ClassBuilder<OffOnEnter>&) {}
  void onTriggerEnter(GameObject&) override { gameObject().getComponent<SphereCollider>()->setEnabled(false); }
};

class PhysicsSceneTest : public EngineFixture {
 protected:
  PhysicsSceneTest() {
    declare<EnterCounter>("EnterCounter");
    declare<OffOnEnter>("OffOnEnter");
  }
  // Frames until either volume of the overlap test has been entered; -1 if none in two seconds.
  int framesUntilEntered() {
    for (int k = 1; k <= 100; ++k) {
      frames(1);
      if (obj("Pit").getComponent<EnterCounter>()->enters + obj("Net").getComponent<EnterCounter>()->enters > 0) return k;
    }
    return -1;
  }
};

TEST_F(PhysicsSceneTest, ForceAndVelocityRules) {
  load(R"({"objects": [
    {"name": "Light", "position": [0, 50, 0], "components": [{"type": "RigidBody", "mass": 0.5}, {"type": "SphereCollider"}]},
    {"name": "Heavy", "position": [10, 50, 0], "components": [{"type": "RigidBody", "mass": 4}, {"type": "SphereCollider"}]}]})");
  frames(1);  // clock 0: no step yet
  struct Case { const char* name; float mass; Vec3 force; };
  for (Case c : {Case{"Light", 0.5f, {0, -9.81f, -350}}, Case{"Heavy", 4.0f, {750, -9.81f, 3000}}}) {
    RigidBody& rb = *obj(c.name).getComponent<RigidBody>();
    rb.setVelocity({0, 0, 0});
    rb.addForce(c.force);
    frames(1);
    Vec3 v = rb.velocity();
    EXPECT_FLOAT_EQ(v.x, c.force.x * 0.02f / c.mass) << c.name;
    EXPECT_FLOAT_EQ(v.y, c.force.y * 0.02f / c.mass - 9.81f * 0.02f) << c.name;
    EXPECT_FLOAT_EQ(v.z, c.force.z * 0.02f / c.mass) << c.name;
  }
  RigidBody& rb = *obj("Light").getComponent<RigidBody>();
  rb.setVelocity({100, -100, 100.0f / 3.0f});
  EXPECT_EQ(rb.velocity(), (Vec3{100, -100, 100.0f / 3.0f}));
}

TEST_F(PhysicsSceneTest, FrozenBodyStaysUntilReleased) {
  load(R"({"objects": [{"name": "Ball", "position": [0, 10, 0], "components": [{"type": "RigidBody"}, {"type": "SphereCollider"}]}]})");
  frames(10);
  RigidBody& rb = *obj("Ball").getComponent<RigidBody>();
  rb.freezeAll();
  Vec3 at = obj("Ball").transform().position();
  rb.addForce({0, 500, 0});
  frames(30);
  EXPECT_EQ(obj("Ball").transform().position(), at);
  EXPECT_EQ(rb.velocity(), (Vec3{0, 0, 0}));
  EXPECT_TRUE(rb.frozen());
  rb.releaseAll();
  frames(5);
  EXPECT_LT(obj("Ball").transform().position().y, at.y);
  EXPECT_FALSE(rb.frozen());
}

TEST_F(PhysicsSceneTest, TriggerEnterReachesBothObjectsOncePerEntry) {
  load(R"({"objects": [
    {"name": "Gate", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true}, {"type": "EnterCounter"}]},
    {"name": "Ball", "position": [0, 5, 0], "components": [{"type": "RigidBody"}, {"type": "SphereCollider"}, {"type": "EnterCounter"}]}]})");
  frames(120);  // falls into the volume and on through it
  auto& gate = *obj("Gate").getComponent<EnterCounter>();
  auto& ball = *obj("Ball").getComponent<EnterCounter>();
  EXPECT_EQ(gate.enters, 1);
  EXPECT_EQ(gate.lastOther, "Ball");
  EXPECT_EQ(ball.enters, 1);
  EXPECT_EQ(ball.lastOther, "Gate");
  // Back inside: a second entry.
  obj("Ball").transform().setPosition({0, 1, 0});
  obj("Ball").getComponent<RigidBody>()->setVelocity({0, 0, 0});
  frames(3);
  EXPECT_EQ(gate.enters, 2);
  // A switched-off collider enters nothing.
  obj("Ball").getComponent<SphereCollider>()->setEnabled(false);
  obj("Ball").transform().setPosition({0, 5, 0});
  frames(2);
  obj("Ball").transform().setPosition({0, 0, 0});
  frames(3);
  EXPECT_EQ(gate.enters, 2);
}

// Two overlapping volumes entered in the same step: a ball that switches its
// collider off at the first contact reaches no second one; one that stays on reaches both.
TEST_F(PhysicsSceneTest, ColliderSwitchedOffByAContactTakesPartInNoLaterOneOfTheStep) {
  for (bool switchesOff : {true, false}) {
    SCOPED_TRACE(switchesOff ? "switched off" : "stays on");
    std::string ball = switchesOff ? R"(, {"type": "OffOnEnter"})" : "";
    load(R"({"objects": [
      {"name": "Pit", "components": [{"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true}, {"type": "EnterCounter"}]},
      {"name": "Net", "position": [0.5, 0, 0], "components": [{"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true}, {"type": "EnterCounter"}]},
      {"name": "Ball", "position": [0, 5, 0], "components": [{"type": "RigidBody"}, {"type": "SphereCollider"})" + ball + R"(]}]})");
    int both = framesUntilEntered();
    ASSERT_GT(both, 0);
    int pit = obj("Pit").getComponent<EnterCounter>()->enters;
    int net = obj("Net").getComponent<EnterCounter>()->enters;
    EXPECT_EQ(pit + net, switchesOff ? 1 : 2);
  }
}

TEST_F(PhysicsSceneTest, RayCastSeesOnlyMaskedLayers) {
  load(R"({"objects": [
    {"name": "Near", "layer": 1, "position": [0, 0, -5], "components": [{"type": "SphereCollider"}]},
    {"name": "Far", "layer": 8, "position": [0, 0, -10], "components": [{"type": "SphereCollider"}]}]})");
  frames(2);
  PhysicsScene& ps = scene().physics();
  auto hit = ps.raycast({0, 0, 0}, {0, 0, -1}, 500, 1u << 8);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Far");
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  EXPECT_EQ(ps.raycast({0, 0, 0}, {0, 0, -1}, 500, ~0u)->object->name(), "Near");
  EXPECT_FALSE(ps.raycast({0, 0, 0}, {0, 0, -1}, 9.0f, 1u << 8)) << "beyond the ray's length";
  obj("Far").setLayer(1);
  frames(1);
  EXPECT_FALSE(ps.raycast({0, 0, 0}, {0, 0, -1}, 500, 1u << 8)) << "layer changes reach the body";
}

// The body-to-collider table is indexed by the world's slot: once a removed
// ball's slot holds a copy's body, the old id must find nothing.
TEST_F(PhysicsSceneTest, RemovedBodyFindsNoColliderOnceItsSlotIsReused) {
  load(R"({"objects": [
    {"name": "Template", "position": [0, 50, 0], "components": [{"type": "RigidBody", "startFrozen": true}, {"type": "SphereCollider"}]},
    {"name": "Ball", "position": [5, 50, 0], "components": [{"type": "RigidBody"}, {"type": "SphereCollider"}]}]})");
  frames(1);
  PhysicsScene& ps = scene().physics();
  Collider* ball = obj("Ball").getComponent<SphereCollider>();
  const BodyId old = ball->body();
  EXPECT_EQ(ps.colliderOf(old), ball);
  scene().remove(obj("Ball"));
  frames(1);
  EXPECT_EQ(ps.colliderOf(old), nullptr);
  GameObject& copy = scene().instantiate(obj("Template"), {10, 50, 0}, {});
  Collider* fresh = copy.getComponent<SphereCollider>();
  ASSERT_EQ(fresh->body().index, old.index);
  EXPECT_NE(fresh->body(), old);
  EXPECT_EQ(ps.colliderOf(fresh->body()), fresh);
  EXPECT_EQ(ps.colliderOf(old), nullptr);
  EXPECT_EQ(ps.colliderOf(PhysicsWorld::kNoBody), nullptr);
  EXPECT_EQ(ps.colliderOf(BodyId{1000, 1}), nullptr);
}

TEST_F(PhysicsSceneTest, ScreenPointRaysPassThroughTheirPixel) {
  load(R"({"objects": [{"name": "Cam", "position": [0, 10, 20], "rotation": [-30, 0, 0],
                        "components": [{"type": "Camera", "fieldOfView": 60}]}]})");
  const Camera& cam = *obj("Cam").getComponent<Camera>();
  Ray centre = cam.screenPointToRay(640, 360, 1280, 720);
  EXPECT_EQ(centre.origin, (Vec3{0, 10, 20}));
  Vec3 forward = Quat::euler({-30, 0, 0}).rotate({0, 0, -1});
  EXPECT_NEAR(centre.direction.dot(forward), 1.0f, 1e-6f);
  // The top edge of the screen is half the field of view above the centre.
  Ray top = cam.screenPointToRay(640, 720, 1280, 720);
  EXPECT_NEAR(std::acos(top.direction.dot(forward)) * 180.0f / 3.14159265f, 30.0f, 1e-3f);
  for (Vec3 px : {Vec3{100, 650, 0}, Vec3{1200, 40, 0}, Vec3{640, 360, 0}}) {
    Ray r = cam.screenPointToRay(px.x, px.y, 1280, 720);
    Vec3 back = cam.worldToScreenPoint(r.origin + r.direction * 37.0f, 1280, 720);
    EXPECT_NEAR(back.x, px.x, 1e-2f);
    EXPECT_NEAR(back.y, px.y, 1e-2f);
  }
}

// A shake turns the picture only: the view drawn moves, the rays of taps
// and the screen points of objects stay the camera's own.
TEST_F(PhysicsSceneTest, ShakeMovesTheDrawnViewButNoRay) {
  load(R"({"objects": [{"name": "Cam", "position": [0, 10, 20], "rotation": [-30, 0, 0],
                        "components": [{"type": "Camera", "fieldOfView": 60}]}]})");
  Camera& cam = *obj("Cam").getComponent<Camera>();
  const Mat4 still = cam.view();
  const Ray before = cam.screenPointToRay(300, 200, 1280, 720);
  const Vec3 point = cam.worldToScreenPoint({3, 0, -5}, 1280, 720);
  cam.shake = {0.4f, -0.3f, 0.0f};
  const Mat4 shaken = cam.view();
  EXPECT_NE(std::memcmp(&still, &shaken, sizeof(Mat4)), 0);
  const Ray after = cam.screenPointToRay(300, 200, 1280, 720);
  EXPECT_EQ(after.origin, before.origin);
  EXPECT_EQ(after.direction, before.direction);
  EXPECT_EQ(cam.worldToScreenPoint({3, 0, -5}, 1280, 720), point);
  cam.shake = {};
  const Mat4 again = cam.view();
  EXPECT_EQ(std::memcmp(&still, &again, sizeof(Mat4)), 0) << "still again once the shake is over";
}

}  // namespace

namespace {

// A copy is made frozen (like its template), launched, then released in the
// same frame: the launch must survive the release.
TEST_F(PhysicsSceneTest, LaunchGivenWhileFrozenCountsWhenReleasedBeforeTheStep) {
  load(R"({"objects": [
    {"name": "A", "position": [0, 50, 0], "components": [{"type": "RigidBody", "startFrozen": true}, {"type": "SphereCollider"}]},
    {"name": "B", "position": [5, 50, 0], "components": [{"type": "RigidBody", "startFrozen": true}, {"type": "SphereCollider"}]},
    {"name": "C", "position": [10, 50, 0], "components": [{"type": "RigidBody", "startFrozen": true}, {"type": "SphereCollider"}]}]})");
  frames(1);
  RigidBody& a = *obj("A").getComponent<RigidBody>();
  RigidBody& b = *obj("B").getComponent<RigidBody>();
  RigidBody& c = *obj("C").getComponent<RigidBody>();
  a.addForce({0, 0, -350});
  a.releaseAll();
  b.setVelocity({100, -100, 5});
  b.releaseAll();
  c.addForce({0, 0, -350});  // stays frozen over the step: the force is gone
  frames(1);
  EXPECT_FLOAT_EQ(a.velocity().z, -350 * 0.02f);
  EXPECT_FLOAT_EQ(b.velocity().x, 100.0f);
  c.releaseAll();
  frames(1);
  EXPECT_FLOAT_EQ(c.velocity().z, 0.0f);
}

}  // namespace

namespace {

// Templates wait on a layer that touches nothing, so a copy launched past its
// template is not stopped by it; once moved to a normal layer it collides.
TEST_F(PhysicsSceneTest, IsolatedLayerTouchesNothingUntilTheObjectLeavesIt) {
  load(R"({"environment": {"isolatedLayers": [2]}, "objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Ghost", "layer": 2, "position": [0, 3, 0], "components": [{"type": "RigidBody"}, {"type": "SphereCollider"}]},
    {"name": "Solid", "layer": 2, "position": [5, 3, 0], "components": [{"type": "RigidBody"}, {"type": "SphereCollider"}]}]})");
  obj("Solid").setLayer(8);
  frames(100);
  EXPECT_LT(obj("Ghost").transform().position().y, -5.0f) << "fell through the ground";
  EXPECT_NEAR(obj("Solid").transform().position().y, 0.5f, 0.05f) << "rests on the ground";
  EXPECT_NE(errorsOf(R"({"environment": {"isolatedLayers": [40]}})").find("isolatedLayers: expected a list of layers"),
            std::string::npos);
}

}  // namespace
