// RunLoop: drives engine frames until the run ends (quit, --until, a closed
// window or a failed scene load), wiring the script and an optional window in.
#pragma once

#include <optional>

namespace engine {
class Engine;
struct FrameHooks;
}  // namespace engine

namespace app {

class Frontend;
class ScriptRunner;

class RunLoop {
 public:
  enum class End { Normal, SceneFailed };

  RunLoop(engine::Engine& engine, ScriptRunner& script, std::optional<double> until, Frontend* frontend = nullptr)
      : engine_(engine), script_(script), until_(until), frontend_(frontend) {}

  End run();

 private:
  engine::FrameHooks makeHooks();
  bool reachedUntil() const;

  engine::Engine& engine_;
  ScriptRunner& script_;
  std::optional<double> until_;
  Frontend* frontend_;
};

}  // namespace app
