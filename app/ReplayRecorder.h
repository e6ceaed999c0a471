// ReplayRecorder: records each visit of a map scene as a Replay: the state
// the scene starts from, then per frame the clock step, the touch and the
// keys the game saw, the buttons pressed by name, the screen's size when it
// changes, and the ads delivered. Hands the finished game's bytes
// to the engine's ReplayShelf and each record to `keep` (the games file).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/GameModule.h"
#include "app/Replay.h"

namespace engine {
class Engine;
}

namespace app {

class Options;

class ReplayRecorder {
 public:
  // `keep` gets each record with its result when the game ends and when the
  // visit does; `rowOf` is what it returned for this visit before (0: none).
  using Keep = std::function<std::int64_t(const Replay& replay, const std::string& bytes, std::int64_t rowOf)>;

  ReplayRecorder(engine::Engine& engine, GameModule& game, const Options& options, std::string build,
                 std::uint64_t contentHash, Keep keep);

  // The engine's build listener: the old scene is gone, the next not made.
  void sceneBuilding();
  // The engine's scene listener: the next scene stands; a game there is recorded.
  void sceneLoaded();
  // End of the input phase, after every feeder: what this frame's game sees.
  void frameInput();
  // After the frame's removals: the result so far, and whether the game just ended.
  void frameEnd();
  // An ad's event (placement, action as the SDK numbers them) this frame.
  void delivery(std::uint8_t placement, std::uint8_t action);
  // A button pressed or a field typed into by name this frame (a script's).
  void uiAction(Replay::UiAction::Kind kind, const std::string& name, const std::string& text);
  // The run ends: the visit under way is kept.
  void finish();

  bool recording() const { return recording_; }
  const Replay& current() const { return replay_; }

 private:
  void keep();
  void noteResize();

  engine::Engine& engine_;
  GameModule& game_;
  const Options& options_;
  std::string build_;
  std::uint64_t contentHash_;
  Keep keep_;
  Replay next_;  // the start taken while the scene builds
  Replay replay_;
  bool recording_ = false;
  bool over_ = false;
  bool full_ = false;  // too long for a replay: no more frames, nothing kept
  std::int64_t row_ = 0;
  int width_ = 0, height_ = 0;  // the screen the game saw last
};

}  // namespace app
