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
  enum class Action { Run, Help, HelpScript, Version, Prefs };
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
  bool frameClock = false;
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
  std::vector<StoreWrite> writes;
  int screenWidth = 1280;
  int screenHeight = 720;
  engine::Orientation orientation = engine::Orientation::LandscapeLeft;
  std::optional<engine::Date> today;  // the local date the game reads
  std::optional<std::filesystem::path> content;
  bool adFill = true;       // false: every ad load fails
  bool gamesSignIn = true;  // false: every games-service sign-in fails
  std::filesystem::path prefsFile;  // for the prefs subcommand

  // Reads the arguments after the program name. False with one line in
  // `error` (ready for stderr) for an unknown option or a bad value.
  static bool parse(const std::vector<std::string>& args, Options& out, std::string& error);
  static std::string helpText();
};

}  // namespace app
