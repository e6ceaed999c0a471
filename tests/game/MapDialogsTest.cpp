// MapDialogs: the continue offer's rising price, paying, giving up,
// the exit question, the success dialog and the restart.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/physics/RigidBody.h"
#include "tests/game/GameFixture.h"

using namespace game;

namespace {

// Plays a map through its dialogs' handlers and checks the coins, widgets, cameras and round
// counters that result. A test starts a map with a given balance, brings a ball to the player or
// calls a handler directly, then reads the store and the scene. The number of offers made is
// stored under kContinueOffers, and the price follows it. The LostGameTest cases lose a game with
// balls in flight, try one way out each and compare the field with the one seen at the loss. Scene
// changes come at the end of a frame, so tests that leave the map run one before reading
// loadedScenes_.
const char* kContinueParts[] = {"ContinueDim", "ContinueDialog", "ContinueText", "UseGoldButton", "GoldRequiredImage",
                                "GoldRequiredText", "WatchVideoButton", "CancelContinueButton"};
const char* kSuccessParts[] = {"SuccessDim",        "SuccessDialog",    "SuccessText",
                               "SuccessUnlockText", "SuccessCoinsImage", "SuccessCoinsText",
                               "SuccessTimeLabel",  "SuccessTimeText",   "CancelSuccessButton"};

class MapDialogsTest : public GameFixture {
 protected:
  bool interactable(const char* name) { return object(name).getComponent<engine::Button>()->interactable; }
  // Every widget component of the object is switched as `on`.
  bool shown(const char* name, bool on) {
    // One component in the other state is enough to fail, so a half-switched object is neither
    // shown nor hidden: shown(name, false) is not the opposite of shown(name, true).
    for (const auto& c : object(name).components())
      if (c->enabled() != on) return false;
    return true;
  }
  template <std::size_t N>
  bool dialog(const char* (&parts)[N], bool on) {
    for (const char* p : parts)
      if (!shown(p, on)) return false;
    return true;
  }
};

TEST_F(MapDialogsTest, ContinuePriceRisesWithEveryOfferOfAVisit) {
  struct Offer {
    const char* price;
    bool gold, video;
  };
  // Nothing is paid between offers, so the balance stays 2500: it covers 1000 and 2000 but not
  // 3000. The video is still offered the third time and no longer the fourth.
  const Offer offers[] = {{"1000", true, true}, {"2000", true, true}, {"3000", false, true}, {"4000", false, false}};
  start(1, 2500);
  std::vector<std::string> events;
  // Records writes and flushes in the order they happen. std::get<int> throws if a value of
  // another type is written.
  store().setObserver(
      [&](const std::string& key, const engine::PrefStore::Value& v) {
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
    // Each offer makes one write and one flush, so the third leaves six entries. Stopping here on
    // a wrong count also keeps the index size() - 2 below from wrapping round.
    ASSERT_EQ(events.size(), 2u * static_cast<std::size_t>(n));
    EXPECT_EQ(events[events.size() - 2], std::string(prefs::kContinueOffers) + "=" + std::to_string(n));
    EXPECT_EQ(events.back(), "flush");  // counted durably before anything else
  }
  // The observer holds a reference to the local events, so it must be removed before the test
  // returns.
  store().setObserver(nullptr, nullptr);
  controls().HideContinueDialog();
  EXPECT_TRUE(dialog(kContinueParts, false));
}

TEST_F(MapDialogsTest, PayingTheExactPriceLeavesZeroAndResumesTheSameGame) {
  store().setInt(prefs::kAllTimeScore, 0);
  start(1, 1000);
  engine::GameObject& dying = placeBall(1, {4, 0.5f, 0});
  frame();
  dying.getComponent<Ball>()->DestroyItSelf();  // pays 1: the balance is 1001
  // Takes the ball's coin off the balance again, so that it equals the first price exactly.
  pm().SetScore(1000);
  // The id is kept because the ball is gone by the time it is checked, and its reference must not
  // be used then.
  std::uint64_t dyingId = dying.id();
  reachPlayer();
  // Taken at the loss. The 90 frames of waiting, 1.5 seconds at 60 frames a second, must not count
  // as play, so paying has to move the round's start forward by as much.
  float played = now() - pm().round().start;
  frames(90);  // the offer stands open for a while
  ASSERT_TRUE(interactable("UseGoldButton"));
  int counter = get<int>(pm(), "clonesCountEnemy3");
  controls().OnClickContinue();
  EXPECT_EQ(pm().GetScore(), 0);
  EXPECT_EQ(text("ScoreText"), "0");
  EXPECT_EQ(store().getInt(prefs::kCoinBalance), 0);  // stored at once
  EXPECT_TRUE(pm().enemyDestroyEnabled);
  EXPECT_TRUE(dialog(kContinueParts, false));
  EXPECT_NEAR(now() - pm().round().start, played, 1e-3f) << "the same game, at the time it was lost";
  // The coin earned before the loss is kept, and neither SetScore nor the price changes the
  // session's score.
  EXPECT_EQ(get<int>(pm(), "sessionScore"), 1);
  frame();
  EXPECT_EQ(allBalls(), 0);  // the dying ball too
  EXPECT_FALSE(alive(dyingId));
  EXPECT_EQ(get<int>(pm(), "clonesCountEnemy3"), counter - 1) << "the removed ball's slot is free again";
  // A ball placed by the test takes no slot, so its release brings the counter from 0 to -1. A
  // second release on continuing would make it -2.
  EXPECT_EQ(get<int>(pm(), "clonesCountEnemy1"), -1) << "the dying ball was released when it was hit";
}

TEST_F(MapDialogsTest, TooFewCoinsLeaveTheOfferAsItIs) {
  start(1, 999);
  reachPlayer();
  EXPECT_FALSE(interactable("UseGoldButton"));
  // Calling the handlers directly goes past the disabled button, so the handler itself must refuse
  // a balance one coin short.
  controls().OnClickContinue();
  controls().OnClickWatchVideo();
  EXPECT_EQ(pm().GetScore(), 999);
  EXPECT_FALSE(pm().enemyDestroyEnabled);
  EXPECT_TRUE(dialog(kContinueParts, true));
  frame();
  EXPECT_EQ(allBalls(), 1);
}

TEST_F(MapDialogsTest, GivingUpShowsTheResultsAndARestartBeginsAFreshGame) {
  store().setInt(prefs::kAllTimeScore, 40);
  start(1, 100);
  // Index 5 pays 6 coins: the balance goes from 100 to 106 and the all-time score from 40 to 46.
  pm().UpdateStat(5);
  reachPlayer();
  controls().OnClickCancelContinue();
  EXPECT_TRUE(pm().isKilled);
  EXPECT_TRUE(object("EndCamera").activeSelf());
  EXPECT_TRUE(dialog(kContinueParts, false));
  EXPECT_EQ(text("CoinsLastText"), "6");

  controls().RestartClick();
  EXPECT_EQ(store().getInt(prefs::kCoinBalance), 106);
  EXPECT_EQ(store().getInt(prefs::kAllTimeScore), 46);
  EXPECT_FALSE(pm().isKilled);
  EXPECT_EQ(get<int>(pm(), "sessionScore"), 0);
  EXPECT_FALSE(object("EndCamera").activeSelf());
  EXPECT_TRUE(object("PlayCamera").activeSelf());
  EXPECT_FALSE(object("PauseCamera").activeSelf());
  EXPECT_TRUE(pm().enemyDestroyEnabled);
  // Exact equality holds because no frame has run since the restart.
  EXPECT_EQ(pm().round().start, now());
  // The visit's counter is kept: the next offer costs more.
  reachPlayer();
  EXPECT_EQ(text("GoldRequiredText"), "2000");
  controls().OnClickCancelContinue();
  EXPECT_TRUE(pm().isKilled);  // the fresh game can end again
}

TEST_F(MapDialogsTest, ExitQuestionPausesResumesOrLeavesForTheMenu) {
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
  // Index 0 pays one coin, so leaving must store 10 + 1 = 11 and an all-time score of 1.
  pm().UpdateStat(0);
  controls().OnYesClickExit();
  EXPECT_EQ(store().getInt(prefs::kCoinBalance), 11);
  EXPECT_EQ(store().getInt(prefs::kAllTimeScore), 1);
  EXPECT_TRUE(loadedScenes_.empty());  // the menu comes at the end of the frame
  frame();
  EXPECT_EQ(loadedScenes_, std::vector<int>{0});
  EXPECT_NE(scene().find("Menu"), nullptr);
}

TEST_F(MapDialogsTest, SuccessDialogShowsHidesAndItsButtonLeaves) {
  start(1, 30);
  controls().ShowSuccessDialog();
  EXPECT_TRUE(dialog(kSuccessParts, true));
  EXPECT_TRUE(dialog(kContinueParts, false));
  controls().HideSuccessDialog();
  EXPECT_TRUE(dialog(kSuccessParts, false));
  // Changes the balance after the start, so the 45 found in the store below can't be the starting
  // 30.
  pm().SetScore(45);
  controls().OnClickCancelSuccess();
  frame();
  EXPECT_EQ(store().getInt(prefs::kCoinBalance), 45);
  EXPECT_EQ(loadedScenes_, std::vector<int>{0});
}

TEST_F(MapDialogsTest, NewVisitOfTheMapStartsTheCounterAgain) {
  start(1, 5000);
  controls().ShowContinueDialog();
  controls().ShowContinueDialog();  // every showing counts
  EXPECT_EQ(text("GoldRequiredText"), "2000");
  // Loading the map again begins a new visit, and the price is back at 1000. RestartClick stays
  // within the visit and keeps the count.
  start(1, 5000);
  controls().ShowContinueDialog();
  EXPECT_EQ(text("GoldRequiredText"), "1000");
}

// ---- a lost game stays lost until the player decides ------------------------------

class LostGameTest;

// One row of the parameter table. The class is only declared above because act points to its
// members, while the class itself needs this type as its parameter.
struct WayOut {
  const char* name;
  void (LostGameTest::*act)();
  bool restarts;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

// The ways out are public because kWaysOut takes their addresses from outside the class.
class LostGameTest : public MapDialogsTest, public ::testing::WithParamInterface<WayOut> {
 public:
  void backKey() {
    pressEscape();
    frame();
  }
  void exitButton() { controls().OnClickExit(); }
  void exitThenNo() {
    controls().OnClickExit();
    controls().OnNoClickExit();
  }
  void exitThenRestart() {
    controls().OnClickExit();
    controls().RestartClick();
  }
  // A frozen ball put inside the player's trigger: an entry the physics reports after the loss.
  void lateEntry() {
    placeBall(4, {3.0f, 0.5f, -20.0f}).getComponent<engine::RigidBody>()->freezeAll();
    // Gives the physics some steps to report the overlap; the frozen ball can't leave the trigger
    // meanwhile.
    frames(3);
  }
};

const WayOut kWaysOut[] = {
    {"BackKey", &LostGameTest::backKey, false},
    {"ExitButton", &LostGameTest::exitButton, false},
    {"ExitThenNo", &LostGameTest::exitThenNo, false},
    {"LateEntry", &LostGameTest::lateEntry, false},
    {"ExitThenRestart", &LostGameTest::exitThenRestart, true},
};

// Two balls reach the player in the same step while the spawner's balls are in
// flight; then the way out is tried and the field watched for two seconds.
TEST_P(LostGameTest, NothingButItsOwnButtonsLeavesALostGame) {
  start(1, 5000);
  runToFrame(400);  // balls of the spawner on the field
  // Same depth and same speed, one on each side of the middle, so both arrive in one step. At 6
  // units a second the 120 frames below allow about 12 units of travel.
  for (float x : {-1.0f, 1.0f})
    placeBall(3, {x, 0.5f, -18.0f}).getComponent<engine::RigidBody>()->setVelocity({0.0f, 0.0f, -6.0f});
  // The stored offer count leaving zero is the sign that the game was lost.
  ASSERT_NE(framesUntil([&] { return store().getInt(prefs::kContinueOffers) > 0; }, 120), -1);
  frames(2);
  // Positions by object id, taken after the loss and before the way out is tried.
  std::map<std::uint64_t, engine::Vec3> field;
  for (int n = 1; n <= 5; ++n)
    for (engine::GameObject* ball : scene().findAllWithTag("Enemy" + std::to_string(n)))
      field[ball->id()] = ball->transform().position();
  // Two balls are the test's own, so more than three means that at least two of the spawner's are
  // on the field.
  ASSERT_GT(field.size(), 3u);

  (this->*GetParam().act)();
  frames(120);
  EXPECT_EQ(store().getInt(prefs::kContinueOffers), 1) << "one loss, one offer";
  // The second ball must not play the player's sound again.
  EXPECT_EQ(object("Player").getComponent<engine::AudioSource>()->playCount, 1);
  if (GetParam().restarts) {
    EXPECT_TRUE(dialog(kContinueParts, false));
    EXPECT_TRUE(pm().enemyDestroyEnabled);
    EXPECT_GT(allBalls(), 0) << "the fresh game spawns";
    for (const auto& [id, at] : field) EXPECT_FALSE(alive(id));
    return;
  }
  EXPECT_TRUE(dialog(kContinueParts, true));
  EXPECT_FALSE(pm().enemyDestroyEnabled);
  EXPECT_TRUE(object("PlayCamera").activeSelf());
  EXPECT_FALSE(object("PauseCamera").activeSelf()) << "no exit question over the offer";
  for (int n = 1; n <= 5; ++n)
    for (engine::GameObject* ball : scene().findAllWithTag("Enemy" + std::to_string(n))) {
      // A ball without a recorded position can only be the late entry's. It is skipped before
      // field[] is read, which would insert an entry for it.
      if (!field.count(ball->id())) {
        EXPECT_EQ(ball->tag(), "Enemy4") << "only the test's late ball is new";
        continue;
      }
      // Compared exactly: a ball of a lost game may not drift at all in the two seconds.
      EXPECT_EQ(ball->transform().position(), field[ball->id()]) << "ball " << ball->name() << " moved";
    }
}

INSTANTIATE_TEST_SUITE_P(WaysOut, LostGameTest, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapDialogsTest, WonGameIsLeftOnlyThroughItsDialog) {
  start(1, 30);
  // Index 4 pays the 5 coins shown in the dialog below.
  pm().UpdateStat(4);
  set(pm(), "enemyCreate", false);
  // Moving the start back stands in for 190 seconds of play; with spawning switched off, the next
  // frame finds the game won.
  pm().round().start = now() - 190.0f;
  frame();
  ASSERT_TRUE(dialog(kSuccessParts, true));
  EXPECT_EQ(text("SuccessCoinsText"), "5");
  EXPECT_EQ(text("SuccessTimeText"), "190 s");
  EXPECT_EQ(text("SuccessUnlockText"), "ROAD UNLOCKED");
  controls().OnClickExit();
  pressEscape();
  // A clock still running would show about 191 s after these 60 frames.
  frames(60);
  EXPECT_FALSE(object("PauseCamera").activeSelf());
  EXPECT_TRUE(dialog(kSuccessParts, true));
  EXPECT_EQ(text("SuccessTimeText"), "190 s") << "the clock of a won game stands";
  // A restart, however it is reached, leaves no dialog over the new game.
  controls().RestartClick();
  EXPECT_TRUE(dialog(kSuccessParts, false));
  EXPECT_TRUE(pm().enemyDestroyEnabled);
}

// Each continue gives the removed balls' slots back: with a small limit, three
// continues without that would leave every template at its limit.
TEST_F(MapDialogsTest, BallsStillSpawnAfterThreePaidContinues) {
  // Far more than the 1000 + 2000 + 3000 = 6000 coins the three continues cost.
  start(1, 100000);
  set(pm(), "clonesLimit", 3);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("continue " + std::to_string(k));
    // Waits up to a minute of game time for a spawned ball to reach the player; the test places
    // none itself.
    ASSERT_NE(framesUntil([&] { return store().getInt(prefs::kContinueOffers) == k; }, 60 * 60), -1);
    controls().OnClickContinue();
    frame();
    // With only spawned balls in play, each counter must equal the balls of its kind on the field.
    // A slot not given back would leave the counter higher.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(get<int>(pm(), ("clonesCountEnemy" + std::to_string(n)).c_str()), balls(n));
  }
  frames(4 * 60);
  EXPECT_GE(allBalls(), 5);
}

TEST_F(MapDialogsTest, LeavingSavesTheGameOnceHoweverOftenItIsPressed) {
  store().setInt(prefs::kAllTimeScore, 100);
  start(1, 10);
  pm().UpdateStat(5);  // 6 coins
  controls().OnYesClickExit();
  // The scene is still loaded until the frame ends, so further presses reach the same handlers.
  // Saving again would make the all-time score 112 instead of 106.
  controls().OnYesClickExit();
  controls().OnClickCancelSuccess();
  controls().RestartClick();
  EXPECT_EQ(store().getInt(prefs::kAllTimeScore), 106);
  EXPECT_EQ(get<int>(pm(), "sessionScore"), 6) << "no restart on the way out";
  frame();
  // Several requests to leave still load the menu only once.
  EXPECT_EQ(loadedScenes_, std::vector<int>{0});
}

}  // namespace
