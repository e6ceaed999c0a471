// AppExtensions: what later parts plug into the app without changing it:
// extra component classes, the autoplay player and a window frontend.
#pragma once

#include <functional>
#include <string>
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
  // The built-in player behind `autoplay on|off` and --autoplay.
  std::function<void(engine::Engine&, bool on)> autoplay;
  // Called every frame in the input phase, after the window and the script
  // (the built-in player taps here).
  std::function<void(engine::Engine&)> feedInput;
  // The game's result in one line, for --report.
  std::function<std::string(engine::Engine&)> report;
  // Opens the window for a run without --headless; null result: it said why on `err`.
  std::function<std::unique_ptr<Frontend>(engine::Engine&, const Options&, std::ostream& err)> window;
};

}  // namespace app
