// Frame time at 1280x720, vsync off, swap included: a map scene in play with
// 200 of its balls and the continue dialog open (engine frame, scene renderer,
// renderer), the renderer's synthetic sample frame, and a bare clear-and-swap
// frame; the sample frame once more with 4x multisampling forced on (off by
// default on a software rasteriser). Skips when no GLES 3 window opens. With ZORVIKA_BENCH_SCREENSHOT set
// to a PNG path, the map frame is written there once measured.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "app/PictureCache.h"
#include "game/tools/BallCrowd.h"
#include "bench/support/Figures.h"
#include "bench/support/MapSession.h"
#include "engine/core/Scene.h"
#include "engine/render/SceneRenderer.h"
#include "game/hud/MapDialogs.h"

#include "engine/render/server/Renderer.h"
#include "tests/support/SampleFrame.h"
#include "engine/platform/Window.h"

using namespace engine;

namespace {

struct Context {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Renderer> multisampled;  // 4 samples wherever the context offers them
  std::string error;
};

Context& context() {
  static Context c = [] {
    Context out;
    WindowOptions wo;
    wo.width = 1280;
    wo.height = 720;
    wo.resizable = false;
    wo.vsync = false;
    wo.offscreenFallback = true;
    out.window = Window::open(wo, out.error);
    if (out.window) out.renderer = Renderer::create({}, out.error);
    if (out.renderer) out.multisampled = Renderer::create({.msaaSamples = 4}, out.error);
    return out;
  }();
  return c;
}

// Best mean frame time of the repetitions, by benchmark.
std::map<std::string, double> best;

void frame(benchmark::State& state, const char* key, int balls, bool dialog, bool shadowMap, bool bare = false,
           bool marks = false, bool multisampled = false) {
  Context& c = context();
  Renderer* renderer = multisampled ? c.multisampled.get() : c.renderer.get();
  if (!renderer) {
    state.SkipWithError(("no GLES 3 window: " + c.error).c_str());
    return;
  }
  WindowInput input;
  c.window->pollEvents(input);
  float t = 0.0f;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    RenderFrame f;
    if (bare) {
      f.width = input.width;
      f.height = input.height;
    } else {
      f = sampleFrame(
          {.width = input.width, .height = input.height, .balls = balls, .dialog = dialog, .marks = marks, .time = t});
      f.passes[0].shadows = shadowMap;
    }
    renderer->render(f);
    c.window->swap();
    c.window->pollEvents(input);
    t += 1.0f / 60.0f;
  }
  const double mean = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(state.iterations());
  auto [it, fresh] = best.try_emplace(key, mean);
  if (!fresh) it->second = std::min(it->second, mean);
  const RenderStats& s = renderer->stats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["calls"] = s.drawCalls;
  state.counters["tris"] = s.triangles;
  state.counters["samples"] = s.samples;
  state.SetLabel(c.window->driver() + " " + std::to_string(input.width) + "x" +
                 std::to_string(input.height));
}

// ---- a map scene ---------------------------------------------------------------

constexpr int kMapBalls = 200;

// Road in play, its player's trigger off so the crowd rolls past, 200 balls
// live and the continue dialog open, drawn as the window front end draws it.
struct MapFrame {
  std::unique_ptr<bench::MapSession> session;
  SceneRenderer scene;
  std::unique_ptr<app::PictureCache> pictures;
  int frame = 0;
  bool wired = false;  // renderer hooks set
  std::string error;
};

MapFrame& mapFrame(Context& c) {
  static MapFrame m = [&c] {
    MapFrame out;
    out.session = std::make_unique<bench::MapSession>(2, 2, false);
    if (!out.session->loaded()) {
      out.error = out.session->error();
      return out;
    }
    Engine& engine = out.session->engine();
    out.session->runUntil(1.0);
    game::BallCrowd::disablePlayerTrigger(engine.scene());
    while (game::BallCrowd::live(engine.scene()) < kMapBalls || engine.clock().now() < 20.0f) {
      game::BallCrowd::topUp(engine.scene(), kMapBalls, ++out.frame);
      out.session->frame();
    }
    for (const auto& o : engine.scene().objects())
      if (auto* controls = o->getComponent<MapDialogs>()) controls->ShowContinueDialog();
    return out;
  }();
  if (m.session && m.session->loaded() && !m.wired) {
    m.wired = true;
    m.pictures = std::make_unique<app::PictureCache>(m.session->engine(), *c.renderer);
    m.pictures->wire(m.scene);
    m.session->setRender([&c] {
      Engine& engine = m.session->engine();
      RenderFrame& f = m.scene.build(engine.scene(), engine.screen().width(), engine.screen().height(),
                                     engine.clock().now());
      f.outputWidth = engine.screen().deviceWidth();
      f.outputHeight = engine.screen().deviceHeight();
      c.renderer->render(f);
    });
  }
  return m;
}

void BM_MapFrame200BallsDialog(benchmark::State& state) {
  Context& c = context();
  if (!c.renderer) {
    state.SkipWithError(("no GLES 3 window: " + c.error).c_str());
    return;
  }
  MapFrame& m = mapFrame(c);
  if (!m.session || !m.session->loaded()) {
    state.SkipWithError(("Road did not load: " + m.error).c_str());
    return;
  }
  Scene& scene = m.session->engine().scene();
  WindowInput input;
  double seconds = 0.0;
  int live = 0;
  for (auto _ : state) {
    game::BallCrowd::topUp(scene, kMapBalls, ++m.frame);  // not timed: the bench's part
    live = game::BallCrowd::live(scene);
    const auto t0 = std::chrono::steady_clock::now();
    m.session->frame();
    c.window->swap();
    c.window->pollEvents(input);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    seconds += s;
  }
  const double mean = seconds / static_cast<double>(state.iterations());
  auto [it, fresh] = best.try_emplace("map", mean);
  if (!fresh) it->second = std::min(it->second, mean);
  const RenderStats& s = c.renderer->stats();
  state.counters["live_balls"] = live;
  state.counters["calls"] = s.drawCalls;
  state.counters["tris"] = s.triangles;
  state.SetLabel(c.window->driver() + " Road");
}

// Writes the map frame for a look (ZORVIKA_BENCH_SCREENSHOT).
void writeMapScreenshot() {
  const char* file = std::getenv("ZORVIKA_BENCH_SCREENSHOT");
  Context& c = context();
  if (!file || !c.renderer) return;
  MapFrame& m = mapFrame(c);
  if (!m.session || !m.session->loaded()) return;
  // Draws a fresh frame to capture. The screenshot has to come before the swap, after which the
  // back buffer's contents are no longer certain.
  m.session->frame();
  std::string error;
  if (!c.renderer->screenshot(file, error)) std::fprintf(stderr, "screenshot: %s\n", error.c_str());
  c.window->swap();
}

// The synthetic frame: 10 ms with the pass defaults (contact shadows).
void BM_Frame200BallsDialog(benchmark::State& s) { frame(s, "dialog", 200, true, false); }
// Nothing drawn: the floor of what a frame costs here.
void BM_FrameClearSwap(benchmark::State& s) { frame(s, "bare", 0, false, false, true); }
// The same with the opt-in shadow map.
void BM_Frame200BallsDialogShadowMap(benchmark::State& s) { frame(s, "shadowmap", 200, true, true); }
// The same with colour marks on every ball.
void BM_Frame200BallsDialogMarks(benchmark::State& s) { frame(s, "marks", 200, true, false, false, true); }
// The track and props only, no dialog.
void BM_FrameNoBalls(benchmark::State& s) { frame(s, "noballs", 0, false, false); }

void BM_Frame200BallsDialogMultisampled(benchmark::State& s) {
  frame(s, "multisampled", 200, true, false, false, false, true);
}

}  // namespace

BENCHMARK(BM_MapFrame200BallsDialog)->Unit(benchmark::kMillisecond)->UseManualTime()->MeasureProcessCPUTime()->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_Frame200BallsDialog)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_FrameClearSwap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_Frame200BallsDialogShadowMap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Frame200BallsDialogMarks)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_FrameNoBalls)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Frame200BallsDialogMultisampled)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  writeMapScreenshot();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const std::string label = context().window ? " (" + context().window->driver() + ")" : "";
  if (auto it = best.find("map"); it != best.end())
    bench::figure("window frame, Road in play, 200 balls and the continue dialog, 1280x720" + label,
                  it->second * 1e3, "ms", "<=", 10);
  if (auto it = best.find("dialog"); it != best.end())
    std::printf("  synthetic sample frame, 200 balls and a dialog: %.2f ms\n", it->second * 1e3);
  if (auto it = best.find("marks"); it != best.end())
    bench::figure("window frame, 200 marked balls and a dialog, 1280x720" + label, it->second * 1e3, "ms", "<=", 10);
  if (auto it = best.find("multisampled"); it != best.end())
    std::printf("  synthetic sample frame, 4x multisampling forced: %.2f ms\n", it->second * 1e3);
  if (auto it = best.find("bare"); it != best.end())
    std::printf("  bare clear-and-swap frame: %.2f ms\n", it->second * 1e3);
  return 0;
}
