// Frontend: what a window build plugs into the run loop: real input, drawing
// and screenshots. Headless runs have none.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace app {

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Feeds this frame's pointer, keys and text; false once the window was closed.
  virtual bool feedInput(engine::Input& input) = 0;
  // Draws and presents the frame (pacing the real clock, e.g. by vsync).
  virtual void render(engine::Engine& engine) = 0;
  // Writes the last drawn frame as PNG; false with a reason when it cannot.
  virtual bool screenshot(const std::string& file, std::string& error) = 0;
  // A watched replay's finger: its latest points in game pixels, oldest
  // first, drawn over the next frames; and a line saying how it plays.
  virtual void showTrail(const std::vector<std::pair<float, float>>& /*points*/, const std::string& /*caption*/) {}
};

}  // namespace app
