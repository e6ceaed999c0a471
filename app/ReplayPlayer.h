// ReplayPlayer: runs a recorded game again: puts the engine where the
// recorded scene started (clock, physics steps, random streams, store, the
// ad service), feeds each frame's step, screen size, touch, keys and buttons
// pressed by name, and at the last frame checks the game ends as the replay
// claims and the ads arrived as recorded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/GameModule.h"
#include "app/Replay.h"

namespace engine {
class Engine;
}

namespace app {

class ReplayPlayer {
 public:
  ReplayPlayer(Replay replay, GameModule* game) : replay_(std::move(replay)), game_(game) {}

  const Replay& replay() const { return replay_; }
  // Before the recorded scene loads, with the event stream not yet listening.
  void restore(engine::Engine& engine);
  // At the start of the input phase, before the SDKs lay out what they show:
  // the screen's size from this frame on.
  void frameStart(engine::Engine& engine);
  // At the end of the input phase; past the last frame it feeds nothing.
  void frameInput(engine::Engine& engine);
  void frameEnd(engine::Engine& engine);
  void delivery(std::uint8_t placement, std::uint8_t action);
  // Frames to go; 0 once the last has run.
  std::size_t left() const { return replay_.frames.size() - next_; }
  bool done() const { return next_ >= replay_.frames.size() && checked_; }
  // Empty when the re-run ended as claimed; else what differed.
  const std::string& refusal() const { return refusal_; }
  // The game's report line at the last frame.
  const std::optional<std::string>& report() const { return report_; }
  // The screen the recorded game saw at the frame under way.
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  // The finger's latest positions (newest last), for drawing its trail.
  const std::vector<Replay::Frame>& recentTouches() const { return trail_; }

 private:
  void check(engine::Engine& engine);
  void carryOut(engine::Engine& engine, const Replay::UiAction& action);

  Replay replay_;
  GameModule* game_;
  std::size_t next_ = 0;
  std::size_t nextUi_ = 0, nextResize_ = 0;
  int width_ = 0, height_ = 0;
  std::string uiProblem_;  // the first recorded button that did nothing
  bool checked_ = false;
  std::vector<Replay::Delivery> seen_;
  std::string refusal_;
  std::optional<std::string> report_;
  std::vector<Replay::Frame> trail_;
};

}  // namespace app
