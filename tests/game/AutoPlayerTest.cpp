// AutoPlayer: wins a well-tuned map that is lost without it, taps as press
// and release, and never taps while halted, when disabled or under a button;
// the human mode waits its reaction, keeps its pace and aims a little off,
// drawing nothing from the game's random stream; the swipe mode slides a
// held finger at its speed, goes only for balls in clear sight, trembles by
// its own stream and lifts for dialogs; the sweep never pays for a continue.
#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "tests/game/GameFixture.h"

using namespace game;

namespace {

class AutoPlayerTest : public GameFixture {
 protected:
  bool won() { return object("SuccessDialog").getComponent<engine::Image>()->enabled(); }
  int offers() { return store().getInt(prefs::kContinueOffers); }
  // Frames (counted from 1) in which the finger went down, over `n` frames.
  std::vector<int> pressFrames(int n) {
    std::vector<int> out;
    bool before = false;
    for (int i = 1; i <= n; ++i) {
      frame();
      bool down = engine().input().touchCount() > 0;
      if (down && !before) out.push_back(i);
      before = down;
    }
    return out;
  }
};

TEST_F(AutoPlayerTest, WinsAMapThatIsLostWithoutIt) {
  start(1);
  EXPECT_NE(framesUntil([&] { return offers() > 0; }, 20 * 60), -1);
  start(8);
  autoPlayer_.setEnabled(true);
  int took = framesUntil([&] { return won() || offers() > 0; }, 190 * 60);
  EXPECT_TRUE(won());
  EXPECT_EQ(offers(), 0);
  EXPECT_NEAR(took / 60.0f, 185.0f, 0.1f);
  EXPECT_GT(pm().GetScore(), 1000);
}

TEST_F(AutoPlayerTest, TapIsAPressThenARelease) {
  start(1);
  autoPlayer_.setEnabled(true);
  placeBall(1, {0, 0.5f, 0}, 3);
  frame();
  EXPECT_EQ(engine().input().touchCount(), 1);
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
  EXPECT_TRUE(pm().enemyDestroyEnabled);
}

TEST_F(AutoPlayerTest, HumanWaitsItsReactionAndAimsAFewPixelsOff) {
  start(1);
  autoPlayer_.setMode(AutoPlayer::Mode::Human, 7);
  engine::GameObject& ball = placeBall(1, {0, 0.5f, 0}, 3);
  const engine::Vec3 at = pm().camera->getComponent<engine::Camera>()->worldToScreenPoint(
      ball.transform().position(), engine().screen().width(), engine().screen().height());
  int frame = framesUntil([&] { return engine().input().touchCount() > 0; }, 60);
  // In sight from the first frame it is drawn in, tapped once 0.25 s have passed.
  EXPECT_GE(frame, 15);
  EXPECT_LE(frame, 17);
  engine::Vec3 p = engine().input().pointerPosition();
  float off = std::hypot(p.x - at.x, p.y - at.y);
  EXPECT_LE(off, HumanHand::kAimError + 0.01f);
  EXPECT_GT(off, 0.0f);
}

TEST_F(AutoPlayerTest, HumanTapsAtMostFiveTimesASecondAndLeavesTheGameStreamAlone) {
  start(1);
  for (int i = 0; i < 20; ++i) placeBall(1 + i % 5, {-6.0f + 0.6f * static_cast<float>(i), 0.5f, 2.0f}, 0);
  const engine::Random game = engine().random();
  auto run = [&](AutoPlayer::Mode mode) {
    autoPlayer_.setMode(mode, 7);
    return pressFrames(120);
  };
  std::vector<int> human = run(AutoPlayer::Mode::Human);
  ASSERT_GE(human.size(), 7u);  // 0.25 s to react, then a tap every 0.2 to 0.25 s
  EXPECT_LE(human.size(), 9u);
  for (std::size_t i = 1; i < human.size(); ++i) EXPECT_GE(human[i] - human[i - 1], 12) << i;
  engine::Random after = engine().random(), expected = game;
  EXPECT_EQ(after.nextU32(), expected.nextU32()) << "the hand drew from the game's stream";
  autoPlayer_.setEnabled(false);
  frames(2);
  EXPECT_GT(run(AutoPlayer::Mode::Perfect).size(), human.size()) << "the perfect player is no faster";
}

// The finger comes down on the first ball once it has been in sight for the
// reaction time, then slides to the next at no more than its speed.
TEST_F(AutoPlayerTest, SwipeReactsThenSlidesAtItsSpeed) {
  start(1);
  autoPlayer_.setMode(AutoPlayer::Mode::Swipe, 7, {100.0f, 0.0f});
  placeBall(1, {-8.0f, 0.5f, 0.0f}, 3);
  const int down = framesUntil([&] { return engine().input().touchCount() > 0; }, 60);
  EXPECT_GE(down, 15);
  EXPECT_LE(down, 17);
  ASSERT_NE(framesUntil([&] { return pm().GetScore() == 4; }, 10), -1) << "the finger on the ball did not clear it";
  placeBall(2, {8.0f, 0.5f, 0.0f}, 3);
  const float most = 100.0f * static_cast<float>(engine().screen().height()) / SwipeHand::kScreenHeightMm / 60.0f;
  engine::Vec3 last = engine().input().pointerPosition();
  float fastest = 0.0f;
  const int took = framesUntil([&] {
    const engine::Vec3 p = engine().input().pointerPosition();
    fastest = std::max(fastest, std::hypot(p.x - last.x, p.y - last.y));
    last = p;
    EXPECT_GT(engine().input().touchCount(), 0) << "the finger left the glass";
    return pm().GetScore() == 8;
  }, 240);
  ASSERT_NE(took, -1) << "the finger never reached the second ball";
  EXPECT_LE(fastest, most + 0.01f);
  EXPECT_GT(fastest, 0.9f * most) << "the finger did not slide at its speed";
  EXPECT_GE(took, 15) << "it went for the new ball before its reaction time";
}

// A person sees only what is drawn in the open: a ball under a roof, one
// under a HUD picture and one too small to make out are left alone, and the
// finger goes for the one in clear sight.
TEST_F(AutoPlayerTest, SwipeGoesOnlyForBallsInClearSight) {
  SceneOptions o;
  o.extraObjects = R"(,
    {"name": "Roof", "position": [-8, 10, 0], "scale": [8, 1, 8], "components": [{"type": "MeshRenderer", "mesh": "box"}]},
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Badge", "components": [{"type": "RectTransform", "size": [200, 200]}, {"type": "Image"}]}]})";
  start(1, 0, o);
  auto* camera = pm().camera->getComponent<engine::Camera>();
  const engine::Vec3 underBadge{8.0f, 0.5f, 0.0f};
  object("Badge").transform().setPosition(camera->worldToScreenPoint(underBadge, 1280, 720));
  autoPlayer_.setMode(AutoPlayer::Mode::Swipe, 7, {100.0f, 0.0f, 0.25f});
  placeBall(1, {-8.0f, 0.5f, 0.0f}, 3);
  placeBall(2, underBadge, 3);
  placeBall(3, {0.0f, 0.5f, -6.0f}, 3).transform().setLocalScale({0.2f, 0.2f, 0.2f});
  frames(60);
  EXPECT_EQ(engine().input().touchCount(), 0) << "the finger went for a ball nobody could see";
  placeBall(4, {0.0f, 0.5f, 4.0f}, 3);
  EXPECT_NE(framesUntil([&] { return pm().GetScore() == 4; }, 60), -1) << "the ball in the open was not cleared";
}

// Over a real game, with balls dying under the finger and new ones taken up,
// the fingertip never moves faster than the hand's speed.
TEST_F(AutoPlayerTest, SwipeTouchKeepsToItsSpeedThroughAGame) {
  start(1);
  autoPlayer_.setMode(AutoPlayer::Mode::Swipe, 7, *SwipeHand::preset("strong"));
  const float most = 200.0f * 720.0f / SwipeHand::kScreenHeightMm / 60.0f;
  engine::Vec3 last;
  bool wasDown = false;
  float fastest = 0.0f;
  for (int f = 0; f < 40 * 60 && !pm().IsLostOrWon(); ++f) {
    frame();
    const bool down = engine().input().touchCount() > 0;
    const engine::Vec3 p = engine().input().pointerPosition();
    if (down && wasDown) fastest = std::max(fastest, std::hypot(p.x - last.x, p.y - last.y));
    last = p;
    wasDown = down;
  }
  EXPECT_GT(pm().GetScore(), 20) << "the finger cleared little";
  EXPECT_LE(fastest, most * 1.001f);
}

// A blind sweep lifts on the offer and leaves it be, coins or not.
TEST_F(AutoPlayerTest, SweepLiftsOnTheOfferAndNeverPays) {
  start(1, 5000);
  autoPlayer_.setSweep({0.5f, 150.0f});
  frames(30);
  ASSERT_GT(engine().input().touchCount(), 0);
  reachPlayer();
  frames(1);
  EXPECT_EQ(engine().input().touchCount(), 0);
  frames(180);
  EXPECT_EQ(pm().GetScore(), 5000) << "the sweep paid for a continue";
}

// The hand trembles by a stream of its own: the game's draws stay as they
// were (the same seed replaying exactly is MapReplay's and the golden replays').
TEST_F(AutoPlayerTest, SwipeLeavesTheGameStreamAlone) {
  start(1);
  for (int i = 0; i < 10; ++i) placeBall(1 + i % 5, {-6.0f + 1.2f * static_cast<float>(i), 0.5f, 2.0f}, 0);
  const engine::Random game = engine().random();
  autoPlayer_.setMode(AutoPlayer::Mode::Swipe, 7);
  frames(90);
  EXPECT_GT(pm().GetScore(), 0) << "the finger cleared nothing";
  engine::Random after = engine().random(), expected = game;
  EXPECT_EQ(after.nextU32(), expected.nextU32()) << "the swipe hand drew from the game's stream";
}

TEST_F(AutoPlayerTest, SwipeLiftsTheFingerWhenTheOfferOpens) {
  start(1);
  autoPlayer_.setMode(AutoPlayer::Mode::Swipe, 7);
  placeBall(1, {0.0f, 0.5f, 2.0f}, 0);
  frames(30);
  ASSERT_GT(engine().input().touchCount(), 0);
  reachPlayer();
  frames(1);
  EXPECT_EQ(engine().input().touchCount(), 0) << "the finger stayed down on the offer";
  frames(120);
  EXPECT_EQ(engine().input().touchCount(), 0) << "no coins: the offer is not the hand's to answer";
}

}  // namespace
