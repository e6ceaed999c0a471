// RunLoop: drives engine frames until the run ends (quit, --until, a closed
// window or a failed scene load), wiring the script, an optional window and
// the game's own input in.
#pragma once

#include <functional>
#include <optional>

namespace engine {
class Engine;
struct FrameHooks;
}  // namespace engine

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
        services_(std::move(services)) {}

  End run();

 private:
  engine::FrameHooks makeHooks();
  bool reachedUntil() const;

  engine::Engine& engine_;
  ScriptRunner& script_;
  std::optional<double> until_;
  Frontend* frontend_;
  GameModule* game_;
  std::function<void(engine::Engine&)> services_;  // outside SDKs: before the script, so it can click their widgets
};

}  // namespace app
