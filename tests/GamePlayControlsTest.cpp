// GamePlayControls: the continue offer's rising price, paying, giving up,
// the exit question, the success dialog and the restart.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/physics/RigidBody.h"
#include "tests/GameFixture.h"

namespace {

// Calls the dialog handlers directly on a running game and checks three things that must agree:
// the widgets, the live score and the stored totals. The offer counter in the store sets the price
// and lasts for a visit, while the live score reaches the store only when the stats are saved. The
// part lists name the objects that make up each dialog, so that a dialog counts as open or closed
// only when all its parts are.
const char* kContinueParts[] = {"ContinueDialog", "ContinueText", "UseGoldButton", "GoldRequiredImage",
                                "GoldRequiredText", "WatchVideoButton", "CancelContinueButton"};
const char* kSuccessParts[] = {"SuccessDialog", "SuccessText", "CancelSuccessButton"};

class GamePlayControlsTest : public GameFixture {
 protected:
  bool interactable(const char* name) { return object(name).getComponent<engine::Button>()->interactable; }
  // Every widget component of the object is switched as `on`.
  bool shown(const char* name, bool on) {
    // One component in the wrong state is enough to fail; an object without components passes
    // either way.
    for (const auto& c : object(name).components())
      if (c->enabled() != on) return false;
    return true;
  }
  // Taking the array by reference keeps its length N, so both part lists fit. Asking for `false`
  // means every part is off, which is stricter than not being fully shown.
  template <std::size_t N>
  bool dialog(const char* (&parts)[N], bool on) {
    for (const char* p : parts)
      if (!shown(p, on)) return false;
    return true;
  }
};

TEST_F(GamePlayControlsTest, ContinuePriceRisesWithEveryOfferOfAVisit) {
  struct Offer {
    const char* price;
    bool gold, video;
  };
  // The price is 1000 times the offer's number. With 2500 coins, gold can pay for 1000 and 2000
  // but not 3000; the video is on offer three times, so the fourth offer leaves only giving up.
  const Offer offers[] = {{"1000", true, true}, {"2000", true, true}, {"3000", false, true}, {"4000", false, false}};
  start(1, 2500);
  std::vector<std::string> events;
  store().setObserver(
      [&](const std::string& key, const engine::PrefStore::Value& v) {
        // Every write seen here has to hold an int; std::get throws on another type.
        events.push_back(key + "=" + std::to_string(std::get<int>(v)));
      },
      [&] { events.push_back("flush"); });
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("offer " + std::to_string(n));
    controls().ShowContinueDialog();
    const Offer& o = offers[n - 1];
    EXPECT_EQ(text("GoldRequiredText"), o.price);
    EXPECT_EQ(interactable("UseGoldButton"), o.gold);
    EXPECT_EQ(interactable("WatchVideoButton"), o.video);
    EXPECT_TRUE(dialog(kContinueParts, true));
    // Exactly one write and one flush per offer: 2, 4, 6, 8 events. It asserts because the next
    // check indexes from the end.
    ASSERT_EQ(events.size(), 2u * static_cast<std::size_t>(n));
    EXPECT_EQ(events[events.size() - 2], std::string(prefs::kEnemyPalieteKartu) + "=" + std::to_string(n));
    EXPECT_EQ(events.back(), "flush");  // counted durably before anything else
  }
  // The observer refers to the local `events`, so it is taken off before that goes out of scope.
  store().setObserver(nullptr, nullptr);
  controls().HideContinueDialog();
  EXPECT_TRUE(dialog(kContinueParts, false));
}

TEST_F(GamePlayControlsTest, PayingTheExactPriceLeavesZeroAndResumesTheSameGame) {
  store().setInt(prefs::kAllTimeScore, 0);
  start(1, 1000);
  engine::GameObject& dying = placeBall(1, {4, 0.5f, 0});
  frame();
  dying.getComponent<EnemyManager2>()->DestroyItSelf();  // pays 1: the balance is 1001
  // Back from 1001 to exactly the first price. The session score keeps the 1 just earned, as
  // checked below.
  pm().SetScore(1000);
  // The id is kept because the object itself is gone by the time it is looked up.
  std::uint64_t dyingId = dying.id();
  float began = pm().iniTime;
  reachPlayer();
  ASSERT_TRUE(interactable("UseGoldButton"));
  int counter = get<int>(pm(), "clonesCountEnemy3");
  controls().OnClickContinue();
  EXPECT_EQ(pm().GetScore(), 0);
  EXPECT_EQ(text("ScoreText"), "0");
  EXPECT_EQ(store().getInt(prefs::kOverallScore), 1000);  // stored only by SaveStats
  EXPECT_TRUE(pm().enemyDestroyEnabled);
  EXPECT_TRUE(dialog(kContinueParts, false));
  // An unchanged start time tells a resumed game from a restarted one, which sets it to now.
  EXPECT_EQ(pm().iniTime, began);
  EXPECT_EQ(get<int>(pm(), "sessionScore"), 1);
  frame();
  EXPECT_EQ(allBalls(), 0);  // the dying ball too
  EXPECT_FALSE(alive(dyingId));
  // Clearing the balls must leave this count as it was.
  EXPECT_EQ(get<int>(pm(), "clonesCountEnemy3"), counter);
}

TEST_F(GamePlayControlsTest, TooFewCoinsLeaveTheOfferAsItIs) {
  start(1, 999);
  reachPlayer();
  EXPECT_FALSE(interactable("UseGoldButton"));
  // Called past the buttons, so the handler itself has to refuse 999 coins for a price of 1000.
  controls().OnClickContinue();
  controls().OnClickWatchVideo();
  EXPECT_EQ(pm().GetScore(), 999);
  EXPECT_FALSE(pm().enemyDestroyEnabled);
  EXPECT_TRUE(dialog(kContinueParts, true));
  frame();
  // Paying would have cleared the field to 0 balls.
  EXPECT_EQ(allBalls(), 1);
}

TEST_F(GamePlayControlsTest, GivingUpShowsTheResultsAndARestartBeginsAFreshGame) {
  store().setInt(prefs::kAllTimeScore, 40);
  start(1, 100);
  // Adds one more than its argument: 6 coins, which gives the 6, 106 and 46 expected below.
  pm().UpdateStat(5);
  reachPlayer();
  controls().OnClickCancelContinue();
  EXPECT_TRUE(pm().isKilled);
  EXPECT_TRUE(object("EndCamera").activeSelf());
  EXPECT_TRUE(dialog(kContinueParts, false));
  EXPECT_EQ(text("CoinsLastText"), "6");

  controls().RestartClick();
  // The restart saves the finished game before it clears the session: 100 + 6 here and 40 + 6 for
  // all time.
  EXPECT_EQ(store().getInt(prefs::kOverallScore), 106);
  EXPECT_EQ(store().getInt(prefs::kAllTimeScore), 46);
  EXPECT_FALSE(pm().isKilled);
  EXPECT_EQ(get<int>(pm(), "sessionScore"), 0);
  EXPECT_FALSE(object("EndCamera").activeSelf());
  EXPECT_TRUE(object("PlayCamera").activeSelf());
  EXPECT_FALSE(object("PauseCamera").activeSelf());
  EXPECT_TRUE(pm().enemyDestroyEnabled);
  EXPECT_EQ(pm().iniTime, now());
  // The visit's counter is kept: the next offer costs more.
  reachPlayer();
  EXPECT_EQ(text("GoldRequiredText"), "2000");
  controls().OnClickCancelContinue();
  EXPECT_TRUE(pm().isKilled);  // the fresh game can end again
}

TEST_F(GamePlayControlsTest, ExitQuestionPausesResumesOrLeavesForTheMenu) {
  store().setInt(prefs::kAllTimeScore, 0);
  start(1, 10);
  engine::GameObject& ball = placeBall(2, {0, 0.5f, 0});
  frame();
  controls().OnClickExit();
  EXPECT_TRUE(ball.getComponent<engine::RigidBody>()->frozen());
  EXPECT_FALSE(object("PlayCamera").activeSelf());
  EXPECT_TRUE(object("PauseCamera").activeSelf());
  controls().OnNoClickExit();
  EXPECT_FALSE(ball.getComponent<engine::RigidBody>()->frozen());
  EXPECT_TRUE(object("PlayCamera").activeSelf());
  EXPECT_FALSE(object("PauseCamera").activeSelf());
  // An argument of 0 still pays 1, so leaving has something to save: 10 + 1 coins.
  pm().UpdateStat(0);
  controls().OnYesClickExit();
  EXPECT_EQ(store().getInt(prefs::kOverallScore), 11);
  EXPECT_EQ(store().getInt(prefs::kAllTimeScore), 1);
  EXPECT_TRUE(loadedScenes_.empty());  // the menu comes at the end of the frame
  frame();
  // One load only, of scene 0, the menu.
  EXPECT_EQ(loadedScenes_, std::vector<int>{0});
  EXPECT_NE(scene().find("Menu"), nullptr);
}

TEST_F(GamePlayControlsTest, SuccessDialogShowsHidesAndItsButtonLeaves) {
  start(1, 30);
  controls().ShowSuccessDialog();
  EXPECT_TRUE(dialog(kSuccessParts, true));
  EXPECT_TRUE(dialog(kContinueParts, false));
  controls().HideSuccessDialog();
  EXPECT_TRUE(dialog(kSuccessParts, false));
  // Differs from the 30 coins at the start, so the stored 45 proves that leaving saves the live
  // score.
  pm().SetScore(45);
  controls().OnClickCancelSuccess();
  frame();
  EXPECT_EQ(store().getInt(prefs::kOverallScore), 45);
  EXPECT_EQ(loadedScenes_, std::vector<int>{0});
}

TEST_F(GamePlayControlsTest, NewVisitOfTheMapStartsTheCounterAgain) {
  start(1, 5000);
  controls().ShowContinueDialog();
  controls().ShowContinueDialog();  // two balls in one step count twice
  EXPECT_EQ(text("GoldRequiredText"), "2000");
  // Without a fresh counter the next offer would be the third and cost 3000.
  start(1, 5000);
  controls().ShowContinueDialog();
  EXPECT_EQ(text("GoldRequiredText"), "1000");
}

}  // namespace
