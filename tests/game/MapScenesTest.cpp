// Map scenes: every shipped map loads, the built-in player wins it with a
// fixed seed, a game left alone is lost early, and a replay repeats exactly.
// Runs the real binary on the real content, as a player's session would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/server/ImageFile.h"
#include "engine/store/PrefStore.h"
#include "game/maps/MapTable.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

struct MapCase {
  int scene;
  int map;
  const char* name;
  const char* wonLine;  // what the success dialog says the win did
};

void PrintTo(const MapCase& m, std::ostream* os) { *os << m.name; }

// Every row of the map table, as the menu would start it.
constexpr std::array<MapCase, MapTable::kMaps> kMaps = [] {
  constexpr const char* won[] = {"ROAD UNLOCKED", "DESERT UNLOCKED",  "CITY UNLOCKED", "RIVER UNLOCKED", "ROCK CLEARED",
                                 "PARKING UNLOCKED", "TUBE UNLOCKED", "HILL UNLOCKED", "HILL CLEARED"};
  std::array<MapCase, MapTable::kMaps> maps{};
  for (int map = 1; map <= MapTable::kMaps; ++map)
    maps[static_cast<std::size_t>(map - 1)] = {MapTable::at(map).scene, map, MapTable::at(map).name, won[map - 1]};
  return maps;
}();

// The named object of the last dump event; null without one.
nlohmann::json lastDumped(const std::string& events, const std::string& name) {
  nlohmann::json found;
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);) {
    auto e = nlohmann::json::parse(line);
    if (e["event"] == "dump")
      for (const auto& o : e["objects"])
        if (o["name"] == name) found = o;
  }
  return found;
}

struct Outcome {
  int status = -1;
  std::string events;
  std::map<std::string, engine::PrefStore::Value> stored;  // the store file as the run left it
};

// One headless run on a fresh store; returns the exit status and the events.
Outcome play(const MapCase& m, const std::string& extra, const std::string& tag, int seed = 3) {
  fs::path dir = fs::temp_directory_path() / ("zorvika-maps-" + std::to_string(::getpid()) + "-" + tag);
  fs::create_directories(dir);
  std::ostringstream cmd;
  cmd << "'" << ZORVIKA_BINARY << "' --headless --seed " << seed << " --content '" << ZORVIKA_SOURCE_DIR << "/content'"
      << " --store '" << (dir / "p.db").string() << "' --set zorv_currentLvl=" << m.map << " --scene " << m.scene
      << " " << extra << " --events '" << (dir / "e.jsonl").string() << "' >/dev/null 2>&1";
  Outcome r;
  r.status = std::system(cmd.str().c_str());
  std::ifstream in(dir / "e.jsonl");
  std::stringstream text;
  text << in.rdbuf();
  r.events = text.str();
  std::ostringstream err;
  if (auto store = engine::PrefStore::open(dir / "p.db", err)) r.stored = store->all();
  fs::remove_all(dir);
  return r;
}

// Clock times of the store writes of `key` with `value`.
std::vector<double> writes(const std::string& events, const std::string& key, int value) {
  std::vector<double> out;
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);) {
    auto e = nlohmann::json::parse(line);
    if (e["event"] == "store" && e.value("key", "") == key && e["value"] == value) out.push_back(e["t"].get<double>());
  }
  return out;
}

// The coins of the game in the last dump event; -1 without one.
int dumpedGameCoins(const std::string& events) {
  int coins = -1;
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);) {
    auto e = nlohmann::json::parse(line);
    if (e["event"] != "dump") continue;
    for (const auto& o : e["objects"])
      if (o["tag"] == "Player") coins = o["components"]["PlayerManager"]["sessionScore"].get<int>();
  }
  return coins;
}

class MapScenes : public ::testing::TestWithParam<MapCase> {};

// The success dialog names the map the win opened, beside the game's coins
// and time, and the burst over the scene has played.
TEST_P(MapScenes, BuiltInPlayerWinsPast185Seconds) {
  const std::string tag = "win" + std::to_string(GetParam().map);
  fs::path script = fs::temp_directory_path() / ("zorvika-" + tag + "-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << "@189.9 dump\n";
  Outcome r = play(GetParam(), "--autoplay --until 190 --script '" + script.string() + "'", tag);
  fs::remove(script);
  ASSERT_EQ(r.status, 0);
  std::vector<double> won = writes(r.events, "zorvShowLvl", 1);
  ASSERT_FALSE(won.empty()) << GetParam().name << " was not won";
  EXPECT_GT(won.front(), 185.0);
  EXPECT_LT(won.front(), 185.1);
  EXPECT_TRUE(writes(r.events, "zorv_EnemyPalieteKartu", 1).empty()) << "a ball reached the player";
  const nlohmann::json line = lastDumped(r.events, "SuccessUnlockText")["widgets"]["text"];
  EXPECT_EQ(line["content"], GetParam().wonLine);
  EXPECT_EQ(line["enabled"], true);
  EXPECT_EQ(lastDumped(r.events, "SuccessTimeText")["widgets"]["text"]["content"], "185 s");
  EXPECT_EQ(lastDumped(r.events, "WinBurstGold")["components"]["ParticleSystem"]["playCount"], 1);
}

TEST_P(MapScenes, GameLeftAloneIsLostEarly) {
  Outcome r = play(GetParam(), "--until 60", "lose" + std::to_string(GetParam().map));
  ASSERT_EQ(r.status, 0);
  std::vector<double> offered = writes(r.events, "zorv_EnemyPalieteKartu", 1);
  ASSERT_FALSE(offered.empty()) << GetParam().name << ": no ball reached the player in 60 s";
  EXPECT_GT(offered.front(), 3.0) << "nothing can arrive before the start delay";
}

// On a phone held landscape (65 mm tall) the ball that reaches the player
// was at least 4 mm across for at least half of its way, and it can be hit
// nowhere beyond what is drawn.
TEST_P(MapScenes, BallsLookBigEnoughOnAPhone) {
  Outcome r = play(GetParam(), "--until 60 --screen 2400x1080 --ball-sizes", "size" + std::to_string(GetParam().map));
  ASSERT_EQ(r.status, 0);
  std::string line;
  std::istringstream lines(r.events);
  for (std::string text; std::getline(lines, text) && line.empty();) {
    auto e = nlohmann::json::parse(text);
    if (e["event"] == "log" && e["line"].get<std::string>().starts_with("ball size:")) line = e["line"];
  }
  ASSERT_FALSE(line.empty()) << GetParam().name << ": no ball reached the player";
  float way = 0, share = 0, start = 0, end = 0, collider = 0, drawn = 0;
  ASSERT_EQ(std::sscanf(line.c_str(),
                        "ball size: way %f, %f %% of it at least 4 mm across, %f mm at its start, %f mm at the "
                        "player, collider radius %f, drawn %f",
                        &way, &share, &start, &end, &collider, &drawn),
            6)
      << line;
  EXPECT_GE(share, 50.0f) << line;
  EXPECT_FLOAT_EQ(collider, drawn) << line;
}

// One loss, one offer: balls that follow the first into the player, or
// contacts reported a step late, neither raise the price nor count again.
TEST_P(MapScenes, FirstOfferOfAGameLeftAloneAsks1000) {
  const std::string tag = "price" + std::to_string(GetParam().map);
  fs::path script = fs::temp_directory_path() / ("zorvika-" + tag + "-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << "@59.9 dump\n";
  Outcome r = play(GetParam(), "--until 60 --script '" + script.string() + "'", tag, 7);
  fs::remove(script);
  ASSERT_EQ(r.status, 0);
  ASSERT_FALSE(writes(r.events, "zorv_EnemyPalieteKartu", 1).empty()) << GetParam().name << " was not lost";
  EXPECT_TRUE(writes(r.events, "zorv_EnemyPalieteKartu", 2).empty()) << "the offer was counted twice";
  std::string price;
  std::istringstream lines(r.events);
  for (std::string line; std::getline(lines, line);) {
    auto e = nlohmann::json::parse(line);
    if (e["event"] != "dump") continue;
    for (const auto& o : e["objects"])
      if (o["name"] == "GoldRequiredText") price = o["widgets"]["text"]["content"];
  }
  EXPECT_EQ(price, "1000");
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MapScenes, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

// A scripted tap on a ball pays for it: nothing else may lift the script's touch.
TEST(MapTaps, TapObjectHitsTheBall) {
  fs::path script = fs::temp_directory_path() / ("zorvika-tap-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << "@6 tap-object Enemy1\n@6.5 tap-object Enemy2\n@7 dump\n";
  Outcome r = play(kMaps[0], "--until 7 --script '" + script.string() + "'", "tap");
  fs::remove(script);
  ASSERT_EQ(r.status, 0);
  int coins = dumpedGameCoins(r.events);
  EXPECT_GE(coins, 2) << "two tapped balls pay at least one coin each";
}

// Coins are stored as they are earned: an app killed mid-game keeps them.
TEST(MapTaps, CoinsOfAKilledGameAreInTheStore) {
  fs::path script = fs::temp_directory_path() / ("zorvika-kill-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << "@6 tap-object Enemy1\n@6.5 tap-object Enemy2\n@7 dump\n@7.1 kill\n";
  Outcome r = play(kMaps[0], "--set OverallScore=40 --until 9 --script '" + script.string() + "'", "kill");
  fs::remove(script);
  int coins = dumpedGameCoins(r.events);
  ASSERT_GE(coins, 2) << "two tapped balls pay at least one coin each";
  ASSERT_TRUE(r.stored.count("OverallScore"));
  EXPECT_EQ(std::get<int>(r.stored["OverallScore"]), 40 + coins);
  EXPECT_FALSE(r.events.find("\"prefs\"") != std::string::npos) << "killed, not closed";
}

// The real game in a real window: a map in play with its HUD, written by the
// script's screenshot command and read back.
TEST(WindowScreenshot, MapInPlayAndItsDialogAreDrawn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (tools/test runs the tests under xvfb-run)";
  fs::path dir = fs::temp_directory_path() / ("zorvika-window-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "s.txt") << "@6 screenshot " << (dir / "play.png").string() << "\n@6.2 quit\n";
  std::ostringstream cmd;
  // The GL driver is unloaded at exit and its leaks can no longer be named
  // or suppressed; the renderer's own leak checks run in-process elsewhere.
  cmd << "ASAN_OPTIONS=detect_leaks=0 '" << ZORVIKA_BINARY << "' --content '" << ZORVIKA_SOURCE_DIR << "/content' --store '"
      << (dir / "p.db").string() << "' --set zorv_currentLvl=2 --scene 2 --script '" << (dir / "s.txt").string()
      << "' --events /dev/null >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  ASSERT_TRUE(engine::readImage(dir / "play.png", w, h, rgba, error)) << error;
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
  EXPECT_GT(colours.size(), 500u) << "blank or flat frame";
  fs::remove_all(dir);
}

TEST(MapReplay, SameSeedSameGame) {
  const MapCase road{2, 2, "Road", "DESERT UNLOCKED"};
  for (const char* mode : {"", "human", "swipe", "swipe --swipe-speed 250 --swipe-jitter 3"}) {
    const std::string args = std::string("--autoplay ") + mode + " --until 40";
    Outcome a = play(road, args, std::string("replay-a") + mode);
    Outcome b = play(road, args, std::string("replay-b") + mode);
    ASSERT_EQ(a.status, 0) << mode;
    EXPECT_FALSE(a.events.empty());
    EXPECT_EQ(a.events, b.events) << mode;
  }
}

}  // namespace
