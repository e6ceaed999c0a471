// RunLoop: drives engine frames until the run ends (quit, --until, a closed
// window or a failed scene load), wiring the script, an optional window and
// the game's own input in. A browser calls step() once per animation frame.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Engine.h"

namespace app {

class Frontend;
class GameModule;
class ScriptRunner;

class RunLoop {
 public:
  enum class End { Normal, SceneFailed };

  RunLoop(engine::Engine& engine, ScriptRunner& script, std::optional<double> until, Frontend* frontend = nullptr,
          GameModule* game = nullptr, std::function<void(engine::Engine&)> services = {})
      : engine_(engine), script_(script), until_(until), frontend_(frontend), game_(game),
        services_(std::move(services)), hooks_(makeHooks()) {}
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Called at the end of each frame's input phase (after every feeder) and
  // after its removals: where a replay is recorded or fed.
  void setTaps(std::function<void()> afterInput, std::function<void()> afterFrame) {
    afterInput_ = std::move(afterInput);
    afterFrame_ = std::move(afterFrame);
  }

  // Called after the window's input, before the SDKs and the script: where a
  // replay sets the screen the frame's layout follows.
  void setInputStartTap(std::function<void()> tap) { inputStart_ = std::move(tap); }

  // Quiet frames neither read the window nor draw (a replay watched at double speed).
  void setQuiet(bool quiet) { quiet_ = quiet; }

  End run();
  // Runs one frame; false once the run has ended (then see end()).
  bool step();
  End end() const;

 private:
  engine::FrameHooks makeHooks();
  bool reachedUntil() const;

  engine::Engine& engine_;
  ScriptRunner& script_;
  std::optional<double> until_;
  Frontend* frontend_;
  GameModule* game_;
  std::function<void(engine::Engine&)> services_;  // outside SDKs: before the script, so it can click their widgets
  bool quiet_ = false;
  std::function<void()> inputStart_;
  std::function<void()> afterInput_;
  std::function<void()> afterFrame_;
  engine::FrameHooks hooks_;
};

}  // namespace app
