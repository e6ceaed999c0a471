// Replays end to end through the real binary: a game recorded headless or in
// the window re-runs headless to the same report and events, and a replay
// that was tampered with or made elsewhere is refused with its reason.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Replay.h"
#include "app/Session.h"
#include "app/ZorvikaGame.h"
#include "game/maps/MapTable.h"
#include "tests/support/AppRun.h"

namespace fs = std::filesystem;
using apprun::readFile;
using apprun::TempDir;
using apprun::writeFile;
using app::Replay;
using game::MapTable;

namespace {

struct Process {
  int code = -1;
  std::string out, err;
};

Process zorvika(const TempDir& dir, const std::string& args, const std::string& prefix = "") {
  const fs::path out = dir / "stdout", err = dir / "stderr";
  const std::string command = prefix + "'" + ZORVIKA_BINARY + "' " + args +
                              " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
  const int status = std::system(command.c_str());
  Process p;
  p.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  p.out = readFile(out);
  p.err = readFile(err);
  return p;
}

// The events from the map scene's load on (the first scene loaded, or the
// first load of `scene`), without the store's last picture (a re-run's store
// lives in memory and starts from the recorded values), nor the warnings of
// the recording's script lines (a re-run runs no script).
std::vector<std::string> gameEvents(const fs::path& file, int scene = -1) {
  std::vector<std::string> out;
  bool inGame = false;
  for (const auto& e : apprun::parseLines(readFile(file))) {
    if (e["event"] == "scene" && (scene < 0 || e["index"] == scene)) inGame = true;
    const bool scriptWarning = e["event"] == "warning" && e["line"] != 0;
    if (inGame && e["event"] != "prefs" && !scriptWarning) out.push_back(e.dump());
  }
  return out;
}

const std::string kContent = "--content '" ZORVIKA_SOURCE_DIR "/content' ";

std::string mapArgs(int map, const fs::path& store) {
  // Consent answered, so the map requests its continue video and the ad's load is delivered.
  return kContent + "--store '" + store.string() + "' --set-string zorv_max_ad_content_rating=G --set zorv_npa=0 " +
         "--set zorv_currentLvl=" + std::to_string(map) + " --scene " +
         std::to_string(MapTable::at(map).scene);
}

// Records one game and exports it as g.rpl; the recorded run's report line.
std::string record(const TempDir& dir, const std::string& args, const std::string& prefix = "") {
  const Process run = zorvika(dir, args + " --report --events '" + (dir / "e.jsonl").string() + "'", prefix);
  EXPECT_EQ(run.code, 0) << run.err;
  const Process out = zorvika(dir, "replay-export '" + (dir / "p.db").string() + "' 1 '" + (dir / "g.rpl").string() + "'");
  EXPECT_EQ(out.code, 0) << out.err;
  return run.out;
}

Process rerun(const TempDir& dir, const fs::path& replay) {
  return zorvika(dir, kContent + "--headless --replay '" + replay.string() + "' --report --events '" + (dir / "r.jsonl").string() + "'");
}

// Events up to and including the `n`th scene load (the menu after a map left).
std::vector<std::string> upToScene(std::vector<std::string> events, int n) {
  int seen = 0;
  for (std::size_t i = 0; i < events.size(); ++i)
    if (nlohmann::json::parse(events[i])["event"] == "scene" && ++seen == n) {
      events.resize(i + 1);
      break;
    }
  return events;
}

// A map game from a script, with coins to pay for a continue: the way a test
// or a bug report drives the game's buttons.
std::string recordScripted(const TempDir& dir, const std::string& script) {
  writeFile(dir / "s.txt", script);
  return record(dir, "--headless --seed 4 --set OverallScore=5000 --script '" + (dir / "s.txt").string() + "' " +
                         mapArgs(1, dir / "p.db"));
}

Replay decoded(const fs::path& file) {
  std::string reason;
  std::optional<Replay> r = Replay::decode(readFile(file), reason);
  EXPECT_TRUE(r) << reason;
  return r ? *r : Replay{};
}

}  // namespace

TEST(ReplayRun, AHeadlessGameOfEveryMapReRunsToItsReportAndEvents) {
  for (int map = 1; map <= MapTable::kMaps; ++map) {
    TempDir dir;
    const std::string report =
        record(dir, "--headless --seed 5 --autoplay swipe --until 40 " + mapArgs(map, dir / "p.db"));
    const Process again = rerun(dir, dir / "g.rpl");
    EXPECT_EQ(again.code, 0) << MapTable::at(map).name << ": " << again.err;
    EXPECT_EQ(again.out, report) << MapTable::at(map).name;
    EXPECT_EQ(gameEvents(dir / "r.jsonl"), gameEvents(dir / "e.jsonl")) << MapTable::at(map).name;
    EXPECT_FALSE(decoded(dir / "g.rpl").deliveries.empty()) << MapTable::at(map).name;
  }
}

// The built-in swipe player on the real clock in a window: steps of whatever
// length the frames took, and ads delivered when they fell due.
TEST(ReplayRun, AWindowGameOnTheRealClockReRunsHeadlessToItsReportAndEvents) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  TempDir dir;
  const std::string report = record(dir, "--autoplay swipe --until 12 " + mapArgs(1, dir / "p.db"),
                                    // (the GL drivers' own leaks are no finding of ours, as in the other window runs)
                                    "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' ");
  const Replay recorded = decoded(dir / "g.rpl");
  EXPECT_FALSE(recorded.clock.virtualClock);
  EXPECT_FALSE(recorded.deliveries.empty()) << "the continue video's load";
  const Process again = rerun(dir, dir / "g.rpl");
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, report);
  EXPECT_EQ(gameEvents(dir / "r.jsonl"), gameEvents(dir / "e.jsonl"));
}

// A player's game: the age gate, the consent and play in the menu leave the
// ad service with loads on their way when the map starts, at the menu's time.
TEST(ReplayRun, AGameStartedFromTheMenuReRunsToItsReportAndEvents) {
  const std::string menu =
      "@0.1 type InputFieldYear 1990\n@0.2 press OnClickConfirmYear\n@0.3 press OnClickEuConsentYes\n"
      "@0.4 press OnPlayClick\n";
  struct Case {
    const char* name;
    std::string play;
    // The ad actions from the map scene's event on (its own request comes
    // before it, as its objects are made).
    std::vector<std::string> ads;
  };
  const std::vector<Case> cases = {
      {"the built-in player", "@0.5 autoplay on\n@40 quit\n", {"loaded"}},
      // No one taps: the first loss offers the continue, and the offer's video
      // (a touch on its button) pays out from outside five seconds later.
      // (790, 290: the middle of its watch button on the default 1280x720 screen)
      {"a loss continued by a video", "@20.5 tap 790 290\n@27 autoplay on\n@34 quit\n",
       {"loaded", "show", "rewarded", "request", "loaded"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeFile(dir / "s.txt", menu + c.play);
    const std::string report =
        record(dir, kContent + "--headless --store '" + (dir / "p.db").string() + "' --script '" + (dir / "s.txt").string() + "'");
    const Process again = rerun(dir, dir / "g.rpl");
    EXPECT_EQ(again.code, 0) << c.name << ": " << again.err;
    EXPECT_EQ(again.out, report) << c.name;
    const int map = decoded(dir / "g.rpl").scene;
    const std::vector<std::string> events = gameEvents(dir / "e.jsonl", map);
    EXPECT_EQ(gameEvents(dir / "r.jsonl"), events) << c.name;
    std::vector<std::string> ads;
    for (const std::string& line : events)
      if (const auto e = nlohmann::json::parse(line); e["event"] == "ad") ads.push_back(e["action"]);
    EXPECT_EQ(ads, c.ads) << c.name;
  }
}

TEST(ReplayRun, AReplayThatIsNotWhatItClaimsIsRefusedWithItsReason) {
  TempDir dir;
  record(dir, "--headless --seed 2 --autoplay --until 30 " + mapArgs(1, dir / "p.db"));
  const Replay good = decoded(dir / "g.rpl");
  ASSERT_GT(good.claim.coins, 0);
  const std::string bytes = readFile(dir / "g.rpl");
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;  // the start of the line after "replay refused: "
  };
  auto changed = [&](auto change) {
    Replay r = good;
    change(r);
    return r.encode();
  };
  const std::vector<Case> cases = {
      {"one coin more in its claim", changed([](Replay& r) { r.claim.coins += 1; }),
       "re-run ends differently: it claims " + std::to_string(good.claim.coins + 1) + " coins"},
      {"its first tap moved to the corner", changed([](Replay& r) {
         for (Replay::Frame& f : r.frames)
           if (f.down) {
             f.x = 1;
             f.y = 1;
             break;
           }
       }),
       "re-run ends differently"},
      {"its ad's load delivered a frame later", changed([](Replay& r) { r.deliveries.front().frame += 1; }),
       "re-run ends differently: " + std::to_string(good.deliveries.size()) + " ad deliveries recorded"},
      {"another build", changed([](Replay& r) { r.build = "0.0.1+000000000000"; }), "other build: recorded by 0.0.1"},
      {"other content", changed([](Replay& r) { r.contentHash ^= 1; }), "other content"},
      {"cut short", bytes.substr(0, bytes.size() / 2), "truncated"},
      {"oversized", std::string(Replay::kMaxBytes + 10, 'Z'), "oversized"},
      {"malformed", bytes + "x", "malformed"},
      {"no replay at all", "{\"t\":0}", "not a replay"},
  };
  for (const Case& c : cases) {
    writeFile(dir / "t.rpl", c.bytes);
    const Process p = rerun(dir, dir / "t.rpl");
    EXPECT_EQ(p.code, 3) << c.name;
    EXPECT_EQ(p.err.rfind("replay refused: " + c.reason, 0), 0u) << c.name << ": " << p.err;
    EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << c.name << ": one line";
    EXPECT_EQ(p.out, "") << c.name << ": no report for a refused replay";
  }
}

TEST(ReplayRun, TheGamesFileListsAndExportsItsReplays) {
  TempDir dir;
  record(dir, "--headless --autoplay swipe --until 20 " + mapArgs(2, dir / "p.db"));
  const Process list = zorvika(dir, "replays '" + (dir / "p.db").string() + "'");
  EXPECT_EQ(list.code, 0) << list.err;
  EXPECT_NE(list.out.find("1  Road  "), std::string::npos) << list.out;
  EXPECT_NE(list.out.find(" coins  20 s  not over\n"), std::string::npos) << list.out;
  const Process missing = zorvika(dir, "replay-export '" + (dir / "p.db").string() + "' 7 '" + (dir / "x.rpl").string() + "'");
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("no replay 7"), std::string::npos) << missing.err;
  const Process none = zorvika(dir, "replays '" + (dir / "nothing.db").string() + "'");
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.err.find("no games file beside"), std::string::npos) << none.err;
}

// Buttons pressed by name reach the game outside the touch: the replay keeps
// each at its frame, so the re-run pauses, continues and gives up as the game did.
TEST(ReplayRun, AScriptedGameThatPressesButtonsOnTheMapReRunsToItsReportAndEvents) {
  struct Case {
    const char* name;
    std::string script;
    std::size_t buttons;  // recorded: those that took effect
    bool leaves = false;  // the visit ends in the menu: the events up to its load
  };
  const std::vector<Case> cases = {
      {"paused and resumed", "@1 autoplay swipe\n@6 press OnClickExit\n@9 press OnNoClickExit\n@30 quit\n", 2},
      // Left alone, the first ball through ends the game at 19.5 s and offers the continue.
      {"a continue paid with coins", "@21 press OnClickContinue\n@24 autoplay swipe\n@34 quit\n", 1},
      {"a continue by its button's name", "@21 click UseGoldButton\n@24 autoplay swipe\n@34 quit\n", 1},
      {"given up", "@21 press OnClickCancelContinue\n@24 quit\n", 1},
      // The second press finds no button (the offer is gone): nothing to keep.
      {"a press that finds nothing", "@21 press OnClickContinue\n@22 press OnClickContinue\n@26 quit\n", 1},
      {"paused, then restarted", "@2 autoplay swipe\n@8 press OnClickExit\n@9 press RestartClick\n@15 quit\n", 2},
      {"paused, then left for the menu", "@2 autoplay swipe\n@8 press OnClickExit\n@9 press OnYesClickExit\n@11 quit\n", 2,
       true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string report = recordScripted(dir, c.script);
    EXPECT_EQ(decoded(dir / "g.rpl").uiActions.size(), c.buttons) << c.name;
    const Process again = rerun(dir, dir / "g.rpl");
    EXPECT_EQ(again.code, 0) << c.name << ": " << again.err;
    if (c.leaves) {
      EXPECT_EQ(upToScene(gameEvents(dir / "r.jsonl"), 2), upToScene(gameEvents(dir / "e.jsonl"), 2)) << c.name;
      continue;
    }
    EXPECT_EQ(again.out, report) << c.name;
    EXPECT_EQ(gameEvents(dir / "r.jsonl"), gameEvents(dir / "e.jsonl")) << c.name;
  }
}

TEST(ReplayRun, AReplayWhoseButtonsWereTamperedWithIsRefusedWithItsReason) {
  TempDir dir;
  recordScripted(dir, "@21 press OnClickContinue\n@24 autoplay swipe\n@30 quit\n");
  const Replay good = decoded(dir / "g.rpl");
  ASSERT_EQ(good.uiActions.size(), 1u);
  const std::string frame = std::to_string(good.uiActions[0].frame);
  auto changed = [&](auto change) {
    Replay r = good;
    change(r);
    return r.encode();
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {changed([](Replay& r) { r.uiActions[0].name = "OnClickNothing"; }),
       "re-run ends differently: the recorded press of 'OnClickNothing' at frame " + frame + " did nothing"},
      // Before the loss the offer's buttons are hidden.
      {changed([](Replay& r) { r.uiActions[0].frame = 600; }),
       "re-run ends differently: the recorded press of 'OnClickContinue' at frame 600 did nothing"},
      {changed([](Replay& r) { r.uiActions.clear(); }), "re-run ends differently: it claims"},
      {changed([](Replay& r) { r.uiActions[0].kind = static_cast<Replay::UiAction::Kind>(5); }),
       "malformed: button kind out of range"},
      {changed([](Replay& r) { r.resizes.push_back({static_cast<std::uint32_t>(r.frames.size()), 640, 360}); }),
       "malformed: a resize after the last frame"},
  };
  for (const auto& [bytes, reason] : cases) {
    writeFile(dir / "t.rpl", bytes);
    const Process p = rerun(dir, dir / "t.rpl");
    EXPECT_EQ(p.code, 3) << reason;
    EXPECT_EQ(p.err.rfind("replay refused: " + reason, 0), 0u) << p.err;
    EXPECT_EQ(p.out, "") << reason;
  }
}

// A window or page resized mid-game moves where its touches land: the
// replay keeps the size from the frame it changed, and the re-run follows it.
TEST(ReplayRun, AGameWhoseScreenIsResizedReRunsAtEachSize) {
  TempDir dir;
  app::ZorvikaGame game;
  app::AppExtensions ext;
  ext.game = &game;
  std::ostringstream out, err;
  std::istringstream in;
  app::App recording(out, err, in);
  recording.setSessionRunner([](std::unique_ptr<app::Session> session) {
    if (!session->start()) return session->finish();
    const std::pair<double, std::pair<int, int>> sizes[] = {{8.0, {1000, 700}}, {16.0, {1600, 720}}};
    for (const auto& [at, size] : sizes) {
      while (session->engine().clock().nowPrecise() + 1e-9 < at && session->step()) {
      }
      session->engine().screen().setSize(size.first, size.second);
    }
    while (session->step()) {
    }
    return session->finish();
  });
  const std::string args = "--headless --seed 5 --autoplay swipe --until 30 --report --events '" +
                           (dir / "e.jsonl").string() + "' " + mapArgs(1, dir / "p.db");
  std::vector<std::string> words = {"zorvika"};
  std::istringstream split(args);
  for (std::string w; split >> std::quoted(w, '\'');) words.push_back(w);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  ASSERT_EQ(recording.run(static_cast<int>(argv.size()), argv.data(), ext), 0) << err.str();
  const Process exported =
      zorvika(dir, "replay-export '" + (dir / "p.db").string() + "' 1 '" + (dir / "g.rpl").string() + "'");
  ASSERT_EQ(exported.code, 0) << exported.err;
  const Replay recorded = decoded(dir / "g.rpl");
  ASSERT_EQ(recorded.resizes.size(), 2u);
  EXPECT_EQ(recorded.resizes[1].width, 1600);
  const Process again = rerun(dir, dir / "g.rpl");
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, out.str());
  EXPECT_EQ(gameEvents(dir / "r.jsonl"), gameEvents(dir / "e.jsonl"));
  // Re-run at the first size throughout, the same touches land elsewhere.
  Replay unsized = recorded;
  unsized.resizes.clear();
  writeFile(dir / "t.rpl", unsized.encode());
  EXPECT_EQ(rerun(dir, dir / "t.rpl").err.rfind("replay refused: re-run ends differently: it claims", 0), 0u);
}

// A signed-in player's sign-in, asked for at the menu's start, answers 0.5 s
// later: pressing play before that leaves the answer on its way into the map.
// Nothing on a map reads it (the map scenes hold no Leaderboard, whose
// handler writes the line), so the replay leaves it out and the re-run still
// ends as the game did; its events lack only the answer and that line.
TEST(ReplayRun, AGamesServiceAnswerOnItsWayIntoTheMapChangesNothingThere) {
  TempDir dir;
  writeFile(dir / "s.txt", "@0.2 press OnPlayClick\n@1 autoplay swipe\n@20 quit\n");
  const std::string report =
      record(dir, kContent + "--headless --store '" + (dir / "p.db").string() + "' --set zorv_signedGooglePlay=1 " +
                      "--set zorv_currentLvl=1 --set-string zorv_max_ad_content_rating=G --set zorv_npa=0 --script '" +
                      (dir / "s.txt").string() + "'");
  const Process again = rerun(dir, dir / "g.rpl");
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, report);
  std::vector<std::string> recorded, answers;
  for (const std::string& line : gameEvents(dir / "e.jsonl", 1)) {
    const auto e = nlohmann::json::parse(line);
    const bool answer = (e["event"] == "games" && e["call"] == "signInResult") ||
                        (e["event"] == "log" && e["line"] == "Login Sucess");
    (answer ? answers : recorded).push_back(line);
  }
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(gameEvents(dir / "r.jsonl"), recorded);
}
