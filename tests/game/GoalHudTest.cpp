// The HUD tells the player the game, on the shipped Biohazard scene: the
// hint to slide a finger shows in the start delay until the first win, and
// the bar toward the win fills with the game's clock and is full at the win.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/GameController.h"
#include "game/tools/AutoPlayer.h"

using namespace game;

namespace {

class GoalHudTest : public MenuFixture {
 protected:
  void startBiohazard() {
    if (!started_) start();
    started_ = true;
    store().setInt(prefs::kCurrentMap, 1);
    std::string error;
    ASSERT_TRUE(engine().loadSceneNow(1, error)) << error;
  }
  // Frames with the built-in player feeding its input (off unless set).
  void play(int n) {
    engine::FrameHooks hooks;
    hooks.input = [this] { player_.feed(engine()); };
    for (int i = 0; i < n; ++i) ASSERT_TRUE(engine().frame(hooks));
  }
  bool hintShown() { return object("SwipeHint")->activeInHierarchy(); }
  float bar() { return object("GoalBar")->getComponent<engine::Slider>()->value; }
  GameController& game() { return *engine().scene().findWithTag("Player")->getComponent<GameController>(); }

  AutoPlayer player_;
  bool started_ = false;
};

TEST_F(GoalHudTest, HintShowsInTheStartDelayUntilTheFirstWin) {
  startBiohazard();
  play(2);
  EXPECT_TRUE(hintShown()) << "a player who has never won sees the hint at the start";
  EXPECT_LT(bar(), 0.001f);
  play(3 * 60 + 10);
  EXPECT_FALSE(hintShown()) << "the hint stays only for the start delay";

  player_.setMode(AutoPlayer::Mode::Perfect);
  // Halfway to the win the bar is half full.
  while (game().Played() < GameController::kWinSeconds / 2) play(1);
  EXPECT_NEAR(bar(), 0.5f, 0.01f);
  int frames = 0;
  while (!game().IsLostOrWon() && frames++ < 100 * 60) play(1);
  ASSERT_TRUE(game().IsLostOrWon());
  EXPECT_EQ(store().getInt(prefs::kWonOnce), 1) << "the built-in player lost Biohazard";
  EXPECT_FLOAT_EQ(bar(), 1.0f) << "the bar is full at the win";
  play(60);
  EXPECT_FLOAT_EQ(bar(), 1.0f) << "and stays full while the success dialog waits";

  player_.setMode(AutoPlayer::Mode::Off);
  startBiohazard();
  play(2);
  EXPECT_FALSE(hintShown()) << "after the first win the hint is gone";
  EXPECT_LT(bar(), 0.001f) << "a new game starts an empty bar";
}

}  // namespace
