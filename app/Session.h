// Session: one run of the game: opens the store and the event stream, builds
// and wires the engine, loads the first scene, runs frames and closes down.
#pragma once

#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "app/AppExtensions.h"
#include "app/EventWriter.h"
#include "app/Options.h"
#include "app/ScriptCommand.h"
#include "engine/core/Engine.h"

namespace app {

class Frontend;
class SdkHost;

class Session {
 public:
  Session(const Options& options, engine::EngineConfig config, std::vector<ScriptCommand> script,
          const AppExtensions& extensions, std::ostream& out, std::ostream& err);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The process exit code: 0 after a normal end, 1 when something failed.
  int run();

 private:
  bool openEvents();
  void buildEngine(engine::EngineConfig config);
  void wireEvents();
  void applyWrites();
  bool openFrontend();
  bool loadFirstScene();
  int loop();
  void printError(const std::string& text);

  const Options& options_;
  engine::EngineConfig config_;
  std::vector<ScriptCommand> script_;
  const AppExtensions& extensions_;
  std::ostream& out_;
  std::ostream& err_;
  std::ofstream eventsFile_;
  std::optional<EventWriter> events_;
  // The outside SDKs outlive the engine: components hold their placements.
  std::unique_ptr<SdkHost> sdk_;
  // Declared after the event stream: the engine (and the store it owns)
  // report to it until they are gone.
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<Frontend> frontend_;
};

}  // namespace app
