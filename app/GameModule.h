// GameModule: everything the app needs of a game, in one interface: its
// classes for the scene files, its built-in player (script `autoplay` and
// --autoplay), the per-frame input that player gives and the one-line report
// of --report. The app holds one, made by main (ZorvikaGame) or by a test,
// which plugs its probe classes in by its own module. Autoplay takes a mode
// word rather than a flag, so a new player mode changes no signature.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/MapChoice.h"
#include "game/tools/GameReport.h"

namespace engine {
class Engine;
class Registry;
}  // namespace engine

namespace app {

class GameModule {
 public:
  virtual ~GameModule() = default;

  // Declares the game's behaviour classes, once, before the first scene.
  virtual void registerClasses(engine::Registry& registry) = 0;
  // Switches the built-in player to `mode` ("on", "human" or "off";
  // --autoplay is "on", --autoplay human is "human"; "swipe" may carry its
  // speed and jitter: "swipe 150 1.4"). False when the game offers no such mode: the caller says so.
  virtual bool autoplay(engine::Engine& /*engine*/, std::string_view /*mode*/) { return false; }
  // Every frame in the input phase, after the window and the script (the
  // built-in player taps here).
  virtual void feedInput(engine::Engine& /*engine*/) {}
  // Which outside services (ads, games service) the game can use.
  struct Services {
    bool ads = false;
    bool games = false;
    std::string gamesServer;  // the online games server's address; empty: none
    // Each achievement's id as the game reports it, then its name on the server.
    std::map<std::string, std::string> achievementNames;
  };
  // Reads the game's account settings from the content folder once, before
  // the engine starts; each missing or malformed setting adds one line naming
  // it to `problems`. A service left out runs without its SDK.
  virtual Services readSettings(const std::filesystem::path& /*contentDir*/, std::vector<std::string>& /*problems*/) {
    return {};
  }
  // Once the engine is made, before its first scene: the game fills what it
  // keeps with that engine (its service slot), such as the settings read above.
  virtual void attach(engine::Engine& /*engine*/) {}
  // --ball-sizes: from now on the game logs how big its balls look on a
  // phone along their way. False when the game cannot: the caller says so.
  virtual bool watchBallSizes(engine::Engine& /*engine*/) { return false; }
  // --feel: from now on the game logs how close each game came when it
  // first ends. False when the game cannot.
  virtual bool watchFeel(engine::Engine& /*engine*/) { return false; }
  // The game's maps, for --map and --list-maps; empty: it has none.
  virtual MapChoice maps() const { return {}; }
  // Nothing more will happen to report: the game in the current scene is won
  // or lost, or there is none (a headless --report run with neither --until
  // nor --script stops there).
  virtual bool gameOver(engine::Engine& /*engine*/) { return false; }
  // The game's result in one line for --report; none: nothing is printed.
  virtual std::optional<std::string> report(engine::Engine& /*engine*/) { return std::nullopt; }
  // The game under way as numbers, read after every frame while a replay
  // records; none outside a game (no replay is recorded there).
  using Result = game::GameResult;
  virtual std::optional<Result> result(engine::Engine& /*engine*/) { return std::nullopt; }
};

}  // namespace app
