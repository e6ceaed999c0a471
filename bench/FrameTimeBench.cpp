// Frame time of the renderer at 1280x720: 200 balls in view, a HUD and a
// dialog (panel, texts, two buttons), including the buffer swap, vsync off.
// Skips with a message when no GLES 3 window opens.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

void frame(benchmark::State& state, int balls, bool dialog, bool shadowMap) {
  Context& c = context();
  if (!c.renderer) {
    state.SkipWithError(("no GLES 3 window: " + c.error).c_str());
    return;
  }
  WindowInput input;
  c.window->pollEvents(input);
  float t = 0.0f;
  for (auto _ : state) {
    RenderFrame f = sampleFrame({.width = input.width, .height = input.height, .balls = balls,
                                 .dialog = dialog, .time = t});
    f.passes[0].shadows = shadowMap;
    c.renderer->render(f);
    c.window->swap();
    c.window->pollEvents(input);
    t += 1.0f / 60.0f;
  }
  const RenderStats& s = c.renderer->stats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["calls"] = s.drawCalls;
  state.counters["tris"] = s.triangles;
  state.SetLabel(c.window->driver() + " " + std::to_string(input.width) + "x" +
                 std::to_string(input.height));
}

// The target: 60 fps (16.7 ms) with the pass defaults (contact shadows).
void BM_Frame200BallsDialog(benchmark::State& s) { frame(s, 200, true, false); }
// The same with the opt-in shadow map.
void BM_Frame200BallsDialogShadowMap(benchmark::State& s) { frame(s, 200, true, true); }
// The track and props only, no dialog.
void BM_FrameNoBalls(benchmark::State& s) { frame(s, 0, false, false); }

}  // namespace

BENCHMARK(BM_Frame200BallsDialog)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Frame200BallsDialogShadowMap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FrameNoBalls)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
