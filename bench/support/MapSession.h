// MapSession: one shipped scene on the virtual clock in this process, with
// the game's classes and, when asked, its built-in player, for the benches.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/tools/AutoPlayer.h"

using namespace game;

namespace bench {

class MapSession {
 public:
  // `map` goes to the store as the current map before the scene loads.
  MapSession(int scene, int map, bool autoplay);

  engine::Engine& engine() { return *engine_; }
  bool loaded() const { return loaded_; }
  const std::string& error() const { return error_; }
  // One whole frame, the built-in player feeding its input first.
  bool frame();
  // Runs in each frame's render phase, as a window front end draws.
  void setRender(std::function<void()> render) { hooks_.render = std::move(render); }
  // Frames until the engine clock reaches `seconds`.
  void runUntil(double seconds);
  // A GameController field read through the class registry (0 when absent).
  double playerField(const char* name);

 private:
  std::unique_ptr<engine::Engine> engine_;
  AutoPlayer player_;
  engine::FrameHooks hooks_;
  bool loaded_ = false;
  std::string error_;
};

// The content folder of the source tree.
std::string contentDir();

}  // namespace bench
