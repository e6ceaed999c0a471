// FrameCostBench: a whole frame of play with 200 (and with 50) live balls on
// Rock, River and Hill at difficulty step 10 (physics steps due, every per-frame hook,
// the built-in player tapping, balls spawning and being destroyed), against
// the time Bullet's own step takes for the same bodies in the same frames;
// and that those frames place no widget again (the layout skips them all).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "game/tools/BallCrowd.h"
#include "bench/support/Figures.h"
#include "bench/support/MapSession.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsScene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kStep10 = 151.0;  // step 10 is taken 150 s into the game
constexpr int kWindowFrames = 120;

struct MapCase {
  const char* name;
  int scene;
  int map;
};
constexpr MapCase kMaps[] = {{"Rock", 5, 5}, {"River", 5, 6}, {"Hill", 8, 9}};

struct Best {
  double frame = std::numeric_limits<double>::infinity();  // seconds per frame
  double bullet = 0.0;                                     // Bullet's share of that window
  double ratio = std::numeric_limits<double>::infinity();
  int live = 0;
  bool lost = false;
  std::uint64_t placed = 0;  // widgets placed again in every timed frame
  int frames = 0;
};
std::map<std::string, Best> best;

void BM_FrameWithBalls(benchmark::State& state) {
  const MapCase& m = kMaps[state.range(0)];
  const int kLiveBalls = static_cast<int>(state.range(1));
  bench::MapSession session(m.scene, m.map, true);
  if (!session.loaded()) {
    state.SkipWithError(session.error().c_str());
    return;
  }
  // The crowd would soon reach the player and end the game: its trigger is
  // switched off, so balls roll past and leave through the map's bounds.
  game::BallCrowd::disablePlayerTrigger(session.engine().scene());
  session.runUntil(kStep10 - 4.0);
  int frame = 0;
  while (session.engine().clock().nowPrecise() < kStep10) {
    game::BallCrowd::topUp(session.engine().scene(), kLiveBalls, ++frame);
    session.frame();
  }
  Best& b = best[std::to_string(kLiveBalls) + " " + m.name];
  for (auto _ : state) {
    double frameSeconds = 0.0;
    const double bullet0 = session.engine().scene().physics().world().bulletSeconds();
    const std::uint64_t placed0 = session.engine().widgetsPlaced();
    int liveSum = 0;
    for (int i = 0; i < kWindowFrames; ++i) {
      game::BallCrowd::topUp(session.engine().scene(), kLiveBalls, ++frame);  // not timed: the bench's part
      liveSum += game::BallCrowd::live(session.engine().scene());
      const auto t0 = Clock::now();
      session.frame();
      frameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double bullet = session.engine().scene().physics().world().bulletSeconds() - bullet0;
    b.placed += session.engine().widgetsPlaced() - placed0;
    b.frames += kWindowFrames;
    state.SetIterationTime(frameSeconds / kWindowFrames);
    if (frameSeconds / bullet < b.ratio) {
      b.ratio = frameSeconds / bullet;
      b.frame = frameSeconds / kWindowFrames;
      b.bullet = bullet / kWindowFrames;
    }
    b.live = liveSum / kWindowFrames;
    b.lost = b.lost || session.playerField("isLost") != 0.0;
  }
  state.counters["live_balls"] = b.live;
  state.counters["difficulty"] = session.playerField("difficultyNo");
  state.counters["ratio"] = b.ratio;
  state.SetLabel(m.name);
}
BENCHMARK(BM_FrameWithBalls)
    ->ArgsProduct({{0, 1, 2}, {200, 50}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [name, b] : best) {
    if (!std::isfinite(b.ratio)) continue;
    char what[160];
    const std::string map = name.substr(name.find(' ') + 1);
    const bool crowd = name.rfind("200 ", 0) == 0;
    std::snprintf(what, sizeof what, "frame cost, %d live balls, %s step 10: %.0f us a frame, Bullet %.0f us%s", b.live,
                  map.c_str(), b.frame * 1e6, b.bullet * 1e6, b.lost ? " (GAME LOST)" : "");
    // With fewer balls the frame's fixed walks weigh more beside Bullet's step.
    bench::figure(what, b.ratio, "x Bullet", "<=", crowd ? 1.05 : 1.10);
    // A widget changed in every frame (a bar's fill, a text) must not cost
    // its whole canvas a layout: play moves none of them.
    std::snprintf(what, sizeof what, "widgets placed again in %d frames of play, %s step 10", b.frames, map.c_str());
    bench::figure(what, static_cast<double>(b.placed), "widgets", "<=", 0);
  }
  return 0;
}
