// RunLoop: drives engine frames until the run ends (quit, --until, a closed
// window or a failed scene load), wiring the script and an optional window in.
#pragma once

#include <functional>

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

  RunLoop(engine::Engine& engine, ScriptRunner& script, std::optional<double> until, Frontend* frontend = nullptr,
          std::function<void(engine::Engine&)> feedInput = {})
      : engine_(engine), script_(script), until_(until), frontend_(frontend), feedInput_(std::move(feedInput)) {}

  End run();

 private:
  engine::FrameHooks makeHooks();
  bool reachedUntil() const;

  engine::Engine& engine_;
  ScriptRunner& script_;
  std::optional<double> until_;
  Frontend* frontend_;
  std::function<void(engine::Engine&)> feedInput_;
};

}  // namespace app
