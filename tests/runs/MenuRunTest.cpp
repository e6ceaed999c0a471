// Menu runs of the real binary: a fresh player through the age gate and a won
// Biohazard back to the map list; the screen a headless run reports; the more
// dialog's title against --version; the store link logged headless.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct RunResult {
  int status = -1;
  std::vector<Json> events;
  std::string out;

  const Json* last(const std::string& kind) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if ((*it)["event"] == kind) return &*it;
    return nullptr;
  }
  const Json* object(const std::string& name) const {
    for (const Json& o : (*last("dump"))["objects"])
      if (o["name"] == name) return &o;
    return nullptr;
  }
};

RunResult run(const std::string& script, const std::string& args) {
  static int n = 0;
  fs::path dir = fs::temp_directory_path() / ("zorvika-menu-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
  fs::create_directories(dir);
  std::ofstream(dir / "s.txt") << script;
  std::ostringstream cmd;
  cmd << "'" << ZORVIKA_BINARY << "' --headless --content '" << ZORVIKA_SOURCE_DIR << "/content' --store '"
      << (dir / "p.db").string() << "' --script '" << (dir / "s.txt").string() << "' --events '"
      << (dir / "e.jsonl").string() << "' " << args << " > '" << (dir / "out.txt").string() << "' 2>/dev/null";
  RunResult r;
  r.status = std::system(cmd.str().c_str());
  std::ifstream in(dir / "e.jsonl");
  for (std::string line; std::getline(in, line);) r.events.push_back(Json::parse(line));
  std::stringstream out;
  out << std::ifstream(dir / "out.txt").rdbuf();
  r.out = out.str();
  fs::remove_all(dir);
  return r;
}

// A store whose age gate is answered: on a fresh one the gate stands in front
// of every other dialog.
const std::string kPastTheGate = " --set-string zorv_max_ad_content_rating=MA --set zorv_npa=0 ";

}  // namespace

TEST(MenuRun, FreshPlayerPassesTheGateWinsBiohazardAndReturnsToTheMapList) {
  const char* script =
      "@0.1 type InputFieldYear 1990\n"
      "@0.2 press OnClickConfirmYear\n"
      "@0.3 press OnClickEuConsentYes\n"
      "@0.4 press OnPlayClick\n"
      "@0.5 autoplay on\n"
      "@187 press OnClickCancelSuccess\n"
      "@187.5 dump\n"
      "@187.6 quit\n";
  RunResult r = run(script, "--today 2024-05-01 --seed 3");
  ASSERT_EQ(r.status, 0);
  ASSERT_NE(r.last("dump"), nullptr);
  EXPECT_EQ((*r.last("dump"))["scene"], 0);
  EXPECT_EQ((*r.object("LevelsDialog"))["widgets"]["image"]["enabled"], true);
  const Json& road = (*r.object("RoadButton"))["widgets"];
  EXPECT_EQ(road["button"]["interactable"], true);
  EXPECT_NEAR(road["image"]["color"][1].get<double>(), 0.46, 1e-6) << "Road is the highlighted map";
  EXPECT_EQ((*r.object("RoadLockedImage"))["widgets"]["image"]["enabled"], false);
  EXPECT_EQ((*r.object("DesertLockedImage"))["widgets"]["image"]["enabled"], true);

  const Json& prefs = (*r.last("prefs"))["values"];
  for (auto [key, value] : {std::pair<const char*, Json>{"zorv_SoundEnabled", 1}, {"zorv_notFirstTime", 1},
                            {"zorv_playClicked", 1}, {"zorv_currentLvl", 2}, {"userSessionCount", 2},
                            {"zorv_max_ad_content_rating", "MA"}, {"zorv_npa", 0}, {"RoadUnLocked", 1},
                            {"zorvShowLvl", 1}, {"zorv_EnemyPalieteKartu", 0}})
    EXPECT_EQ(prefs[key], value) << key;
  EXPECT_GT(prefs["OverallScore"].get<int>(), 0);
  EXPECT_EQ(prefs["zorv_allTimeScore"], prefs["OverallScore"]);
  EXPECT_FALSE(prefs.contains("zorv_tag_for_under_age_of_consent"));
}

TEST(MenuRun, HeadlessScreenReportsTheResolutionLimit) {
  struct Case {
    const char* args;
    int w, h;
  };
  for (Case c : {Case{"--screen 1920x1080", 1280, 720}, Case{"--screen 1920x1080 --orientation landscape-right", 1536, 864},
                 Case{"--screen 1366x768", 1280, 719}, Case{"--screen 800x480", 800, 480}}) {
    RunResult r = run("@0.1 dump\n@0.2 quit\n", c.args);
    ASSERT_EQ(r.status, 0) << c.args;
    EXPECT_EQ((*r.last("dump"))["screen"], (Json{{"width", c.w}, {"height", c.h}})) << c.args;
  }
}

TEST(MenuRun, MoreDialogTitleCarriesTheVersionOfTheBuild) {
  RunResult version = run("", "--version");
  ASSERT_EQ(version.out.rfind("zorvika ", 0), 0u);
  std::string v = version.out.substr(8, version.out.find('\n') - 8);
  RunResult r = run("@0.1 press OnMoreClick\n@0.2 dump\n@0.3 quit\n", kPastTheGate);
  EXPECT_EQ((*r.object("MoreGameTitle"))["widgets"]["text"]["content"], "Zorvika v " + v);
}

// Headless, the link is a warning event (and a stderr line); the log keeps
// to the games service's lines.
TEST(MenuRun, HeadlessRateWarnsOfTheStoreLink) {
  RunResult r = run("@0.1 press ShowRate\n@0.2 press OnRateYesClick\n@0.3 quit\n", kPastTheGate);
  std::vector<std::string> warnings;
  for (const Json& e : r.events) {
    EXPECT_NE(e["event"], "log") << e.dump();
    if (e["event"] == "warning") warnings.push_back(e["message"]);
  }
  EXPECT_EQ(warnings, std::vector<std::string>{"open link market://details?id=com.zorvika.arcade"});
}

// No ad of any kind is asked for while the player's age is unknown; the
// menu's video is asked for, with the answers' extras, once they are stored.
TEST(MenuRun, NoAdRequestBeforeTheAgeGateIsAnswered) {
  auto requests = [](const RunResult& r) {
    std::vector<std::string> out;
    for (const Json& e : r.events)
      if (e["event"] == "ad" && e["action"] == "request") out.push_back(e["placement"].get<std::string>() + " " + e["extras"].dump());
    return out;
  };
  const std::string gate = "@0.5 type InputFieldYear ";
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"first start, gate left open", "@3 quit\n", {}},
      {"16 or older, consent not answered", gate + "2000\n@0.6 press OnClickConfirmYear\n@3 quit\n", {}},
      {"consent given", gate + "1990\n@0.6 press OnClickConfirmYear\n@0.7 press OnClickEuConsentYes\n@3 quit\n",
       {R"(banner [["max_ad_content_rating","MA"]])", R"(rewarded [["max_ad_content_rating","MA"]])"}},
      {"under age", gate + "2015\n@0.6 press OnClickConfirmYear\n@3 quit\n",
       {R"(banner [["max_ad_content_rating","PG"],["tag_for_under_age_of_consent","true"]])",
        R"(rewarded [["max_ad_content_rating","PG"],["tag_for_under_age_of_consent","true"]])"}},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.script, "--today 2024-05-01");
    ASSERT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(requests(r), c.expected) << c.name;
  }
  // A map played straight from a fresh store asks for no video either.
  RunResult map = run("@10 quit\n", "--scene 1 --set zorv_currentLvl=1");
  EXPECT_EQ(requests(map), std::vector<std::string>{});
}

// A cold start's report of unlocked maps finds the player signed out (the
// sign-in answers later): the achievements go out again once it succeeds.
// Scores and the screen use the one leaderboard of the settings.
TEST(MenuRun, SignInReportsUnlockedMapsAndTheLeaderboardIsTheSettingsOne) {
  const std::string unlocked = "--set zorv_notFirstTime=1 --set RoadUnLocked=1 --set CityUnLocked=1 "
                               "--set zorv_signedGooglePlay=1 --set zorv_allTimeScore=55" + kPastTheGate;
  auto calls = [](const RunResult& r, const std::string& call) {
    std::vector<std::string> out;
    for (const Json& e : r.events)
      if (e["event"] == "games" && e["call"] == call) out.push_back(e.dump());
    return out;
  };
  RunResult r = run("@1.5 press OnLeaderboardClick\n@2.5 quit\n", unlocked);
  ASSERT_EQ(r.status, 0);
  std::vector<std::string> reports;
  for (const Json& e : r.events)
    if (e["event"] == "games" && e["call"] == "reportProgress") reports.push_back(e["achievement"]);
  EXPECT_EQ(reports, (std::vector<std::string>{"ZvAch_road_0000001", "ZvAch_city_0000003"}));
  ASSERT_EQ(calls(r, "postScore").size(), 1u);
  EXPECT_NE(calls(r, "postScore")[0].find(R"("leaderboard":"ZvBoard_alltime_01")"), std::string::npos);
  EXPECT_NE(calls(r, "postScore")[0].find(R"("score":55)"), std::string::npos);
  ASSERT_EQ(calls(r, "showLeaderboard").size(), 1u);
  EXPECT_NE(calls(r, "showLeaderboard")[0].find("ZvBoard_alltime_01"), std::string::npos);

  RunResult failed = run("@2.5 quit\n", unlocked + " --games-signin fail");
  EXPECT_TRUE(calls(failed, "reportProgress").empty());
}

// A start on a map pays a continue before the menu ever ran; the menu's
// first-run defaults then must not bring the all-time total down to the balance.
TEST(MenuRun, TheFirstMenuAfterAMapOnlyStartKeepsTheAllTimeTotal) {
  const fs::path dir = fs::temp_directory_path() / ("zorvika-menu-total-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "quit.txt") << "@1 quit\n";
  const std::string game = std::string("'") + ZORVIKA_BINARY + "' --headless --content '" + ZORVIKA_SOURCE_DIR +
                           "/content' --store '" + (dir / "at.db").string() + "' ";
  const std::string mapStart = game + "--set OverallScore=5000 --set zorv_allTimeScore=5000 --set zorv_currentLvl=1 "
                                      "--scene 1 --seed 4 --script '" + ZORVIKA_SOURCE_DIR +
                               "/examples/continue.txt' --events /dev/null 2>/dev/null";
  ASSERT_EQ(std::system(mapStart.c_str()), 0);
  const std::string menu = game + "--script '" + (dir / "quit.txt").string() + "' --events '" +
                           (dir / "e.jsonl").string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(menu.c_str()), 0);
  Json values;
  std::ifstream in(dir / "e.jsonl");
  for (std::string line; std::getline(in, line);)
    if (Json e = Json::parse(line); e["event"] == "prefs") values = e["values"];
  fs::remove_all(dir);
  EXPECT_LT(values.value("OverallScore", 0), 5000) << "no continue was paid: the case proves nothing";
  EXPECT_GE(values.value("zorv_allTimeScore", 0), 5000) << "the first menu lowered the all-time total";
  EXPECT_EQ(values.value("zorv_notFirstTime", 0), 1) << "the menu did not write its first-run defaults";
}
