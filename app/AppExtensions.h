// AppExtensions: what main (or a test) plugs into the app without changing
// it: the game, through its one interface, and a window frontend.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>

namespace engine {
class Engine;
}  // namespace engine

namespace app {

class Frontend;
class GameModule;
class Options;

struct AppExtensions {
  // The game this run plays: its classes, built-in player, input feed and
  // report. Null: the engine's classes only, no autoplay, no report.
  GameModule* game = nullptr;
  // Opens the window for a run without --headless; null result: it said why on `err`.
  std::function<std::unique_ptr<Frontend>(engine::Engine&, const Options&, std::ostream& err)> window;
};

}  // namespace app
