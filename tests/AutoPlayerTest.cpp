// AutoPlayer: wins a well-tuned map that is lost without it, taps as press
// and release, and never taps while halted, when disabled or under a button.
#include "engine/ui/Image.h"
#include "tests/GameFixture.h"

namespace {

// Runs real games frame by frame and judges the auto player by what it leaves behind: the engine's
// touch state, the score and how a map ends. A win is read from the success dialog's image, a loss
// from the stored count of continue offers.
class AutoPlayerTest : public GameFixture {
 protected:
  bool won() { return object("SuccessDialog").getComponent<engine::Image>()->enabled(); }
  int offers() { return store().getInt(prefs::kEnemyPalieteKartu); }
};

TEST_F(AutoPlayerTest, WinsAMapThatIsLostWithoutIt) {
  start(1);
  EXPECT_NE(framesUntil([&] { return offers() > 0; }, 20 * 60), -1);
  // The offer left by the lost map must be gone after this start, or the wait below would take it
  // for a loss here.
  start(8);
  autoPlayer_.setEnabled(true);
  int took = framesUntil([&] { return won() || offers() > 0; }, 190 * 60);
  EXPECT_TRUE(won());
  EXPECT_EQ(offers(), 0);
  // 185 seconds are 11100 frames at 60 a second; the tolerance is 6 frames, and the wait above
  // gives up at 11400.
  EXPECT_NEAR(took / 60.0f, 185.0f, 0.1f);
  EXPECT_GT(pm().GetScore(), 1000);
}

TEST_F(AutoPlayerTest, TapIsAPressThenARelease) {
  start(1);
  autoPlayer_.setEnabled(true);
  placeBall(1, {0, 0.5f, 0}, 3);
  frame();
  EXPECT_EQ(engine().input().touchCount(), 1);
  // The ball was placed with 3 and pays one more, so the press alone has already scored.
  EXPECT_EQ(pm().GetScore(), 4);
  frame();
  EXPECT_EQ(engine().input().touchCount(), 0);
  EXPECT_TRUE(engine().input().touchReleased());
}

TEST_F(AutoPlayerTest, AimsWhereAFastBallWillBeWhenTheRayIsCast) {
  start(1);
  runToFrame(3);
  engine::GameObject& ball = placeBall(1, {0, 0.5f, 5}, 4);
  ball.getComponent<engine::RigidBody>()->setVelocity({0, 0, -60});  // 1.2 units a physics step
  autoPlayer_.setEnabled(true);
  std::uint64_t steps = engine().physicsSteps();
  frame();
  // The ball moves from z 5 to about 3.8 in this one step, so a tap aimed at its old place would
  // trail it.
  ASSERT_EQ(engine().physicsSteps(), steps + 1);
  EXPECT_EQ(pm().GetScore(), 5);
}

TEST_F(AutoPlayerTest, LeavesTheFingerUpWhenDisabledOrHalted) {
  start(1);
  placeBall(1, {0, 0.5f, 0});
  frames(3);
  EXPECT_EQ(engine().input().touchCount(), 0);
  autoPlayer_.setEnabled(true);
  pm().PauseGame();
  frames(3);
  EXPECT_EQ(engine().input().touchCount(), 0);
  EXPECT_EQ(pm().GetScore(), 0);
}

TEST_F(AutoPlayerTest, NeverTapsABallUnderAButton) {
  SceneOptions o;
  // A full-screen exit button: releasing over it would pause the game.
  o.extraObjects = R"(, {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
                           {"name": "ExitButton", "components": [{"type": "RectTransform", "anchor": "center",
                            "size": [4000, 4000, 0]}, {"type": "Image"},
                            {"type": "Button", "onClick": {"target": "services", "handler": "OnClickExit"}}]}]})";
  start(1, 0, o);
  autoPlayer_.setEnabled(true);
  placeBall(1, {0, 0.5f, 0});
  frames(5);
  EXPECT_EQ(pm().GetScore(), 0);
  // Still true, so the button's handler did not halt the game either.
  EXPECT_TRUE(pm().enemyDestroyEnabled);
}

}  // namespace
