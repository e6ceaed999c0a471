// The game's games-service component: automatic sign-in only for the stored
// flag at exactly 1, the exact log lines, posts and reports dropped while
// signed out, scores widened with their sign, the map achievements' ids.
#include <gtest/gtest.h>

#include <climits>

#include "ServiceFixture.h"
#include "engine/core/Registry.h"
#include "game/maps/MapTable.h"
#include "game/services/GameSettings.h"
#include "game/services/Leaderboard.h"

using namespace game;

namespace {

// Drives the Leaderboard component and compares the games-service calls recorded in gamesEvents,
// the log lines and the stored preferences. A test loads the scene, signs in by the stored flag or
// by LogIn, calls the component directly or through a handler's name, then reads what was
// recorded. Answers arrive during later frames, so a sign-in counts only after frames have run,
// and the order of calls and frames decides whether a report goes out. The event list is shared by
// the whole test, so last() picks the newest matching call.
class LeaderboardTest : public ServiceFixture {
 protected:
  // Loads the scene and runs its start (and the sign-in's answer, if any).
  void startScene(const std::string& fields = "") {
    // The extra fields go inside the component's JSON object, so a non-empty text must begin with
    // a comma.
    loadServices(R"({"type": "Leaderboard", "debugingIsOn": true)" + fields + "}");
    frames(60);
  }
  Leaderboard& lb() { return *scene().find("InternalServices")->getComponent<Leaderboard>(); }
  // Calls a handler by the name a scene binds.
  void handle(const char* name) {
    // A failed ASSERT in this helper leaves only the helper; the calling test carries on.
    const engine::HandlerInfo* h = engine().registry().find("Leaderboard")->handler(name);
    ASSERT_NE(h, nullptr) << name;
    h->call(lb());
  }
  const GamesIds& ids() { return GameSettings::of(engine()).services.games; }
  void signIn() {
    lb().LogIn();
    frames(60);
  }
  // Searches from the back so that the newest call wins. A miss records a failure and returns the
  // first event just to have a reference, which needs a non-empty list.
  const games::GamesEvent& last(const std::string& call) {
    for (auto it = gamesEvents.rbegin(); it != gamesEvents.rend(); ++it)
      if (it->call == call) return *it;
    ADD_FAILURE() << "no " << call;
    return gamesEvents.front();
  }
};

TEST_F(LeaderboardTest, StartSignsInOnlyWhenTheFlagIsExactlyOne) {
  // The store is kept between passes, so -1, which writes nothing, must come first to test the
  // missing flag.
  for (int flag : {-1, 0, 2, 1}) {
    gamesEvents.clear();
    if (flag >= 0) store().setInt(prefs::kSignedIn, flag);
    startScene();
    std::vector<std::string> expected = {"setDebugLog", "activate"};
    if (flag == 1) expected.insert(expected.end(), {"signIn", "signInResult"});
    EXPECT_EQ(gamesCalls(), expected) << "flag " << flag;
  }
  // The events left here are those of the last pass: event 0 is setDebugLog, and its argument
  // carries the scene's debugingIsOn.
  EXPECT_TRUE(std::get<bool>(gamesEvents[0].args[0].second));
}

TEST_F(LeaderboardTest, ResultsWriteExactlyTheirLogLines) {
  startScene();
  signIn();
  lb().OnAddScoreToLeaderBoard(10);
  handle("OnAchievementUnlockedRoad");
  frames(60);
  EXPECT_EQ(logLines(), (std::vector<std::string>{"Login Sucess", "Update Score Success", "Update achievement Success"}));

  // The service is started again with other arguments so that the next sign-in is refused; only
  // the newest log line is compared then.
  games::GamesService::stop();
  startServices(true, false);
  startScene();
  signIn();
  EXPECT_EQ(logLines().back(), "Login failed");
  EXPECT_FALSE(lb().IsAuthenticated());
}

TEST_F(LeaderboardTest, SignedOutPostsAndReportsAreDroppedSilently) {
  startScene();
  lb().LogIn();  // still under way: the reports below are dropped too
  lb().OnAddScoreToLeaderBoard(10);
  handle("OnAchievementUnlockedHills");
  frames(60);
  // The sign-in has been answered by now, so this opens the second signed-out stretch. The call
  // list below must end at signOut for both stretches.
  lb().OnLogOut();
  lb().OnAddScoreToLeaderBoard(20);
  lb().OnAchievementCompleted(ids().achievement(4));
  frames(60);
  EXPECT_EQ(gamesCalls(), (std::vector<std::string>{"setDebugLog", "activate", "signIn", "signInResult", "signOut"}));
  EXPECT_EQ(logLines(), (std::vector<std::string>{"Login Sucess"}));
}

TEST_F(LeaderboardTest, ScoresAreWidenedWithTheirSign) {
  startScene();
  signIn();
  // The negative values catch a lost sign: with a 32-bit int, -5 widened without it would arrive
  // as 4294967291.
  for (int score : {0, -5, INT_MIN, INT_MAX}) {
    lb().OnAddScoreToLeaderBoard(score);
    const auto& post = last("postScore");
    EXPECT_EQ(std::get<std::int64_t>(post.args[0].second), static_cast<std::int64_t>(score));
    EXPECT_EQ(std::get<std::string>(post.args[1].second), ids().leaderboard);
  }
}

TEST_F(LeaderboardTest, TheBoardIsTheSettingsOneAndNoSceneGivesAnother) {
  startScene();
  lb().OnShowLeaderBoard();
  EXPECT_EQ(std::get<std::string>(last("showLeaderboard").args[0].second),
            GameSettings::of(engine()).services.games.leaderboard);
  EXPECT_TRUE(games::GamesService::current()->leaderboardScreen());
  std::string error;
  // Naming the private field makes the whole load fail; it is not skipped with the rest accepted.
  EXPECT_FALSE(engine().loadSceneText(R"({"objects": [{"name": "InternalServices", "components": [)"
                                      R"({"type": "Leaderboard", "leaderboardId": "SceneBoard_000001"}]}]})",
                                      error));
  EXPECT_NE(error.find("Leaderboard.leaderboardId: is private"), std::string::npos) << error;
}

TEST_F(LeaderboardTest, ASuccessfulSignInReportsTheUnlockedMapsAgain) {
  store().setInt(prefs::kRoadUnLocked, 1);
  store().setInt(prefs::kHillUnLocked, 1);
  store().setInt(prefs::kSignedIn, 1);
  loadServices(R"({"type": "Leaderboard"})");
  // Run before any frame, so this report is dropped. Had it gone out too, the two ids would appear
  // twice in the list below.
  lb().ReportUnlockedAchievements();  // the start's report: the sign-in is under way
  frames(60);
  std::vector<std::string> reported;
  for (const auto& e : gamesEvents)
    if (e.call == "reportProgress") reported.push_back(std::get<std::string>(e.args[0].second));
  EXPECT_EQ(reported, (std::vector<std::string>{GameSettings::of(engine()).services.games.achievement(2),
                                                GameSettings::of(engine()).services.games.achievement(9)}));
}

TEST_F(LeaderboardTest, EachMapHandlerReportsItsAchievementInFull) {
  startScene();
  signIn();
  int handlers = 0;
  for (int map = 1; map <= MapTable::kMaps; ++map) {
    const char* name = MapTable::at(map).handlers.achievement;
    // A map without an achievement has a null handler name and is skipped.
    if (!name) continue;
    ++handlers;
    handle(name);
    const auto& report = last("reportProgress");
    EXPECT_EQ(std::get<std::string>(report.args[0].second), ids().achievement(map)) << name;
    // Without this, two empty ids would pass the comparison above.
    EXPECT_FALSE(ids().achievement(map).empty()) << name;
    EXPECT_EQ(std::get<double>(report.args[1].second), 100.0);
  }
  // Guards against a table with no handlers, for which the loop would check nothing.
  EXPECT_GT(handlers, 0);
  // The names the scenes and the store's history know.
  for (const char* name : {"OnAchievementUnlockedRoad", "OnAchievementUnlockedDesert", "OnAchievementUnlockedCity",
                           "OnAchievementUnlockedRocks", "OnAchievementUnlockedRiver", "OnAchievementUnlockedParking",
                           "OnAchievementUnlockedTube", "OnAchievementUnlockedHills"})
    EXPECT_NE(engine().registry().find("Leaderboard")->handler(name), nullptr) << name;
}

TEST_F(LeaderboardTest, AfterSignOutTheNextStartSignsInAgain) {
  store().setInt(prefs::kSignedIn, 1);
  startScene();
  ASSERT_TRUE(lb().IsAuthenticated());
  lb().OnLogOut();
  EXPECT_FALSE(lb().IsAuthenticated());
  // No LogIn is called here, so being signed in again shows that signing out left the stored flag
  // at 1.
  startScene();
  EXPECT_TRUE(lb().IsAuthenticated());
  EXPECT_EQ(store().getInt(prefs::kSignedIn), 1);
}

}  // namespace
