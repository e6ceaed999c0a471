// Lost games through the real binary: a continue paid in the frame after the
// loss, a rewarded video that pays out after the game has moved on, and the
// all-time total of a game that the system ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/maps/MapTable.h"

using namespace game;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kStart = 50000;  // coins at the start: every continue is affordable

struct GameRun {
  int status = -1;
  std::vector<Json> events;
  Json prefs;  // `zorvika prefs` of the store after the run

  std::vector<Json> named(const std::string& kind) const {
    std::vector<Json> out;
    for (const Json& e : events)
      if (e["event"] == kind) out.push_back(e);
    return out;
  }
  // Clock times of the continue offers (the counter's writes above 0).
  std::vector<double> offers() const {
    std::vector<double> t;
    for (const Json& e : named("store"))
      if (e.value("key", "") == "zorv_EnemyPalieteKartu" && e["value"].get<int>() > 0) t.push_back(e["t"]);
    return t;
  }
  const Json* lastDump() const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if ((*it)["event"] == "dump") return &*it;
    return nullptr;
  }
  const Json* lastObject(const std::string& name) const {
    if (const Json* dump = lastDump())
      for (const Json& o : (*dump)["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
  }
  // Live balls (tags "Enemy1" to "Enemy5") in the last dump.
  int balls() const {
    int n = 0;
    if (const Json* dump = lastDump())
      for (const Json& o : (*dump)["objects"]) {
        const std::string tag = o["tag"];
        if (tag.size() == 6 && tag.rfind("Enemy", 0) == 0) ++n;
      }
    return n;
  }
};

std::string readAll(const fs::path& file) {
  std::stringstream s;
  s << std::ifstream(file, std::ios::binary).rdbuf();
  return s.str();
}

// One seeded run of `map` on a fresh store holding kStart coins.
GameRun play(int map, const std::string& script, const std::string& args = "") {
  static int n = 0;
  const fs::path dir =
      fs::temp_directory_path() / ("zorvika-loss-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "s.txt") << script;
  std::ostringstream bin, store, cmd, print;
  bin << "'" << ZORVIKA_BINARY << "'";
  store << "'" << (dir / "p.db").string() << "'";
  cmd << bin.str() << " --headless --seed 3 --content '" << ZORVIKA_SOURCE_DIR << "/content' --store " << store.str()
      << " --set zorv_currentLvl=" << map << " --set OverallScore=" << kStart << " --scene "
      << MapTable::at(map).scene << " --script '" << (dir / "s.txt").string() << "' --events '"
      << (dir / "e.jsonl").string() << "' " << args << " >/dev/null 2>&1";
  GameRun r;
  r.status = std::system(cmd.str().c_str());
  std::istringstream lines(readAll(dir / "e.jsonl"));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line.back() == '}') r.events.push_back(Json::parse(line));
  print << bin.str() << " prefs " << store.str() << " > '" << (dir / "prefs.json").string() << "' 2>/dev/null";
  std::system(print.str().c_str());
  r.prefs = Json::parse(readAll(dir / "prefs.json"), nullptr, false);
  fs::remove_all(dir);
  return r;
}

// When the game left alone is first lost.
double firstLoss(int map) {
  GameRun r = play(map, "@60 quit\n");
  return r.offers().empty() ? -1.0 : r.offers().front();
}

std::string at(double t, const std::string& command) {
  std::ostringstream s;
  s.precision(17);
  s << "@" << t << " " << command << "\n";
  return s.str();
}

}  // namespace

// The ball that ends the game is frozen beside others already touching the
// player's trigger, whose contact is reported a physics step later: paying in
// the very next frame must not make that late contact a second loss.
TEST(LossRun, ContinuePaidInTheFrameAfterTheLossPlaysOn) {
  for (int map : {1, 4}) {
    SCOPED_TRACE("map " + std::to_string(map));
    const double loss = firstLoss(map);
    ASSERT_GT(loss, 0.0);
    GameRun r = play(map, at(loss + kFrame, "press OnClickContinue") + at(loss + 0.5, "dump") + at(loss + 0.6, "quit"));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.offers().size(), 1u) << "one loss, one offer";
    EXPECT_EQ(r.prefs["OverallScore"], kStart - 1000);
    EXPECT_EQ(r.prefs["zorv_EnemyPalieteKartu"], 1);
    const Json* controls = r.lastObject("GoldRequiredText");
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->at("widgets").at("text").at("enabled"), false) << "the continue dialog is hidden";
  }
}

// A video watched from the offer pays out 5 s later. If the game has moved on
// meanwhile (given up, paid, restarted), the reward must leave it as it is:
// the field and the views are those of the same run without the video.
TEST(LossRun, RewardAfterTheGameMovedOnLeavesItAsItIs) {
  const int map = 1;
  const double loss = firstLoss(map);
  ASSERT_GT(loss, 0.0);
  const std::string consent = "--set-string zorv_max_ad_content_rating=MA --set zorv_npa=0";
  // What the player does while the video runs: give up, pay, give up and restart.
  const std::string moves[] = {at(loss + 1, "press OnClickCancelContinue"), at(loss + 1, "press OnClickContinue"),
                               at(loss + 1, "press OnClickCancelContinue") + at(loss + 2, "press RestartClick")};
  for (const std::string& move : moves) {
    SCOPED_TRACE(move);
    const std::string after = move + at(loss + 7, "dump") + at(loss + 7.1, "quit");
    GameRun watched = play(map, at(loss + 0.1, "press OnClickWatchVideo") + after, consent);
    GameRun plain = play(map, after, consent);
    ASSERT_EQ(watched.status, 0);
    bool rewarded = false;
    for (const Json& e : watched.named("ad")) rewarded = rewarded || e["action"] == "rewarded";
    ASSERT_TRUE(rewarded) << "the video ran to its end";
    ASSERT_NE(watched.lastDump(), nullptr);
    ASSERT_NE(plain.lastDump(), nullptr);
    EXPECT_GT(watched.balls(), 0);
    EXPECT_EQ(watched.balls(), plain.balls());
    EXPECT_EQ(watched.lastDump()->at("objects"), plain.lastDump()->at("objects"));
  }
}

// Coins are stored as they are earned; the all-time total must move with the
// balance, so a game the system ends (killed, crashed) keeps both, and a game
// left through its dialogs adds its coins once, however it is left.
TEST(LossRun, AllTimeTotalKeepsStepWithTheBalance) {
  struct Case {
    const char* name;
    std::string script;
    int status;  // of the run, as std::system reports it
  };
  const Case cases[] = {
      {"killed", "@0 autoplay on\n@40 kill\n", 137 << 8},
      {"restarted then left", "@0 autoplay on\n@30 key escape\n@30.2 press RestartClick\n@50 key escape\n"
                              "@50.2 press OnYesClickExit\n@51 quit\n", 0},
      {"lost, given up, restarted, lost again, left",
       "@25 press OnClickCancelContinue\n@26 press RestartClick\n@27 autoplay on\n@45 autoplay off\n"
       "@80 press OnClickCancelContinue\n@81 key escape\n@81.5 press OnYesClickExit\n@82 quit\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Not a first run: the menu would start the total at the balance.
    GameRun r = play(1, c.script, "--set zorv_notFirstTime=1");
    EXPECT_EQ(r.status, c.status);
    ASSERT_TRUE(r.prefs.is_object());
    const int earned = r.prefs["OverallScore"].get<int>() - kStart;
    EXPECT_GT(earned, 0);
    EXPECT_EQ(r.prefs.value("zorv_allTimeScore", 0), earned);
  }
}
