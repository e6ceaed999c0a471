// HeadlessGameBench: a whole autoplayed game on every map, start to success
// dialog, as the real binary runs it (speed against real time and peak
// memory), scene load in this process, and allocations in steady play
// (global operator new is counted in this program).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bench/support/Figures.h"
#include "bench/support/MapSession.h"
#include "engine/core/Scene.h"
#include "game/maps/MapTable.h"

// ---- allocation counting ------------------------------------------------------

namespace {
std::atomic<long> allocations{0};
}

// GCC pairs the inlined malloc with the free below and cannot see they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct MapCase {
  const char* name;
  int scene;
  int map;
};
constexpr std::array<MapCase, MapTable::kMaps> kMaps = [] {
  std::array<MapCase, MapTable::kMaps> maps{};
  for (int map = 1; map <= MapTable::kMaps; ++map)
    maps[static_cast<std::size_t>(map - 1)] = {MapTable::at(map).name, MapTable::at(map).scene, map};
  return maps;
}();
// The success dialog opens in the first frame past 185 s of play.
constexpr double kSuccessAt = 185.1;

// ---- a whole game through the real binary ----------------------------------------

struct GameRun {
  double seconds = 0.0;  // wall time
  long peakKiB = 0;
  bool won = false;
};

GameRun playWholeGame(const MapCase& m) {
  const fs::path dir = fs::temp_directory_path() / ("zorvika-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string store = (dir / "p.db").string(), events = (dir / "events.jsonl").string();
  std::vector<std::string> args{ZORVIKA_BINARY, "--headless", "--seed", "3", "--content", bench::contentDir(),
                                "--store", store, "--set", "zorv_currentLvl=" + std::to_string(m.map),
                                "--scene", std::to_string(m.scene), "--autoplay", "--until",
                                std::to_string(kSuccessAt), "--events", events};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  GameRun r;
  pid_t pid = 0;
  const auto t0 = Clock::now();
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    r.peakKiB = usage.ru_maxrss;
    // Won: the success stage stores the map to show next (zorvShowLvl = 1).
    std::ifstream in(events);
    std::stringstream text;
    text << in.rdbuf();
    r.won = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
            text.str().find(R"("key":"zorvShowLvl","value":1)") != std::string::npos;
  }
  posix_spawn_file_actions_destroy(&files);
  fs::remove_all(dir);
  return r;
}

std::map<int, GameRun> bestGame;  // by map

void BM_WholeGame(benchmark::State& state) {
  const MapCase& m = kMaps[state.range(0)];
  GameRun& best = bestGame[m.map];
  for (auto _ : state) {
    GameRun r = playWholeGame(m);
    state.SetIterationTime(r.seconds);
    if (best.seconds == 0.0 || r.seconds < best.seconds) best.seconds = r.seconds, best.won = r.won;
    best.peakKiB = std::max(best.peakKiB, r.peakKiB);
  }
  state.counters["x_real_time"] = kSuccessAt / best.seconds;
  state.counters["peak_MiB"] = static_cast<double>(best.peakKiB) / 1024.0;
  state.SetLabel(m.name);
}
BENCHMARK(BM_WholeGame)->DenseRange(0, 8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- scene load --------------------------------------------------------------------

// Menu and each map scene: load plus the first frame (where set-up runs).
std::map<int, double> bestLoad;  // by scene index

void BM_SceneLoad(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  // The first map that plays the scene; the menu runs with map 1 chosen.
  int map = 1;
  for (const MapCase& m : kMaps)
    if (m.scene == scene) {
      map = m.map;
      break;
    }
  double& best = bestLoad[scene];
  for (auto _ : state) {
    const auto t0 = Clock::now();
    bench::MapSession session(scene, map, false);
    session.frame();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!session.loaded()) {
      state.SkipWithError(session.error().c_str());
      return;
    }
    state.SetIterationTime(s);
    if (best == 0.0 || s < best) best = s;
  }
}
BENCHMARK(BM_SceneLoad)->DenseRange(0, 8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- allocations in steady play --------------------------------------------------

struct AllocationCount {
  long total = -1;
  long quietFrames = 0;       // frames that spawned and removed nothing
  long quietAllocations = 0;  // allocations made in those
  long busyAllocations = 0;
};
std::map<int, AllocationCount> allocationsByMap;

// Objects, balls on the tap layer and the newest object: a frame changing
// none spawned, tapped or removed nothing (a spawn and a removal in one
// frame leave the count as it was, not the newest object).
std::tuple<std::size_t, int, std::uint64_t> shape(engine::Scene& scene) {
  int tapLayer = 0;
  for (const auto& o : scene.objects()) tapLayer += o->layer() == 8;
  return {scene.objects().size(), tapLayer, scene.objects().empty() ? 0 : scene.objects().back()->id()};
}

void BM_AllocationsIn600Frames(benchmark::State& state) {
  const MapCase& m = kMaps[state.range(0)];
  AllocationCount& count = allocationsByMap[m.map];
  for (auto _ : state) {
    bench::MapSession session(m.scene, m.map, true);
    session.runUntil(60.0);
    AllocationCount c;
    c.total = 0;
    for (int i = 0; i < 600; ++i) {
      auto before = shape(session.engine().scene());
      const long a0 = allocations.load();
      session.frame();
      const long made = allocations.load() - a0;
      c.total += made;
      if (shape(session.engine().scene()) == before) c.quietFrames++, c.quietAllocations += made;
      else c.busyAllocations += made;
    }
    count = c;
  }
  state.counters["allocations"] = static_cast<double>(count.total);
  state.counters["quiet_frame_allocations"] = static_cast<double>(count.quietAllocations);
  state.SetLabel(m.name);
}
BENCHMARK(BM_AllocationsIn600Frames)->Arg(1)->Arg(4)->Arg(8)->Iterations(1);

void printFigures() {
  double slowest = std::numeric_limits<double>::infinity();
  long peak = 0;
  for (const MapCase& m : kMaps) {
    auto it = bestGame.find(m.map);
    if (it == bestGame.end()) continue;
    const double speed = kSuccessAt / it->second.seconds;
    slowest = std::min(slowest, speed);
    peak = std::max(peak, it->second.peakKiB);
    bench::figure(std::string("whole game, ") + m.name + (it->second.won ? ", won" : ", NOT WON"), speed,
                  "x real time", ">=", 1000);
  }
  if (peak > 0) bench::figure("peak memory of a headless game (largest map)", static_cast<double>(peak) / 1024.0, "MiB", "<", 32);
  for (const auto& [scene, s] : bestLoad)
    bench::figure("scene load + first frame, scene " + std::to_string(scene) + (scene == 0 ? " (menu)" : ""), s * 1e3,
                  "ms", "<", 20);
  for (const auto& [map, c] : allocationsByMap) {
    if (c.total < 0) continue;
    const char* name = kMaps[map - 1].name;
    bench::figure(std::string("allocations in 600 frames of play, ") + name + ", " + std::to_string(c.quietFrames) +
                      " frames spawning and removing nothing",
                  static_cast<double>(c.quietAllocations), "", "<=", 0);
    std::printf("  (%s: %ld allocations in all, %ld in the %ld frames that spawn, tap or remove balls)\n", name,
                c.total, c.busyAllocations, 600 - c.quietFrames);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printFigures();
  return 0;
}
