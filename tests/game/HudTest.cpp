// Floating texts and speed gauge: frame counts of the reward and info texts,
// the difficulty announcement's run, and the gauge's rise and fall.
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/hud/StepAnnouncer.h"
#include "game/hud/SpeedGauge.h"
#include "game/hud/RewardText.h"
#include "tests/game/GameFixture.h"

using namespace game;

namespace {

using engine::Vec3;

class HudTest : public GameFixture {
 protected:
  // Each test starts from a freshly started map 1, so font sizes, flags and the slider hold their
  // starting values and the frame counts below are exact.
  void SetUp() override { start(1); }
  RewardText& rewardText() { return *object("TextPoints").getComponent<RewardText>(); }
  int fontSize() { return object("TextPoints").getComponent<engine::Text>()->fontSize; }
  StepAnnouncer& announcement() { return *object("DifficultyText").getComponent<StepAnnouncer>(); }
  SpeedGauge& gauge() { return *object("SpeedGauge").getComponent<SpeedGauge>(); }
  engine::Slider& slider() { return *object("SpeedGauge").getComponent<engine::Slider>(); }
  // Frames until the gauge stops, and how many of them moved it.
  int gaugeMoves(int limit) {
    // Counts the frames that changed the slider. The first still frame is run too before
    // returning, so flags cleared on it can be read by the caller; -1 means the gauge was still
    // moving at the limit.
    int moves = 0;
    for (int k = 0; k < limit; ++k) {
      float before = slider().value;
      frame();
      if (slider().value == before) return moves;
      ++moves;
    }
    return -1;
  }
};

TEST_F(HudTest, RewardTextGrowsOnThirtyFramesAtTheFingerThenHides) {
  EXPECT_EQ(fontSize(), -10000);  // hidden from the start
  // The finger is down for one frame and lifted before the activation, so the text must take its
  // place from the last touch point.
  touch(640, 100);
  frame();
  lift();
  rewardText().ActivateText(4);
  EXPECT_EQ(text("TextPoints"), "+4");
  EXPECT_EQ(object("TextPoints").transform().position(), (Vec3{640, 100, 0}));
  // The font grows 2 a frame: 2 after the first frame, 60 after the thirtieth. The thirty-first
  // hides it at -10000.
  for (int k = 1; k <= 30; ++k) {
    frame();
    ASSERT_EQ(fontSize(), 2 * k);
  }
  frame();
  EXPECT_EQ(fontSize(), -10000);
  EXPECT_FALSE(get<bool>(rewardText(), "isActive"));
}

TEST_F(HudTest, NewRewardTextReplacesTheOneStillGrowing) {
  rewardText().ActivateText(1);
  frames(10);
  touch(10, 20);
  frame();
  rewardText().ActivateText(6);
  frame();
  // Ten frames had brought the first text to 20; a size of 2 here means the growth began again
  // from zero.
  EXPECT_EQ(fontSize(), 2);
  EXPECT_EQ(text("TextPoints"), "+6");
  EXPECT_EQ(object("TextPoints").transform().position(), (Vec3{10, 20, 0}));
}

TEST_F(HudTest, InfoTextHoldsUntilThreeSecondsAfterItsActivation) {
  // Activated at clock 0: the frame at clock 3.0 is the 180th after it.
  rewardText().ActivateInfoText("Ready");
  frames(30);
  EXPECT_EQ(fontSize(), 60);
  // 30 + 149 frames make 179, one short of the three seconds at 60 a second; the single frame
  // below is the 180th.
  frames(149);
  EXPECT_EQ(fontSize(), 60);
  EXPECT_EQ(text("TextPoints"), "Ready");
  frame();
  EXPECT_EQ(fontSize(), -10000);
  EXPECT_FALSE(get<bool>(rewardText(), "isActiveInfoText"));
}

TEST_F(HudTest, RewardTextTakesOverTheSharedWidgetOfAnInfoText) {
  rewardText().ActivateInfoText("Ready");
  frames(5);
  rewardText().ActivateText(2);
  frames(15);
  // Five frames had grown the info text to 10. Fifteen more at 4 would give 70, so 60 shows that
  // the reward text restarts the shared size at zero.
  EXPECT_EQ(fontSize(), 60);  // both states grow it: 4 a frame
  frame();
  // The reward text ends and hides the widget; the info text grows on from there.
  EXPECT_EQ(fontSize(), -9998);
  EXPECT_FALSE(get<bool>(rewardText(), "isActive"));
  EXPECT_TRUE(get<bool>(rewardText(), "isActiveInfoText"));
}

TEST_F(HudTest, AnnouncementRunsUntilItsScaleExceedsTwo) {
  EXPECT_EQ(object("DifficultyText").transform().localScale(), (Vec3{0, 0, 0}));
  auto& a = announcement();
  // Equal minimum and maximum leave one possible speed, so the frame counts below are fixed.
  a.scaleSpeedMin = a.scaleSpeedMax = 5.5f;  // 0.0917 a frame at 60 frames per second
  a.transformSpeedMin = a.transformSpeedMax = 120.0f;
  auto* rect = object("DifficultyText").getComponent<engine::RectTransform>();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    a.ActivateAnimation();
    // The first run leaves the text at 44, so in the second run this shows that activation puts it
    // back at the anchor.
    EXPECT_EQ(rect->anchoredPosition.x, 0.0f);
    frames(21);
    EXPECT_TRUE(get<bool>(a, "activated"));
    EXPECT_NEAR(object("DifficultyText").transform().localScale().x, 21 * 5.5f / 60, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition.x, 42.0f, 1e-3f);
    EXPECT_EQ(rect->anchoredPosition.y, rect->anchoredPosition.x);
    // After 21 frames the scale is 1.925; the 22nd brings it to 2.017, above two, and ends the
    // run. The position still takes that frame's step of 2, from 42 to 44.
    frame();
    EXPECT_FALSE(get<bool>(a, "activated"));
    EXPECT_EQ(object("DifficultyText").transform().localScale(), (Vec3{0, 0, 0}));
    EXPECT_NEAR(rect->anchoredPosition.x, 44.0f, 1e-3f);  // left where the run ended
  }
}

TEST_F(HudTest, AnnouncementEndsOnlyOnceItsScaleIsStrictlyAboveTheMaximum) {
  auto& a = announcement();
  set(a, "scaleActual", 2.0f);
  frame();
  // No run was activated, so the scale doesn't grow by itself; exactly 2.0 stays, and the end
  // check still acts on 2.0001 below.
  EXPECT_EQ(get<float>(a, "scaleActual"), 2.0f);
  set(a, "scaleActual", 2.0001f);
  frame();
  EXPECT_EQ(get<float>(a, "scaleActual"), 0.0f);
}

TEST_F(HudTest, AnnouncementRestartsFromTheAnchorWhenActivatedDuringARun) {
  auto& a = announcement();
  a.ActivateAnimation();
  frames(3);
  a.ActivateAnimation();
  EXPECT_EQ(get<float>(a, "scaleActual"), 0.0f);
  EXPECT_EQ(object("DifficultyText").getComponent<engine::RectTransform>()->anchoredPosition.x, 0.0f);
  float speed = get<float>(a, "scaleSpeed");
  EXPECT_GE(speed, 5.0f);
  EXPECT_LE(speed, 10.0f);
}

TEST_F(HudTest, GaugeRisesAndFallsByAFixedStepPerFrame) {
  gauge().ActivateAnim(1);
  // A step is 0.003: 33 of them reach 0.099, short of the 0.1 target, and the 34th reaches 0.102.
  EXPECT_EQ(gaugeMoves(100), 34);
  EXPECT_NEAR(slider().value, 0.102f, 1e-6f);
  EXPECT_FALSE(get<bool>(gauge(), "animationActive"));
  slider().setValue(1.0f);
  gauge().ActivateAnimDecrease(0.1f);
  // From 1.0, 329 steps leave 0.013 and the 330th about 0.01, where the fall ends. The bounds
  // below allow for float rounding.
  EXPECT_EQ(gaugeMoves(400), 330);
  EXPECT_LE(slider().value, 0.01f);
  EXPECT_GT(slider().value, 0.007f);
  EXPECT_FALSE(get<bool>(gauge(), "animationActiveDecrease"));
}

TEST_F(HudTest, GaugeFinishesARiseBeforeItFalls) {
  gauge().ActivateAnim(5);
  frames(10);
  gauge().ActivateAnimDecrease(0.1f);
  // The gauge stands still for a frame between rise and fall, so this count ends at the top. The
  // target is 0.5, reached after 167 steps, ten of them already taken.
  int rise = gaugeMoves(400);
  EXPECT_GE(slider().value, 0.5f);
  EXPECT_LT(slider().value, 0.503f);
  EXPECT_GT(rise, 150);
  EXPECT_TRUE(get<bool>(gauge(), "animationActiveDecrease"));
  EXPECT_GT(gaugeMoves(400), 150);
  EXPECT_LE(slider().value, 0.01f);
}

TEST_F(HudTest, GaugeTargetAlreadyReachedEndsAtOnce) {
  slider().setValue(1.0f);
  gauge().ActivateAnim(10);
  EXPECT_EQ(gaugeMoves(5), 0);
  EXPECT_FALSE(get<bool>(gauge(), "animationActive"));
  // 0.005 already lies below the 0.01 at which a fall ends, so no step is taken and the flag still
  // clears.
  slider().setValue(0.005f);
  gauge().ActivateAnimDecrease(0.1f);
  EXPECT_EQ(gaugeMoves(5), 0);
  EXPECT_FALSE(get<bool>(gauge(), "animationActiveDecrease"));
}

}  // namespace
