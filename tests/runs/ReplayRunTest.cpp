// Replays end to end through the real binary: a game recorded headless or in
// the window re-runs headless to the same report and events, and a replay
// that was tampered with or made elsewhere is refused with its reason.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Replay.h"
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

// The events from the map scene's load on, without the store's last picture
// (a re-run's store lives in memory and starts from the recorded values).
std::vector<std::string> gameEvents(const fs::path& file) {
  std::vector<std::string> out;
  bool inGame = false;
  for (const auto& e : apprun::parseLines(readFile(file))) {
    if (e["event"] == "scene") inGame = true;
    if (inGame && e["event"] != "prefs") out.push_back(e.dump());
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
                                    "xvfb-run -a -s '-screen 0 1280x720x24' ");
  const Replay recorded = decoded(dir / "g.rpl");
  EXPECT_FALSE(recorded.clock.virtualClock);
  EXPECT_FALSE(recorded.deliveries.empty()) << "the continue video's load";
  const Process again = rerun(dir, dir / "g.rpl");
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, report);
  EXPECT_EQ(gameEvents(dir / "r.jsonl"), gameEvents(dir / "e.jsonl"));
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
