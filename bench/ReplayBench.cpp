// ReplayBench: one 185 s game slid through by the swipe player on every map,
// recorded by the real binary; the size of its replay and the time the
// binary takes to re-run it headless (start-up, checks and the whole game).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench/support/Figures.h"
#include "bench/support/MapSession.h"
#include "game/maps/MapTable.h"

namespace {

namespace fs = std::filesystem;
using game::MapTable;

struct MapReplay {
  fs::path file;
  std::uintmax_t bytes = 0;
  double best = 0.0;  // seconds of the fastest re-run
  bool ok = true;
};
std::map<int, MapReplay> replays;

const fs::path& workDir() {
  static const fs::path dir = fs::temp_directory_path() / ("zorvika-replay-bench-" + std::to_string(::getpid()));
  return dir;
}

// Appended piece by piece: gcc 12 warns (falsely, -Wrestrict) on "'" + string.
std::string inQuotes(const fs::path& p) {
  std::string out = "'";
  out.append(p.string()).append("'");
  return out;
}

// Plays and exports the map's game once; the replay file stays for the runs.
MapReplay record(int map) {
  const fs::path dir = workDir() / std::to_string(map);
  fs::create_directories(dir);
  MapReplay r;
  r.file = dir / "game.rpl";
  const std::string bin = inQuotes(ZORVIKA_BINARY), store = inQuotes(dir / "p.db");
  const std::string play = bin + " --headless --seed 3 --content " + inQuotes(bench::contentDir()) + " --store " + store +
                           " --set zorv_currentLvl=" + std::to_string(map) + " --scene " +
                           std::to_string(MapTable::at(map).scene) + " --autoplay swipe --until 185.1 --events /dev/null" +
                           " >/dev/null 2>&1";
  const std::string out = bin + " replay-export " + store + " 1 " + inQuotes(r.file) + " >/dev/null 2>&1";
  r.ok = std::system(play.c_str()) == 0 && std::system(out.c_str()) == 0;
  std::error_code ec;
  r.bytes = r.ok ? fs::file_size(r.file, ec) : 0;
  return r;
}

void BM_ReplayReRun(benchmark::State& state) {
  const int map = static_cast<int>(state.range(0));
  MapReplay& r = replays[map];
  if (r.file.empty()) r = record(map);
  if (!r.ok) {
    state.SkipWithError("recording the game failed");
    return;
  }
  const std::string run = inQuotes(ZORVIKA_BINARY) + " --headless --content " + inQuotes(bench::contentDir()) +
                          " --replay " + inQuotes(r.file) + " --events /dev/null >/dev/null 2>&1";
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const int status = std::system(run.c_str());
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (status != 0) {
      r.ok = false;
      state.SkipWithError("the replay was refused");
      return;
    }
    state.SetIterationTime(s);
    if (r.best == 0.0 || s < r.best) r.best = s;
  }
  state.SetLabel(MapTable::at(map).name);
}
BENCHMARK(BM_ReplayReRun)->DenseRange(1, MapTable::kMaps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void printFigures() {
  for (const auto& [map, r] : replays) {
    if (!r.ok) continue;
    const std::string name = MapTable::at(map).name;
    bench::figure("replay of a 185 s slid game, " + name, static_cast<double>(r.bytes) / 1024.0, "KiB", "<=", 32);
    bench::figure("headless re-run of that replay, " + name, r.best, "s", "<", 0.3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printFigures();
  std::error_code ec;
  fs::remove_all(workDir(), ec);
  return 0;
}
