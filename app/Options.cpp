// Options: argv parsing, one option at a time, with every value checked
// before anything runs so a typo never starts a game.
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/DecimalText.h"

namespace app {

namespace {

constexpr const char* kSeeHelp = " (see --help)";

const char* const kFlags[] = {"--help", "--version", "--headless", "--fullscreen", "--autoplay", "--report"};
const char* const kValued[] = {"--store", "--seed",   "--fps",    "--script", "--until",       "--events",
                               "--scene", "--set",    "--set-string", "--screen", "--orientation", "--content",
                               "--ad-fill", "--games-signin", "--today"};

template <class Range>
bool contains(const Range& names, const std::string& name) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

template <class T>
bool parseInteger(const std::string& text, T min, T max, T& out) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

bool parseSeconds(const std::string& text, double& out) {
  double value = 0.0;
  if (!readDecimal(text, value) || !std::isfinite(value) || value < 0.0) return false;
  out = value;
  return true;
}

bool parseScreen(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  return parseInteger(text.substr(0, x), 1, 16384, width) && parseInteger(text.substr(x + 1), 1, 16384, height);
}

bool splitKeyValue(const std::string& text, std::string& key, std::string& value) {
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  key = text.substr(0, eq);
  value = text.substr(eq + 1);
  return true;
}

// What a value must look like, or null when it is fine.
const char* checkValue(Options& o, const std::string& name, const std::string& value) {
  std::string key, rest;
  const bool isPath = name == "--store" || name == "--events" || name == "--content" || name == "--script";
  if (isPath && value.empty()) return "a file or folder name";
  if (name == "--store") o.store = value;
  else if (name == "--events") o.events = value;
  else if (name == "--content") o.content = value;
  else if (name == "--script") o.script = value;
  else if (name == "--seed") {
    if (!parseInteger<std::uint64_t>(value, 0, std::numeric_limits<std::uint64_t>::max(), o.seed))
      return "a whole number from 0";
  } else if (name == "--fps") {
    if (!parseInteger(value, 1, 1000, o.fps)) return "a whole number from 1 to 1000";
  } else if (name == "--scene") {
    if (!parseInteger(value, 0, std::numeric_limits<int>::max(), o.scene)) return "a scene index from 0";
  } else if (name == "--until") {
    double s = 0.0;
    if (!parseSeconds(value, s)) return "seconds, a number from 0";
    // As far as a script may reach: beyond, the float clock has lost its frames.
    if (s > 100000.0) return "seconds, at most 100000";
    o.until = s;
  } else if (name == "--screen") {
    if (!parseScreen(value, o.screenWidth, o.screenHeight)) return "WIDTHxHEIGHT in pixels, like 1280x720";
  } else if (name == "--orientation") {
    if (!engine::Screen::parse(value, o.orientation)) return "landscape-left, landscape-right or portrait";
  } else if (name == "--today") {
    engine::Date d;
    if (!engine::Date::parse(value, d)) return "a date YYYY-MM-DD, like 2024-06-30";
    o.today = d;
  } else if (name == "--set") {
    int n = 0;
    if (!splitKeyValue(value, key, rest) || !parseInteger(rest, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max(), n))
      return "KEY=INT with a 32-bit whole number";
    o.writes.push_back({key, n});
  } else if (name == "--ad-fill" || name == "--games-signin") {
    if (value != "ok" && value != "fail") return "ok or fail";
    (name == "--ad-fill" ? o.adFill : o.gamesSignIn) = value == "ok";
  } else if (name == "--set-string") {
    if (!splitKeyValue(value, key, rest)) return "KEY=TEXT";
    o.writes.push_back({key, rest});
  }
  return nullptr;
}

}  // namespace

bool Options::parse(const std::vector<std::string>& args, Options& out, std::string& error) {
  out = Options{};
  if (!args.empty() && args[0] == "prefs") {
    if (args.size() != 2 || args[1].empty() || args[1][0] == '-') {
      error = std::string("zorvika: prefs takes one FILE") + kSeeHelp;
      return false;
    }
    out.action = Action::Prefs;
    out.prefsFile = args[1];
    return true;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].rfind("--", 0) != 0) {
      error = "zorvika: unexpected argument '" + args[i] + "'" + kSeeHelp;
      return false;
    }
    if (!out.parseOption(args[i], args, i, error)) return false;
  }
  return true;
}

bool Options::parseOption(const std::string& name, const std::vector<std::string>& args, std::size_t& i,
                          std::string& error) {
  if (contains(kFlags, name)) {
    if (name == "--help" && action == Action::Run) action = Action::Help;
    if (name == "--version" && action == Action::Run) action = Action::Version;
    if (name == "--headless") headless = true;
    if (name == "--fullscreen") fullscreen = true;
    // An optional mode word; plain --autoplay stays "on".
    if (name == "--autoplay") autoplay = i + 1 < args.size() && args[i + 1] == "human" ? args[++i] : "on";
    if (name == "--report") report = true;
    return true;
  }
  if (!contains(kValued, name)) {
    error = "zorvika: unknown option '" + name + "'" + kSeeHelp;
    return false;
  }
  if (i + 1 >= args.size()) {
    error = "zorvika: option '" + name + "' needs a value" + kSeeHelp;
    return false;
  }
  return applyValue(name, args[++i], error);
}

bool Options::applyValue(const std::string& name, const std::string& value, std::string& error) {
  if (const char* expected = checkValue(*this, name, value)) {
    error = "zorvika: bad value '" + value + "' for " + name + ": expected " + expected + kSeeHelp;
    return false;
  }
  return true;
}

std::string Options::helpText() {
  return "usage: zorvika [options]\n"
         "       zorvika prefs FILE        print a preference store as JSON\n"
         "\n"
         "  --help                   show this text\n"
         "  --version                show the version\n"
         "  --headless               run without a window or sound device\n"
         "  --fullscreen             start the window full screen\n"
         "  --autoplay [human]       let the built-in player play (as the script's autoplay on);\n"
         "                           human: with a person's reaction, pace and aim\n"
         "  --report                 print the game's result on stdout at the end\n"
         "  --store FILE             preference store (default: the user's data folder)\n"
         "  --seed N                 random seed (default 1)\n"
         "  --fps N                  frames per second of the headless clock (default 60)\n"
         "  --script FILE|-          run a script (- reads stdin)\n"
         "  --until SECONDS          stop once the engine clock reaches SECONDS\n"
         "  --events FILE            write events as JSON lines to FILE (default stdout)\n"
         "  --scene N                start at scene index N (default 0)\n"
         "  --set KEY=INT            write an int to the store before the first scene\n"
         "  --set-string KEY=TEXT    write a string to the store before the first scene\n"
         "  --screen WxH             screen size a headless run reports (default 1280x720)\n"
         "  --orientation O          landscape-left, landscape-right or portrait\n"
         "  --today YYYY-MM-DD       the local date the game reads (default: the clock)\n"
         "  --content DIR            content folder (default: found next to the executable)\n"
         "  --ad-fill ok|fail        whether ad loads succeed (default ok)\n"
         "  --games-signin ok|fail   whether the games-service sign-in succeeds (default ok)\n";
}

}  // namespace app
