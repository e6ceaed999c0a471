// Screens that move, on the shipped menu: a dialog fades in and out, a
// locked map tapped shakes and says which map opens it.
#include <gtest/gtest.h>

#include <vector>

#include "MenuFixture.h"
#include "engine/ui/RectTransform.h"

using namespace game;

namespace {

class ScreenMotion : public MenuFixture {
 protected:
  engine::RectTransform& rect(const char* name) { return *object(name)->getComponent<engine::RectTransform>(); }
  float now() { return engine().clock().now(); }
  // Presses and releases at the centre of the object in two frames, one for each touch state. The
  // point is worked out once beforehand, so the release lands where the press did even if the
  // object has begun to move.
  void tapAt(const char* name) {
    const engine::ScreenRect r = rect(name).rect(engine().screen().height());
    for (bool down : {true, false}) {
      engine::FrameHooks hooks;
      hooks.input = [&] { engine().input().setTouch(down, r.x + r.w / 2, r.y + r.h / 2); };
      ASSERT_TRUE(engine().frame(hooks));
    }
  }
};

TEST_F(ScreenMotion, TheExitDialogFadesInAndOutOverAboutATenthAndAHalf) {
  start();
  frames(30);
  callMenu("OnExitClick");
  std::vector<float> in;
  // Samples before advancing, so in[i] is the alpha i frames after the click: in[0] is the click
  // itself, and the last value comes after 11 frames.
  for (int i = 0; i < 12; ++i, frames(1)) in.push_back(rect("ExitDialog").fade.alpha(now()));
  EXPECT_LT(in.front(), 0.1f);
  EXPECT_GT(in[4], 0.2f);
  EXPECT_LT(in[4], 0.8f) << "still rising after 4 frames";
  EXPECT_FLOAT_EQ(in.back(), 1.0f);
  for (const char* part : {"ExitDim", "ExitYesButton", "ExitText"})
    EXPECT_FLOAT_EQ(rect(part).fade.alpha(now()), 1.0f) << part;

  callMenu("OnExitNoClick");
  EXPECT_FALSE(shown("ExitDialog")) << "hidden at once: only the drawing fades";
  // At about 60 frames a second, 4 frames fall inside the 0.15 s fade. The 6 further frames below
  // make 10, about 0.17 s, when it must be over.
  frames(4);
  EXPECT_TRUE(rect("ExitDialog").fade.drawsOff(engine::Fade::kImage, now()));
  EXPECT_FALSE(rect("ExitDialog").fade.drawsOff(engine::Fade::kText, now())) << "the panel had no text to fade";
  frames(6);
  EXPECT_FALSE(rect("ExitDialog").fade.drawsOff(engine::Fade::kImage, now()));
}

TEST_F(ScreenMotion, ALockedMapTappedShakesAndSaysWhichMapOpensIt) {
  boot();
  store().setInt(prefs::kNotFirstTime, 1);
  store().setString(prefs::kMaxAdContentRating, "MA");  // no age gate in front of the list
  store().setInt(prefs::kNpa, 0);
  start();
  callMenu("ShowLevels");
  frames(15);
  ASSERT_FALSE(button("DesertButton")->interactable);
  // Remembered before the tap, so the test does not depend on which map the first start chose.
  const int chosen = store().getInt(prefs::kCurrentMap);
  tapAt("DesertButton");
  EXPECT_EQ(text("DesertRecord")->content, "WIN ROAD TO UNLOCK");
  EXPECT_EQ(store().getInt(prefs::kCurrentMap), chosen) << "a locked map is not chosen";
  float widest = 0;
  // The offset swings to both sides and passes through zero, so a single sample could miss the
  // shake; the largest absolute value over 20 frames cannot.
  for (int i = 0; i < 20; ++i, frames(1)) widest = std::max(widest, std::abs(rect("DesertButton").shake.offset(now())));
  EXPECT_GT(widest, 3.0f) << "the button shook";
  // The offset is a function of the time passed in, so the past can be asked for. 20 frames after
  // the tap is about 0.33 s, and 0.2 s earlier is about 0.13 s into the shake.
  EXPECT_GT(std::abs(rect("DesertLockedImage").shake.offset(now() - 0.2f)), 0.0f) << "its lock shakes with it";
  frames(10);
  EXPECT_EQ(rect("DesertButton").shake.offset(now()), 0.0f) << "at rest after 0.4 s";

  struct Case {
    int map;
    const char* hint;
  };
  // The hint names the map one number lower, such as TUBE (8) for map 9. Maps 1 and 5 give an
  // empty hint.
  for (const Case& c : {Case{2, "WIN BIOHAZARD TO UNLOCK"}, Case{4, "WIN DESERT TO UNLOCK"}, Case{9, "WIN TUBE TO UNLOCK"},
                        Case{1, ""}, Case{5, ""}})
    EXPECT_EQ(Menu::unlockHint(c.map), c.hint) << "map " << c.map;
}

TEST_F(ScreenMotion, TheMenuBackdropMoves) {
  start();
  auto x = [&](const char* ball) { return object(ball)->transform().position().x; };
  auto titleScale = [&] { return object("Title")->transform().lossyScale().x; };
  std::vector<float> balls, title;
  for (int i = 0; i < 4; ++i, frames(20)) {
    balls.push_back(x("DecoBall0"));
    title.push_back(titleScale());
  }
  // Compares neighbouring samples only, 20 frames apart; a motion that repeated in exactly that
  // time would look still.
  for (std::size_t i = 1; i < balls.size(); ++i) {
    EXPECT_NE(balls[i], balls[i - 1]) << "a backdrop ball rolls, third of a second " << i;
    EXPECT_NE(title[i], title[i - 1]) << "the title breathes, third of a second " << i;
  }
  for (float s : title) EXPECT_NEAR(s, 1.0f, 0.05f) << "gently";
}

}  // namespace
