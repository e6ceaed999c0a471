// Golden replays: a seeded run of every map, with the built-in player in each
// mode and left alone, hashed and compared with the hash committed under
// tests/golden/, beside one readable line per dump (time, coins, step, live
// balls) so that a failure names the first dump where two runs part.
// ZORVIKA_REWRITE_GOLDEN=1 writes them anew instead.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/maps/MapTable.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

// How a replay is played: the player's mode (empty: left alone) and how long.
struct ReplayMode {
  const char* name;
  const char* autoplay;
  int until;
};

// Left alone, every map is lost well before 60 s; the players run past the win.
constexpr ReplayMode kModes[] = {{"on", "--autoplay", 190},
                                 {"human", "--autoplay human", 190},
                                 {"swipe", "--autoplay swipe", 190},
                                 {"alone", "", 60}};

fs::path goldenFile(const MapRow& row) { return fs::path(ZORVIKA_SOURCE_DIR) / "tests/golden" / (std::string(row.name) + ".txt"); }

// 64-bit FNV-1a: enough to tell two event streams apart, and no dependency.
std::string fnv1a(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string readAll(const fs::path& file) {
  std::stringstream s;
  s << std::ifstream(file, std::ios::binary).rdbuf();
  return s.str();
}

// The events of one seeded run of `map` on a fresh store, with a dump every 10 s.
std::string replay(int map, const ReplayMode& mode) {
  const fs::path dir = fs::temp_directory_path() /
                       ("zorvika-golden-" + std::to_string(::getpid()) + "-" + std::to_string(map) + mode.name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream script(dir / "dumps.txt");
    for (int t = 10; t < mode.until; t += 10) script << "@" << t << " dump\n";
  }
  std::ostringstream cmd;
  cmd << "'" << ZORVIKA_BINARY << "' --headless --seed 3 --content '" << ZORVIKA_SOURCE_DIR << "/content' --store '"
      << (dir / "p.db").string() << "' --set zorv_currentLvl=" << map << " --scene " << MapTable::at(map).scene << " "
      << mode.autoplay << " --until " << mode.until << " --script '" << (dir / "dumps.txt").string() << "' --events '"
      << (dir / "e.jsonl").string() << "' >/dev/null 2>&1";
  const int status = std::system(cmd.str().c_str());
  std::string events = status == 0 ? readAll(dir / "e.jsonl") : "";
  fs::remove_all(dir);
  return events;
}

// One line a dump: the clock, the balance, the ramp's step and the live balls.
std::vector<std::string> dumpLines(const std::string& events) {
  std::vector<std::string> lines;
  std::istringstream in(events);
  for (std::string line; std::getline(in, line);) {
    const auto e = nlohmann::json::parse(line, nullptr, false);
    if (e.is_discarded() || e.value("event", "") != "dump") continue;
    int coins = 0, step = 0, balls = 0;
    for (const auto& o : e["objects"]) {
      const std::string tag = o.value("tag", "");
      if (tag.size() == 6 && tag.rfind("Enemy", 0) == 0 && o.value("active", false) && o.value("layer", 0) == 8) ++balls;
      const auto c = o["components"].find("PlayerManager");
      if (c == o["components"].end()) continue;
      coins = c->value("ballCountScore", 0);
      step = c->value("difficultyNo", 0);
    }
    char text[96];
    std::snprintf(text, sizeof text, "@%g coins %d step %d balls %d", e.value("t", 0.0), coins, step, balls);
    lines.push_back(text);
  }
  return lines;
}

struct Golden {
  std::string hash;
  std::vector<std::string> dumps;
};

// "MODE HASH" lines, each followed by its "MODE @T ..." dump lines.
std::map<std::string, Golden> readGolden(const fs::path& file) {
  std::map<std::string, Golden> golden;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const auto space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string mode = line.substr(0, space), rest = line.substr(space + 1);
    if (rest.rfind("@", 0) == 0) golden[mode].dumps.push_back(rest);
    else golden[mode].hash = rest;
  }
  return golden;
}

// Where two runs part: the first dump line that differs, or that one run lacks.
std::string firstParting(const std::vector<std::string>& was, const std::vector<std::string>& now) {
  for (std::size_t i = 0; i < std::max(was.size(), now.size()); ++i) {
    const std::string a = i < was.size() ? was[i] : "(none)", b = i < now.size() ? now[i] : "(none)";
    if (a != b) return "first parting dump: committed " + a + ", now " + b;
  }
  return "every dump line agrees: the runs part in events between dumps";
}

class GoldenReplay : public ::testing::TestWithParam<int> {};

TEST_P(GoldenReplay, EventsMatchTheCommittedHash) {
  const int map = GetParam();
  const MapRow& row = MapTable::at(map);
  const bool rewrite = std::getenv("ZORVIKA_REWRITE_GOLDEN") != nullptr;
  const std::map<std::string, Golden> committed = readGolden(goldenFile(row));
  std::ostringstream written;
  for (const ReplayMode& mode : kModes) {
    const std::string events = replay(map, mode);
    ASSERT_FALSE(events.empty()) << row.name << " " << mode.name << ": the run failed or wrote no events";
    const std::string hash = fnv1a(events);
    const std::vector<std::string> dumps = dumpLines(events);
    written << mode.name << " " << hash << "\n";
    for (const std::string& d : dumps) written << mode.name << " " << d << "\n";
    if (rewrite) continue;
    auto it = committed.find(mode.name);
    ASSERT_NE(it, committed.end()) << goldenFile(row) << " has no hash for '" << mode.name << "'";
    EXPECT_EQ(hash, it->second.hash) << row.name << " " << mode.name << ": the game played differently; "
                                     << firstParting(it->second.dumps, dumps)
                                     << " (ZORVIKA_REWRITE_GOLDEN=1 rewrites the golden files when the change of "
                                        "behaviour is meant)";
  }
  if (rewrite) std::ofstream(goldenFile(row)) << written.str();
}

INSTANTIATE_TEST_SUITE_P(EveryMap, GoldenReplay, ::testing::Range(1, MapTable::kMaps + 1),
                         [](const auto& info) { return std::string(MapTable::at(info.param).name); });

}  // namespace
