// Options: the zorvika command line, parsed into plain values; owns the
// wording of the usage errors and of --help (both from one option table).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Date.h"
#include "engine/core/Screen.h"

namespace app {

class Options {
 public:
  enum class Action { Run, Help, HelpScript, Version, Prefs, ListMaps, Replays, ReplayExport };
  // One --set or --set-string, kept in command-line order.
  struct StoreWrite {
    std::string key;
    std::variant<int, std::string> value;
  };

  Action action = Action::Run;
  bool headless = false;
  bool fullscreen = false;
  // Window builds: the engine clock steps exactly 1/fps a frame, as headless
  // (screenshot sequences a set time apart, however long a frame takes to draw).
  // The built-in player's mode from the first frame: "on", "human", "swipe"
  // (or "swipe weak" and the other presets) or "sweep"; empty: off.
  std::string autoplay;
  std::optional<double> swipeSpeed;     // mm/s of the swipe (or sweep) player's finger
  std::optional<double> swipeJitter;    // mm of its tremble
  std::optional<double> swipeReaction;  // ms from what happens to its hand knowing of it
  std::optional<double> sweepHeight;    // share of the screen's height the sweep player's finger keeps to
  // The mode as the game and the script's autoplay take it ("swipe average 150 1.4 -";
  // a dash keeps the preset's value).
  std::string autoplayMode() const;
  bool report = false;    // print the game's result at the end
  bool steadyClock = false;  // a window on the headless clock (screenshot sequences)
  // A window or the page plays on the headless clock without drawing until
  // the engine clock reaches this, then draws every frame (the end of a long game).
  std::optional<double> drawFrom;
  bool ballSizes = false; // log how big the balls look on a phone along their way
  bool feel = false;      // log how close the first end of a game came
  std::optional<std::filesystem::path> store;
  std::uint64_t seed = 1;
  int fps = 60;
  std::optional<std::string> script;  // a file name, or "-" for stdin
  std::optional<double> until;
  std::optional<std::filesystem::path> events;
  std::uint64_t maxEventsBytes = 100'000'000;  // the most a run's events may take, 100 MB
  int scene = 0;
  bool sceneGiven = false;            // --scene was on the command line
  std::optional<std::string> map;     // --map NAME|NUMBER, as typed: the game's map table reads it
  std::vector<StoreWrite> writes;
  int screenWidth = 1280;
  int screenHeight = 720;
  engine::Orientation orientation = engine::Orientation::LandscapeLeft;
  std::optional<engine::Date> today;  // the local date the game reads
  std::optional<std::filesystem::path> content;
  bool adFill = true;       // false: every ad load fails
  bool gamesSignIn = true;  // false: every games-service sign-in fails
  // --games-server: the online games server instead of content/settings.json's;
  // "none" (empty here, set) plays alone.
  std::optional<std::string> gamesServer;
  std::filesystem::path prefsFile;  // for the prefs, replays and replay-export subcommands
  // --replay FILE; for replay-export the file written.
  std::optional<std::filesystem::path> replay;
  std::int64_t replayId = 0;  // replay-export's ID
  // A replay refused (other build or content, damaged, ending otherwise than it claims).
  static constexpr int kReplayRefused = 3;

  // Reads the arguments after the program name. False with one line in
  // `error` (ready for stderr) for an unknown option or a bad value.
  static bool parse(const std::vector<std::string>& args, Options& out, std::string& error);
  static std::string helpText();
};

}  // namespace app
