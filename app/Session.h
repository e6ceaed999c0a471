// Session: one run of the game: opens the store and the event stream, builds
// and wires the engine, loads the first scene, runs frames and closes down.
// run() does it all; a browser calls start(), then step() once per animation
// frame until it is false, then finish().
#pragma once

#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "app/AppExtensions.h"
#include "app/EventWriter.h"
#include "app/StoreNotice.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ScriptCommand.h"
#include "engine/core/Engine.h"

namespace games {
class ScoreBook;
}

namespace app {

class Frontend;
class RunLoop;
class ScriptRunner;
class SdkHost;

class Session {
 public:
  Session(Options options, engine::EngineConfig config, std::vector<ScriptCommand> script,
          const AppExtensions& extensions, std::ostream& out, std::ostream& err);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The process exit code: 0 after a normal end, 1 when something failed.
  int run();
  // Everything before the first frame; false when it failed (finish() then
  // gives the exit code).
  bool start();
  bool step();  // one frame; false once the run has ended
  int finish();
  // The running engine, between start() and finish() (a benchmark's hook).
  engine::Engine& engine() { return *engine_; }
  // Set before start(): called after every store write committed to disk.
  // The same for the games file.
  void setStoreCommitHook(std::function<void()> hook) { storeCommitHook_ = std::move(hook); }
  // Set before start(): this run plays `replay` again instead of a new game.
  void playReplay(Replay replay);
  // The recorder of this run's games (null in a replay's run or without a game).
  const ReplayRecorder* recorder() const { return recorder_.get(); }
  // Tells the player, in the game, that saved progress waits for room.
  void storeWaits() { storeNotice_.raise(); }

 private:
  bool startRun();
  bool stepFrame();
  int finishRun();
  bool openEvents();
  bool buildEngine(engine::EngineConfig config);
  void wireEvents();
  void applyWrites();
  void warnOfSceneAndMap();
  bool stopsAtGameOver() const;
  bool openFrontend();
  bool loadFirstScene();
  void printError(const std::string& text);
  void startReplays(const std::filesystem::path& storeFile);
  void adDelivered(int placement, int action);
  bool watchStep();
  bool oneStep();
  bool beforeDrawing() const;
  bool quietSteps();
  void watchKeys(const engine::Input& input);

  Options options_;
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
  std::unique_ptr<ScriptRunner> script_runner_;
  std::unique_ptr<RunLoop> loop_;
  StoreNotice storeNotice_;
  std::function<void()> storeCommitHook_;
  std::unique_ptr<ReplayPlayer> player_;
  // A replay watched in the window: held still, or two frames a window frame.
  bool watchPaused_ = false;
  bool watchFast_ = false;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<games::ScoreBook> replayBook_;  // opened at the first replay kept
  bool failed_ = false;
};

}  // namespace app
