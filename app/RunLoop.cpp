// RunLoop: the frame hooks (window, then script, then the game) and the end conditions,
// checked after each whole frame.
#include "app/RunLoop.h"

#include "app/Frontend.h"
#include "app/GameModule.h"
#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"

namespace app {

RunLoop::End RunLoop::run() {
  while (step()) {
  }
  return end();
}

bool RunLoop::step() { return engine_.frame(hooks_) && !reachedUntil(); }

RunLoop::End RunLoop::end() const { return engine_.error().empty() ? End::Normal : End::SceneFailed; }

engine::FrameHooks RunLoop::makeHooks() {
  engine::FrameHooks hooks;
  hooks.input = [this] {
    // The script feeds after the window, so a scripted touch wins.
    if (frontend_ && !quiet_ && !frontend_->feedInput(engine_.input())) engine_.quit();
    if (inputStart_) inputStart_();
    if (services_) services_(engine_);
    script_.onInput();
    if (game_) game_->feedInput(engine_);
    if (afterInput_) afterInput_();
  };
  if (frontend_)
    hooks.render = [this] {
      if (!quiet_) frontend_->render(engine_);
    };
  hooks.afterRemovals = [this] {
    script_.afterRemovals();
    if (afterFrame_) afterFrame_();
  };
  return hooks;
}

bool RunLoop::reachedUntil() const {
  // Same slack as script times: frame times are exact fractions of a second.
  return until_ && engine_.clock().nowPrecise() + 1e-9 >= *until_;
}

}  // namespace app
