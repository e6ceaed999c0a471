// WindowFrontend: the desktop window behind the run loop: mouse as finger,
// Escape as the back key, F3 for the frame-rate overlay, drawing and
// screenshots. Presents a frame at the start of the next one, so a script's
// screenshot still finds it in the back buffer.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "app/Frontend.h"
#include "app/PictureCache.h"
#include "engine/render/SceneRenderer.h"
#include "engine/platform/Window.h"

namespace engine {
class Renderer;
}

namespace app {

class Options;

class WindowFrontend : public Frontend {
 public:
  // Null, with one line on `err`, when no window or GL context can be had.
  static std::unique_ptr<Frontend> open(engine::Engine& engine, const Options& options, std::ostream& err);
  ~WindowFrontend() override;

  bool feedInput(engine::Input& input) override;
  void render(engine::Engine& engine) override;
  bool screenshot(const std::string& file, std::string& error) override;
  void showTrail(const std::vector<std::pair<float, float>>& points, const std::string& caption) override;

 private:
  void drawTrail(engine::RenderFrame& frame) const;
  WindowFrontend(engine::Engine& engine, std::unique_ptr<engine::Window> window, std::unique_ptr<engine::Renderer> renderer);
  // Tells the window where the focused input field is, for the system's text entry.
  void showTextEntry(engine::Engine& engine);

  engine::Engine& engine_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  engine::SceneRenderer scene_;
  engine::WindowInput input_;
  engine::TextEntry entry_;  // kept: its text is copied every frame a field has focus
  std::vector<std::pair<float, float>> trail_;
  std::string caption_;
  bool showFps_ = false;
  bool drawn_ = false;  // a frame waits in the back buffer
  PictureCache pictures_;
};

}  // namespace app
