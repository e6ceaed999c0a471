// Gate and Spinner: gates climb one step per physics step to the open
// height and stay; a reset, and a restart on map 1, put them back. Props spin.
#include <string>

#include "game/actors/Gate.h"
#include "tests/game/GameFixture.h"

using namespace game;

namespace {

using engine::Vec3;

class GateTest : public GameFixture {
 protected:
  Vec3 at(const char* name) { return object(name).transform().position(); }
  bool open(const char* name) { return get<bool>(*object(name).getComponent<Gate>(), "isGateOpenDelay"); }
  // Runs frames until `steps` more physics steps have been taken.
  void physicsSteps(std::uint64_t steps) {
    std::uint64_t until = engine().physicsSteps() + steps;
    while (engine().physicsSteps() < until) frame();
  }
};

TEST_F(GateTest, GateClimbsItsOwnAxisOneStepPerPhysicsStepUntilOpen) {
  start(2);
  ASSERT_EQ(engine().physicsSteps(), 0u);
  physicsSteps(100);
  EXPECT_NEAR(at("Cube.001").y, 1.0f, 1e-4f);
  EXPECT_NEAR(at("Cube.001").z, 30.0f, 1e-4f);
  EXPECT_FALSE(open("Cube.001"));
  physicsSteps(200);
  float top = at("Cube.001").y;
  EXPECT_GE(top, 2.4f);
  EXPECT_LT(top, 2.41f);  // the last step may overshoot by less than one step
  EXPECT_TRUE(open("Cube.001"));
  physicsSteps(50);
  EXPECT_EQ(at("Cube.001").y, top);
}

TEST_F(GateTest, OnlyAnUprightGateBelowTheOpenHeightMoves) {
  struct Case {
    const char* name;
    float y;
    const char* rotation;
    Vec3 after100Steps;
  };
  const Case cases[] = {
      {"AtHeight", 2.4f, "[-90, 0, 0]", {0, 2.4f, 0}},  // exactly at the height counts as arrived
      {"Above", 3.0f, "[-90, 0, 0]", {0, 3.0f, 0}},
      {"Lying", 0.0f, "[0, 0, 0]", {0, 0, 1.0f}},  // own z is level: it slides and never opens
  };
  SceneOptions o;
  for (const Case& c : cases)
    o.extraObjects += std::string(R"(, {"name": ")") + c.name + R"(", "position": [0, )" + std::to_string(c.y) +
                      R"(, 0], "rotation": )" + c.rotation + R"(, "components": [{"type": "GateManager"}]})";
  start(2, 0, o);
  physicsSteps(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 p = at(c.name);
    EXPECT_NEAR(p.x, c.after100Steps.x, 1e-4f);
    EXPECT_NEAR(p.y, c.after100Steps.y, 1e-4f);
    EXPECT_NEAR(p.z, c.after100Steps.z, 1e-4f);
  }
  EXPECT_TRUE(open("AtHeight"));
  EXPECT_FALSE(open("Lying"));
}

TEST_F(GateTest, ResetPutsTheGateBackAndItRisesAgain) {
  start(2);
  physicsSteps(50);
  object("Cube.002").getComponent<Gate>()->ResetGates();
  EXPECT_EQ(at("Cube.002"), (Vec3{6, 0, 30}));
  physicsSteps(300);
  object("Cube.002").getComponent<Gate>()->ResetGates();
  EXPECT_EQ(at("Cube.002"), (Vec3{6, 0, 30}));
  EXPECT_FALSE(open("Cube.002"));
  physicsSteps(10);
  EXPECT_NEAR(at("Cube.002").y, 0.1f, 1e-4f);
}

TEST_F(GateTest, RestartResetsTheFiveGatesOnBiohazardOnly) {
  for (int map : {1, 2}) {
    SCOPED_TRACE("map " + std::to_string(map));
    start(map);
    physicsSteps(300);
    pm().ResetGame();
    for (const char* gate : {"Cube.001", "Cube.002", "Cube.003", "Cube.004", "Cube.005"}) {
      EXPECT_EQ(open(gate), map != 1) << gate;
      EXPECT_EQ(at(gate).y == 0.0f, map == 1) << gate;
    }
  }
}

TEST_F(GateTest, PropTurnsATenthOfADegreePerFrameAboutItsOwnZ) {
  SceneOptions o;
  o.extraObjects = R"(, {"name": "Fan", "rotation": [30, 0, 0], "components": [{"type": "Rotate"}]})";
  start(1, 0, o);
  engine::Quat before = object("Fan").transform().rotation();
  frames(300);
  engine::Quat turned = before * engine::Quat::angleAxis(30.0f, {0, 0, 1});
  engine::Quat now = object("Fan").transform().rotation();
  EXPECT_NEAR(std::fabs(now.w * turned.w + now.x * turned.x + now.y * turned.y + now.z * turned.z), 1.0f, 1e-4f);
  pm().ResetGame();  // a restart leaves props alone
  EXPECT_EQ(object("Fan").transform().rotation(), now);
}

}  // namespace
