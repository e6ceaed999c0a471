// Golden replays: a seeded run of every map, with the built-in player in each
// mode and left alone, hashed and compared with the hash committed under
// tests/golden/. ZORVIKA_REWRITE_GOLDEN=1 writes the hashes anew instead.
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

std::map<std::string, std::string> readHashes(const fs::path& file) {
  std::map<std::string, std::string> hashes;
  std::ifstream in(file);
  for (std::string mode, hash; in >> mode >> hash;) hashes[mode] = hash;
  return hashes;
}

class GoldenReplay : public ::testing::TestWithParam<int> {};

TEST_P(GoldenReplay, EventsMatchTheCommittedHash) {
  const int map = GetParam();
  const MapRow& row = MapTable::at(map);
  const bool rewrite = std::getenv("ZORVIKA_REWRITE_GOLDEN") != nullptr;
  const std::map<std::string, std::string> committed = readHashes(goldenFile(row));
  std::ostringstream written;
  for (const ReplayMode& mode : kModes) {
    const std::string events = replay(map, mode);
    ASSERT_FALSE(events.empty()) << row.name << " " << mode.name << ": the run failed or wrote no events";
    const std::string hash = fnv1a(events);
    written << mode.name << " " << hash << "\n";
    if (rewrite) continue;
    auto it = committed.find(mode.name);
    ASSERT_NE(it, committed.end()) << goldenFile(row) << " has no hash for '" << mode.name << "'";
    EXPECT_EQ(hash, it->second) << row.name << " " << mode.name
                                << ": the game played differently (ZORVIKA_REWRITE_GOLDEN=1 rewrites the hashes when "
                                   "the change of behaviour is meant)";
  }
  if (rewrite) std::ofstream(goldenFile(row)) << written.str();
}

INSTANTIATE_TEST_SUITE_P(EveryMap, GoldenReplay, ::testing::Range(1, MapTable::kMaps + 1),
                         [](const auto& info) { return std::string(MapTable::at(info.param).name); });

}  // namespace
