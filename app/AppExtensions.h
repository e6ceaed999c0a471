// AppExtensions: what later parts plug into the app without changing it:
// extra component classes, the autoplay player and a window frontend.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>

namespace engine {
class Engine;
class Registry;
}  // namespace engine

namespace app {

class Frontend;
class Options;

struct AppExtensions {
  // Registered after the game's classes (tests add probe components here).
  std::function<void(engine::Registry&)> registerClasses;
  // The built-in player behind `autoplay on|off`.
  std::function<void(engine::Engine&, bool on)> autoplay;
  // Opens the window for a run without --headless; null result: it said why on `err`.
  std::function<std::unique_ptr<Frontend>(engine::Engine&, const Options&, std::ostream& err)> window;
};

}  // namespace app
