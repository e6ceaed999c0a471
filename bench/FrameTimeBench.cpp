// Frame time of the renderer at 1280x720: 200 balls in view, a HUD and a
// dialog (panel, texts, two buttons), including the buffer swap, vsync off,
// beside a bare clear-and-swap frame. Skips when no GLES 3 window opens.
#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "bench/support/Figures.h"

#include "engine/render/Renderer.h"
#include "tests/support/SampleFrame.h"
#include "engine/platform/Window.h"

using namespace engine;

namespace {

struct Context {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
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
    return out;
  }();
  return c;
}

// Best mean frame time of the repetitions, by benchmark.
std::map<std::string, double> best;

void frame(benchmark::State& state, const char* key, int balls, bool dialog, bool shadowMap, bool bare = false,
           bool marks = false) {
  Context& c = context();
  if (!c.renderer) {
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
    c.renderer->render(f);
    c.window->swap();
    c.window->pollEvents(input);
    t += 1.0f / 60.0f;
  }
  const double mean = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(state.iterations());
  auto [it, fresh] = best.try_emplace(key, mean);
  if (!fresh) it->second = std::min(it->second, mean);
  const RenderStats& s = c.renderer->stats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["calls"] = s.drawCalls;
  state.counters["tris"] = s.triangles;
  state.SetLabel(c.window->driver() + " " + std::to_string(input.width) + "x" +
                 std::to_string(input.height));
}

// The target: 10 ms with the pass defaults (contact shadows).
void BM_Frame200BallsDialog(benchmark::State& s) { frame(s, "dialog", 200, true, false); }
// Nothing drawn: the floor of what a frame costs here.
void BM_FrameClearSwap(benchmark::State& s) { frame(s, "bare", 0, false, false, true); }
// The same with the opt-in shadow map.
void BM_Frame200BallsDialogShadowMap(benchmark::State& s) { frame(s, "shadowmap", 200, true, true); }
// The same with colour marks on every ball.
void BM_Frame200BallsDialogMarks(benchmark::State& s) { frame(s, "marks", 200, true, false, false, true); }
// The track and props only, no dialog.
void BM_FrameNoBalls(benchmark::State& s) { frame(s, "noballs", 0, false, false); }

}  // namespace

BENCHMARK(BM_Frame200BallsDialog)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_FrameClearSwap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_Frame200BallsDialogShadowMap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Frame200BallsDialogMarks)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_FrameNoBalls)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const std::string label = context().window ? " (" + context().window->driver() + ")" : "";
  if (auto it = best.find("dialog"); it != best.end())
    bench::figure("window frame, 200 balls and a dialog, 1280x720" + label, it->second * 1e3, "ms", "<=", 10);
  if (auto it = best.find("marks"); it != best.end())
    bench::figure("window frame, 200 marked balls and a dialog, 1280x720" + label, it->second * 1e3, "ms", "<=", 10);
  if (auto it = best.find("bare"); it != best.end())
    std::printf("  bare clear-and-swap frame: %.2f ms\n", it->second * 1e3);
  return 0;
}
