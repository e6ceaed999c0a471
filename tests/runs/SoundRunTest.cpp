// Sound runs of the real binary on the shipped scenes: what each moment plays
// as `sound` events (button presses, a hit, a loss, a win), a hit's pitch by
// its colour's worth, and the sound switch's mark on what is played.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/actors/ColourTable.h"

using namespace game;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The menu without its age gate: a content rating and an answer are stored.
constexpr const char* kMenu = "--set-string zorv_max_ad_content_rating=G --set zorv_npa=1";

// The events of one headless run on a fresh store.
std::vector<Json> run(const std::string& script, const std::string& args) {
  static int n = 0;
  const fs::path dir = fs::temp_directory_path() / ("zorvika-sound-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
  fs::create_directories(dir);
  std::ofstream(dir / "s.txt") << script;
  std::ostringstream cmd;
  cmd << "'" << ZORVIKA_BINARY << "' --headless --content '" << ZORVIKA_SOURCE_DIR << "/content' --store '"
      << (dir / "p.db").string() << "' --script '" << (dir / "s.txt").string() << "' --events '"
      << (dir / "e.jsonl").string() << "' " << args << " >/dev/null 2>&1";
  std::vector<Json> events;
  if (std::system(cmd.str().c_str()) == 0) {
    std::ifstream in(dir / "e.jsonl");
    for (std::string line; std::getline(in, line);) events.push_back(Json::parse(line));
  }
  fs::remove_all(dir);
  return events;
}

std::vector<Json> sounds(const std::vector<Json>& events, const std::string& clip) {
  std::vector<Json> out;
  for (const Json& e : events)
    if (e["event"] == "sound" && e["clip"] == clip) out.push_back(e);
  return out;
}

}  // namespace

// Every way a button is pressed clicks once, at the press; what presses no
// button (a tap beside them, a handler whose button is hidden) is silent.
TEST(SoundRun, EveryButtonPressClicksAndNothingElseDoes) {
  struct Case {
    const char* name;
    const char* command;
    int clicks;
  };
  const Case cases[] = {
      {"press by handler", "press OnMoreClick", 1},
      {"click by name", "click MoreButton", 1},
      {"a tap on the button", "tap 910 70", 1},
      {"a tap beside every button", "tap 640 500", 0},
      {"a hidden button's handler", "press OnMoreBackClick", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto events = run(std::string("@0.5 ") + c.command + "\n@1 quit\n", kMenu);
    ASSERT_FALSE(events.empty());
    const auto clicks = sounds(events, "click");
    ASSERT_EQ(static_cast<int>(clicks.size()), c.clicks);
    if (c.clicks) {
      // A tap presses on its release, the frame after it came down.
      EXPECT_NEAR(clicks[0]["t"].get<double>(), 0.5, 1.0 / 60.0 + 1e-9);
      EXPECT_EQ(clicks[0].size(), 3u) << "a plain click is {t, event, clip}: " << clicks[0];
    }
  }
}

// A won map plays the success sound once, at the win, whatever frames the
// success dialog then stays up; a hit pops, a loss plays the game-over sound.
TEST(SoundRun, AWinPlaysTheSuccessSoundOnceAndALossItsOwn) {
  const auto won = run("@0.1 autoplay on\n@189 quit\n", "--seed 3 --set zorv_currentLvl=1 --scene 1");
  ASSERT_FALSE(won.empty());
  const auto success = sounds(won, "success");
  ASSERT_EQ(success.size(), 1u);
  EXPECT_GT(success[0]["t"].get<double>(), 185.0);
  EXPECT_LT(success[0]["t"].get<double>(), 186.0);
  EXPECT_FALSE(sounds(won, "pop").empty());
  EXPECT_TRUE(sounds(won, "gameover").empty());

  const auto lost = run("@59 quit\n", "--seed 3 --set zorv_currentLvl=1 --scene 1");
  EXPECT_EQ(sounds(lost, "gameover").size(), 1u);
  EXPECT_TRUE(sounds(lost, "success").empty());
  EXPECT_TRUE(sounds(lost, "pop").empty()) << "nothing was hit";
}

// With the sound switch off every clip is still played (the game's moments
// are the same) and its event says it was muted; switching it off in the
// menu mutes what follows, the press of the switch itself included, and
// switching it on is heard.
TEST(SoundRun, TheSoundSwitchMarksWhatItMutes) {
  const auto off = run("@0.5 press OnMoreClick\n@1 quit\n", std::string(kMenu) + " --set zorv_notFirstTime=1 --set zorv_SoundEnabled=0");
  const auto offClicks = sounds(off, "click");
  ASSERT_EQ(offClicks.size(), 1u);
  EXPECT_EQ(offClicks[0].value("muted", false), true);

  const auto toggled = run("@0.5 press OnSoundClick\n@0.7 press OnMoreClick\n@0.9 press OnSoundClick\n@1.1 press OnMoreBackClick\n@1.5 quit\n", kMenu);
  const auto clicks = sounds(toggled, "click");
  ASSERT_EQ(clicks.size(), 4u);
  // The switch's own press plays at the volume it turned to: both reach the
  // mixer together, so the click of switching off is never heard.
  const bool expected[] = {true, true, false, false};
  for (std::size_t i = 0; i < clicks.size(); ++i) EXPECT_EQ(clicks[i].value("muted", false), expected[i]) << clicks[i];
}

// Each hit's pop is pitched by the worth of the ball hit: in every frame of a
// played map, the coins the hits paid are what their pitches say they are
// worth, every colour is heard, and a colour worth more pops higher.
TEST(SoundRun, AHitsPopRisesWithItsColoursWorth) {
  std::map<double, int> worthOfPitch;  // pitch as the event writes it
  for (int c = 0; c < ColourTable::kColours; ++c)
    worthOfPitch[std::round(ColourTable::popPitch(c) * 1000.0) / 1000.0] = ColourTable::at(c).reward;
  ASSERT_EQ(worthOfPitch.size(), static_cast<std::size_t>(ColourTable::kColours)) << "two colours pop alike";
  int last = 0;
  for (const auto& [pitch, worth] : worthOfPitch) {
    EXPECT_GT(worth, last) << "a higher pop pays more";
    last = worth;
  }

  const auto events = run("@0.1 autoplay on\n@60 quit\n", "--seed 5 --set zorv_currentLvl=1 --scene 1");
  ASSERT_FALSE(events.empty());
  std::map<double, int> heardWorth, paid;  // by frame time
  std::set<double> heard;
  int balance = 0;
  for (const Json& e : events) {
    const double t = e["t"].get<double>();
    if (e["event"] == "sound" && e["clip"] == "pop") {
      const double pitch = e.value("pitch", 1.0);
      ASSERT_EQ(worthOfPitch.count(pitch), 1u) << e;
      heardWorth[t] += worthOfPitch[pitch];
      heard.insert(pitch);
    } else if (e["event"] == "store" && e.value("key", "") == "OverallScore") {
      paid[t] += e["value"].get<int>() - balance;
      balance = e["value"].get<int>();
    }
  }
  EXPECT_EQ(heard.size(), worthOfPitch.size()) << "every colour was hit and heard";
  EXPECT_GT(heardWorth.size(), 50u);
  EXPECT_EQ(heardWorth, paid);
}

// Each scene starts its own loop once, as one `sound` event (its repeats are
// not events): the menu's, the map's on play, the menu's again on the way
// back; a restart of the map goes on with the loop that plays. With the
// sound switch off the loop plays muted, and the switch turned on later
// makes it heard with no new start.
TEST(SoundRun, EachSceneStartsItsMusicLoopOnce) {
  const auto trip = run("@0.5 press OnPlayClick\n@12 key escape\n@12.5 press OnYesClickExit\n@25 quit\n", kMenu);
  std::vector<std::string> loops;
  for (const Json& e : trip)
    if (e["event"] == "sound" && e["clip"].get<std::string>().rfind("music-", 0) == 0) loops.push_back(e["clip"]);
  EXPECT_EQ(loops, (std::vector<std::string>{"music-menu", "music-map", "music-menu"}));

  const auto restart = run("@0.1 autoplay on\n@40 autoplay off\n@70 press OnClickCancelContinue\n@71 press RestartClick\n@80 quit\n",
                           "--seed 3 --set zorv_currentLvl=1 --scene 1");
  EXPECT_EQ(sounds(restart, "music-map").size(), 1u);

  const auto off = run("@0.5 press OnSoundClick\n@10 quit\n", std::string(kMenu) + " --set zorv_notFirstTime=1 --set zorv_SoundEnabled=0");
  const auto music = sounds(off, "music-menu");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].value("muted", false), true);
}
