// Script: line splitting, the command table and argument checks; messages
// quote the usage so a fix needs no manual.
#include "app/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "app/DecimalText.h"
#include "engine/core/Printable.h"
#include "game/tools/SwipeHand.h"

namespace app {

namespace {

using Kind = ScriptCommand::Kind;

// One row serves both the parser and the help text. `arguments` is the least count and `optional`
// widens it: autoplay with 1 and 4 takes 1 to 5 words after its name.
struct CommandSpec {
  const char* name;
  Kind kind;
  int arguments;  // -1: NAME then free text
  const char* usage;
  const char* help;  // for --help-script; a '\n' goes on in the help column
  int optional = 0;  // more arguments that may follow
};

// The order counts twice: findCommand stops at the first row with the name, and reference() prints
// the rows as they stand. A name with a space in it can't match, because split cuts words at
// spaces.
constexpr CommandSpec kCommands[] = {
    {"tap", Kind::Tap, 2, "tap X Y", "one touch for one frame at screen pixel X, Y"},
    {"hold", Kind::Hold, 3, "hold X Y S", "a touch held at X, Y for S seconds"},
    {"tap-object", Kind::TapObject, 1, "tap-object NAME-OR-TAG",
     "a touch at the screen point of that object (by name, else by tag)\nthrough the active camera"},
    {"key", Kind::Key, 1, "key escape", "the key goes down in this frame: escape (the back key), f3,\nbackspace, return, left, right"},
    {"click", Kind::Click, 1, "click NAME", "press the button widget of object NAME"},
    {"press", Kind::Press, 1, "press HANDLER",
     "press the first active, enabled, interactable button bound to\nHANDLER (e.g. OnPlayClick)"},
    {"type", Kind::Type, -1, "type NAME TEXT", "set the text of input field NAME (TEXT runs to the end of the line)"},
    {"autoplay", Kind::Autoplay, 1, "autoplay on|human|swipe|sweep|off",
     "the built-in player: on taps the ball nearest the player with\nperfect aim; human taps like a person (reaction, pace, aim);\n"
     "swipe slides a finger held down over the balls like a person\nwho sees them a reaction time late (speed, jitter, reaction);\n"
     "sweep sweeps a finger blindly across the screen; off",
     4},
    // More usages of autoplay for --help-script; the parser finds the row above.
    {"autoplay swipe", Kind::Autoplay, 2, "autoplay swipe PRESET",
     "the swipe player's presets: weak (60 mm/s, 3 mm, 350 ms), average\n(the default: 100 mm/s, 1.4 mm, 250 ms) or strong (200 mm/s, 1 mm,\n"
     "200 ms); the numbers below may follow a preset"},
    {"autoplay swipe", Kind::Autoplay, 5, "autoplay swipe MM/S MM MS",
     "the swipe player with its finger's speed in mm/s, its hand's\ntremble in mm and its reaction in ms, on a 65 mm tall screen;\n"
     "the later ones may be left out (the preset's stand)"},
    {"autoplay sweep", Kind::Autoplay, 4, "autoplay sweep SHARE MM/S",
     "the blind sweep at a share of the screen's height from the bottom\n(default 0.5) and a speed in mm/s (default 150)"},
    {"dump", Kind::Dump, 0, "dump", "one dump event: every object, its widgets and fields"},
    {"screenshot", Kind::Screenshot, 1, "screenshot FILE", "window only: write the frame as a PNG"},
    {"quit", Kind::Quit, 0, "quit", "close the game normally (the store is flushed)"},
    {"kill", Kind::Kill, 0, "kill", "end the process at once; nothing more is saved"},
};

struct KeyName {
  const char* name;
  engine::Key key;
};
// A key added here must also be added by hand to the help of the `key` row and to the message in
// readKey, which both list the names.
constexpr KeyName kKeys[] = {{"escape", engine::Key::Escape},       {"f3", engine::Key::F3},
                             {"backspace", engine::Key::Backspace}, {"return", engine::Key::Return},
                             {"left", engine::Key::Left},           {"right", engine::Key::Right}};

// The match is exact, case included; null when no row has the name.
const CommandSpec* findCommand(const std::string& name) {
  for (const auto& spec : kCommands)
    if (name == spec.name) return &spec;
  return nullptr;
}

// Far off any screen (--screen takes at most 16384): such a point is a typo.
constexpr double kMaxCoordinate = 100000.0;
// Compared in readPoint while the value is still a double, before it is narrowed to a float.
constexpr double kMaxHoldSeconds = 100000.0;
// The last clock time a script may name, as --until: past it the float clock
// has lost its frames long before.
constexpr double kMaxTime = 100000.0;

// A word of the script as a message quotes it: short and printable.
std::string quote(const std::string& word) {
  std::string out(1, '\'');
  out += engine::Printable::cut(word, 48);
  out += '\'';
  return out;
}

// Infinity and NaN are refused here because the callers' range checks would miss a NaN: each
// comparison such as `time < 0` is false for it.
bool parseNumber(const std::string& text, double& out) {
  return readDecimal(text, out) && std::isfinite(out);
}

// The cast matters in both trims and in split: isspace is undefined for a negative char, which a
// UTF-8 byte can be. Trimming the end also takes off the carriage return that getline leaves on a
// line ending in CR LF.
std::string trimRight(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

std::string trimLeft(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

}  // namespace

// All or nothing: the first bad line stops the parse and empties the list, so a caller never sees
// half a script. Line numbers start at 1 and count blank and comment lines too. Commands stay in
// file order; their times are not compared with each other.
bool Script::parse(const std::string& text, std::string& error) {
  commands_.clear();
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::string problem;
    if (!parseLine(line, number, problem)) {
      error = "script:" + std::to_string(number) + ": " + problem;
      commands_.clear();
      return false;
    }
  }
  return true;
}

// Each word keeps the offset just past it: "@1 tap 5 6" gives ends 2, 6, 8 and 10. The `type`
// command needs this to find its free text in the raw line.
std::vector<Script::Word> Script::split(const std::string& line) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Looked at only where a word starts, so "a#b" stays one word while "a #b" ends after "a".
    if (i >= line.size() || line[i] == '#') break;
    std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    words.push_back({line.substr(start, i - start), i});
  }
  return words;
}

// A blank or comment line succeeds and adds nothing. A command joins the list only once its time
// and arguments have passed all the checks.
bool Script::parseLine(const std::string& line, int number, std::string& problem) {
  std::vector<Word> words = split(line);
  if (words.empty()) return true;
  const std::string& at = words[0].text;
  ScriptCommand c;
  c.line = number;
  // split never returns an empty word, so there is a first character to look at.
  if (at[0] != '@') {
    problem = "expected @T (engine-clock seconds) at the start of the line, got " + quote(at);
    return false;
  }
  if (!parseNumber(at.substr(1), c.time) || c.time < 0.0) {
    problem = "bad time " + quote(at) + ": expected @ and seconds from 0, like @1.5";
    return false;
  }
  if (c.time > kMaxTime) {
    problem = "bad time " + quote(at) + ": a script runs up to @100000 (seconds)";
    return false;
  }
  // A time standing alone, like "@2", is an error and not an empty line.
  if (words.size() < 2) {
    problem = "missing command after " + engine::Printable::cut(at, 48);
    return false;
  }
  if (!parseArguments(c, words, line, problem)) return false;
  commands_.push_back(std::move(c));
  return true;
}

// Picks the row by the second word, checks the count against it, then leaves the words' meaning to
// the reader for that kind.
bool Script::parseArguments(ScriptCommand& c, const std::vector<Word>& words, const std::string& line,
                            std::string& problem) {
  const CommandSpec* spec = findCommand(words[1].text);
  if (!spec) {
    problem = "unknown command " + quote(words[1].text);
    return false;
  }
  c.kind = spec->kind;
  // The time and the command name are not arguments: "@1 tap 5 6" has 4 words and gives 2.
  const int given = static_cast<int>(words.size()) - 2;
  // A row with a fixed count takes just that many, plus its optional ones. For `type` the NAME
  // alone is enough, which leaves the text empty.
  if ((spec->arguments >= 0 && (given < spec->arguments || given > spec->arguments + spec->optional)) ||
      (spec->arguments < 0 && given < 1)) {
    std::string wanted = spec->arguments < 0 ? "a NAME and TEXT" : std::to_string(spec->arguments);
    if (spec->optional > 0) wanted += " to " + std::to_string(spec->arguments + spec->optional);
    if (spec->arguments >= 0) wanted += " argument(s)";
    problem = std::string(spec->name) + " takes " + wanted + " (" + spec->usage + "), got " + std::to_string(given);
    return false;
  }
  // Filled for each command with an argument, so click, press, tap-object and screenshot need no
  // more reading. The key and autoplay readers start from it.
  if (given >= 1) c.name = words[2].text;
  switch (c.kind) {
    case Kind::Tap:
    case Kind::Hold: return readPoint(c, words, spec->usage, problem);
    // Cut from the raw line, not joined from the words, so inner spaces and a # survive: after
    // NAME, "a  # b" is kept whole.
    case Kind::Type: c.text = trimRight(trimLeft(line.substr(words[2].end))); return true;
    case Kind::Key: return readKey(c, problem);
    case Kind::Autoplay: return readSwitch(c, words, problem);
    default: return true;
  }
}

// Shared by tap and hold. The count check in parseArguments lets through 2 or 3 numbers at most,
// which keeps n[i - 2] within its three slots; for tap the third stays 0.
bool Script::readPoint(ScriptCommand& c, const std::vector<Word>& words, const char* usage, std::string& problem) {
  double n[3] = {0, 0, 0};
  for (std::size_t i = 2; i < words.size(); ++i)
    if (!parseNumber(words[i].text, n[i - 2])) {
      problem = quote(words[i].text) + " is not a number (" + usage + ")";
      return false;
    }
  // The limit is on the size alone, so points left of or below the screen are accepted.
  if (std::abs(n[0]) > kMaxCoordinate || std::abs(n[1]) > kMaxCoordinate) {
    problem = "X and Y must be from -100000 to 100000 pixels (" + std::string(usage) + ")";
    return false;
  }
  if (n[2] > kMaxHoldSeconds) {
    problem = "hold takes at most 100000 seconds (" + std::string(usage) + ")";
    return false;
  }
  c.x = static_cast<float>(n[0]);
  c.y = static_cast<float>(n[1]);
  c.seconds = static_cast<float>(n[2]);
  // Tested after the narrowing to float, so a duration too small for a float, which becomes 0, is
  // refused along with zero and negative ones.
  if (c.kind == Kind::Hold && !(c.seconds > 0.0f)) {
    problem = std::string("hold needs S above 0 seconds (") + usage + ")";
    return false;
  }
  return true;
}

// The key is looked up from the name that parseArguments stored; c.key is set only on a match.
bool Script::readKey(ScriptCommand& c, std::string& problem) {
  for (const auto& k : kKeys)
    if (c.name == k.name) {
      c.key = k.key;
      return true;
    }
  problem = "unknown key " + quote(c.name) + " (expected escape, f3, backspace, return, left or right)";
  return false;
}

// Checks the autoplay mode and its numbers and rebuilds c.name as one string: "autoplay swipe
// strong 150" ends as "swipe strong 150".
bool Script::readSwitch(ScriptCommand& c, const std::vector<Word>& words, std::string& problem) {
  const bool swipe = c.name == "swipe", sweep = c.name == "sweep";
  if (c.name != "on" && c.name != "human" && !swipe && !sweep && c.name != "off") {
    problem = "autoplay takes on, human, swipe, sweep or off, got " + quote(c.name);
    return false;
  }
  // All modes share one table row, so the count check also passes extra words after on, human or
  // off; they are stopped here.
  if (words.size() > 3 && !swipe && !sweep) {
    problem = "only autoplay swipe and sweep take numbers (autoplay swipe PRESET MM/S MM MS, autoplay sweep SHARE "
              "MM/S)";
    return false;
  }
  std::size_t first = 3;
  // A preset is taken into the name and moves `first` past it, so the numbers after it still count
  // from slot 0. A word that is no preset is read as the speed, and fails as one if it isn't a
  // number.
  if (swipe && words.size() > 3 && game::SwipeHand::preset(words[3].text)) c.name += " " + words[first++].text;
  const std::size_t most = swipe ? 3 : 2;
  // The table allows up to 5 words, which is too many for sweep and for swipe without a preset:
  // "sweep 0.5 150 3" gets this far and is refused here.
  if (words.size() > first + most) {
    problem = swipe ? "autoplay swipe takes at most a preset, a speed, a jitter and a reaction"
                    : "autoplay sweep takes at most a height and a speed";
    return false;
  }
  // The numbers go to the game as the mode's own words.
  for (std::size_t i = first; i < words.size(); ++i) {
    // The slot says what a number means: speed, jitter, reaction for swipe; height, speed for
    // sweep. "swipe weak 80" has 80 in slot 0, as "swipe 80" does.
    const std::size_t slot = i - first;
    double n = 0.0;
    const bool read = parseNumber(words[i].text, n) && n >= 0.0 && n <= 100000.0;
    const char* wrong = nullptr;
    // Only a speed may not be 0; jitter, reaction and height may. A number above 100000 counts as
    // not read and gets the same message as a word that is no number.
    if (swipe && slot == 0 && (!read || n == 0.0)) wrong = " is not a speed above 0 mm/s";
    else if (swipe && slot == 1 && !read) wrong = " is not a jitter of 0 mm or more";
    else if (swipe && slot == 2 && !read) wrong = " is not a reaction of 0 ms or more";
    else if (sweep && slot == 0 && (!read || n > 1.0)) wrong = " is not a height from 0 to 1 of the screen";
    else if (sweep && slot == 1 && (!read || n == 0.0)) wrong = " is not a speed above 0 mm/s";
    if (wrong) {
      problem = quote(words[i].text) + wrong +
                (swipe ? " (autoplay swipe PRESET MM/S MM MS)" : " (autoplay sweep SHARE MM/S)");
      return false;
    }
    // Added as typed, not printed back from the double, so no digits change on the way.
    c.name += " " + words[i].text;
  }
  return true;
}

// Builds the help from the command table, so a new row shows up by itself. Help text starts 26
// columns in: two spaces, then the usage padded to 24.
std::string Script::reference() {
  std::ostringstream out;
  out << "A script is one command a line: @T COMMAND ARGS, T in engine-clock seconds (a\n"
         "headless run's clock advances exactly 1/fps a frame). Each command runs at the\n"
         "first frame whose clock is at least T, in file order; # starts a comment.\n"
         "Screen points are pixels of the game's resolution with the origin at the\n"
         "bottom-left corner and y up (a dump event's screen gives the size): in a\n"
         "screenshot of that size, the pixel at column C, row R counted from its top\n"
         "is the point C, HEIGHT - 1 - R.\n\n";
  for (const auto& spec : kCommands) {
    std::string usage = spec.usage;
    std::string help = spec.help;
    // A usage too long for its column stands on a line of its own.
    if (usage.size() >= 23) {
      // The usage is emptied once printed, so the first help line below it is padded like the ones
      // that follow. "hold X Y S", 10 long, stays on its help line with 14 spaces after it.
      out << "  " << usage << "\n";
      usage.clear();
    }
    std::size_t from = 0;
    // Each turn prints the help up to one newline; text with two newlines takes two turns and
    // leaves the third line for the print after the loop.
    for (std::size_t nl; (nl = help.find('\n', from)) != std::string::npos; from = nl + 1) {
      out << "  " << usage << std::string(usage.size() < 24 ? 24 - usage.size() : 1, ' ') << help.substr(from, nl - from)
          << "\n";
      usage.clear();
    }
    // Prints what follows the last newline, or the whole help when it has none, in which case the
    // usage is still in front of it.
    out << "  " << usage << std::string(usage.size() < 24 ? 24 - usage.size() : 1, ' ') << help.substr(from) << "\n";
  }
  return out.str();
}

}  // namespace app
