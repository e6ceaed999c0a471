// Entry point of the browser build: the same app, game and window frontend as
// main.cpp, one frame per animation frame, the store on lasting storage. For
// the frame-rate benchmark (page address ?crowd=N) it keeps N balls live.
#include <emscripten.h>

#include <iostream>
#include <memory>

#include "app/App.h"
#include "app/Session.h"
#include "app/WindowFrontend.h"
#include "app/ZorvikaGame.h"
#include "game/tools/BallCrowd.h"
#include "engine/core/Engine.h"
#include "app/Replay.h"
#include "engine/platform/BrowserStorage.h"

namespace {

// Lives as long as the page: the browser calls back into it every frame.
struct WebRun {
  app::ZorvikaGame game;
  app::AppExtensions extensions;
  app::App app{std::cout, std::cerr, std::cin};
  std::unique_ptr<app::Session> session;
  int crowd = 0;  // balls kept live, 0: the game as it plays
  int frames = 0;
};

// Between frames, as the desktop benchmarks do: the player's trigger off so
// the crowd rolls past, and the balls that left topped up.
void keepCrowd(WebRun& run) {
  engine::Engine& engine = run.session->engine();
  if (!engine.hasScene()) return;
  game::BallCrowd::disablePlayerTrigger(engine.scene());
  game::BallCrowd::topUp(engine.scene(), run.crowd, ++run.frames);
}

// A finished game's replay goes to the page, which offers it for download
// while the map stays.
void offerReplays(engine::Engine& engine) {
  engine.replays().addListener([](const std::string& bytes) {
    std::string reason;
    const std::optional<app::Replay> replay = app::Replay::decode(bytes, reason);
    const int map = replay ? replay->claim.map : 0;
    EM_ASM({ if (Module.replayReady) Module.replayReady(HEAPU8.subarray($0, $0 + $1), $2); }, bytes.data(),
           bytes.size(), map);
  });
  engine.addSceneListener([](int) { EM_ASM({ if (Module.replayGone) Module.replayGone(); }); });
}

void ended(int code) {
  EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, code);
}

void frame(void* arg) {
  auto* run = static_cast<WebRun*>(arg);
  static bool first = true;
  if (run->crowd > 0 && !first) keepCrowd(*run);
  if (run->session->step()) {
    if (first) EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
    first = false;
    return;
  }
  emscripten_cancel_main_loop();
  ended(run->session->finish());
}

}  // namespace

int main(int argc, char** argv) {
  static WebRun run;
  run.extensions.game = &run.game;
  run.extensions.window = &app::WindowFrontend::open;
  run.app.setSessionRunner([](std::unique_ptr<app::Session> session) {
    run.session = std::move(session);
    return 0;
  });
  const int code = run.app.run(argc, argv, run.extensions);
  if (!run.session) {
    ended(code);
    return code;
  }
  run.session->setStoreCommitHook(&engine::BrowserStorage::sync);
  engine::BrowserStorage::setWaitHook([] { run.session->storeWaits(); });
  run.crowd = EM_ASM_INT({ return Module.crowd | 0; });
  if (!run.session->start()) {
    ended(run.session->finish());
    return 1;
  }
  offerReplays(run.session->engine());
  emscripten_set_main_loop_arg(frame, &run, 0, false);
  return 0;
}
