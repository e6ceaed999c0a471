// Options: one table of options (name, value, help, reader) that both the
// parser and --help read, so a new option or mode word is one row. Every
// value is checked before anything runs, so a typo never starts a game.
#include "app/Options.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>
#include <string_view>

#include "app/DecimalText.h"
#include "sdk/games/ServerUrl.h"

namespace app {

namespace {

// Turns the command line into an Options object, or into one error line for the user.
// Options::parse first tries the subcommands, then walks the arguments, looks each one up in
// kOptions and has take() fetch the value and pass it to the row's reader. A reader checks the
// text, stores it in Options and returns null, or returns the phrase that completes "expected ..."
// in the error. helpText prints the same rows, and a compile-time check holds the table to the
// rules that lookup and printing rely on.
constexpr const char* kSeeHelp = " (see --help)";

// How an option takes its value.
enum class Takes {
  // The row's value text must be empty for this kind and filled for the others; tableIsSound
  // checks it.
  Nothing,    // a flag
  Value,      // the next argument, whatever it is (even one that starts with --)
  OneWord,    // the next argument, one of the row's words
  // A following argument that is no listed word stays where it is, so parse reads it next, as an
  // option or as an unexpected argument.
  MaybeWord,  // the next argument when it is one of the row's words, else nothing
};

// Stores `value` (empty for a flag, or for an optional word not given);
// returns what the value must look like, or null when it is fine.
using Reader = const char* (*)(Options&, const std::string& value);

// The texts are views, so a row has to be built from string literals or other storage that lives
// as long as the table.
struct OptionRow {
  std::string_view name;
  Takes takes;
  // For the word kinds this is more than help text: take() matches the argument against these very
  // words, so editing them changes what is accepted.
  std::string_view value;  // as --help shows it; for the word kinds, the words joined by '|'
  std::string_view help;   // a '\n' goes on in the help column of the next line
  // A plain function pointer: lambdas without captures convert to it, which lets the whole table
  // be constexpr.
  Reader read;
};

// ---------------------------------------------------------------- value checks

template <class T>
bool parseInteger(const std::string& text, T min, T max, T& out) {
  // Parsed into a local, so `out` keeps its old value, such as a default, when the text is
  // refused.
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number in range: "60x" stops before its end, "" and " 60" give no
  // number, and one too large for T sets ec. from_chars takes no leading '+' either.
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

bool parseSeconds(const std::string& text, double& out) {
  double value = 0.0;
  // The isfinite test has to stand beside the range test, because a NaN compares false with
  // everything and would pass `value < 0.0`.
  if (!readDecimal(text, value) || !std::isfinite(value) || value < 0.0) return false;
  out = value;
  return true;
}

bool parseScreen(const std::string& text, int& width, int& height) {
  // Splits at the first 'x', which must be lower case: "1280x720" gives "1280" and "720". In
  // "1280x720x2" the second part is "720x2", which parseInteger refuses.
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  // The width is already stored when the height turns out bad. That does no harm here, as parse
  // then fails as a whole.
  return parseInteger(text.substr(0, x), 1, 16384, width) && parseInteger(text.substr(x + 1), 1, 16384, height);
}

bool splitKeyValue(const std::string& text, std::string& key, std::string& value) {
  // Only the first '=' separates, so "a=b=c" is key "a" with value "b=c". An empty key is refused;
  // an empty value passes, and the caller decides whether it will do.
  auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  key = text.substr(0, eq);
  value = text.substr(eq + 1);
  return true;
}

// ---------------------------------------------------------------- readers

using V = const std::string&;

// The first of --help and --version wins.
const char* act(Options& o, Options::Action action) {
  // Run stands for "nothing chosen yet". The remaining arguments are still parsed, so a bad option
  // after --help is still an error.
  if (o.action == Options::Action::Run) o.action = action;
  return nullptr;
}

// Shared by the plain flags. It only ever sets, so repeating a flag changes nothing.
const char* flag(bool& slot) {
  slot = true;
  return nullptr;
}

// A path, or --script's "-".
template <class Path>
const char* path(std::optional<Path>& slot, V v) {
  // An empty argument, as from an unset shell variable in quotes, is refused here rather than kept
  // as a path that names nothing.
  if (v.empty()) return "a file or folder name";
  slot = v;
  return nullptr;
}

const char* okOrFail(bool& slot, V v) {
  // Anything but "ok" would count as failure, but take() has already refused words outside the
  // row's "ok|fail".
  slot = v == "ok";
  return nullptr;
}

const char* readAutoplay(Options& o, V v) {
  // An empty value means no mode word followed. For swipe, take() may have joined a preset, so the
  // text stored can be "swipe weak".
  o.autoplay = v.empty() ? "on" : v;  // plain --autoplay stays "on"
  return nullptr;
}

// The swipe player's presets, the word that may follow --autoplay swipe.
constexpr std::string_view kSwipePresets = "weak|average|strong";

const char* readShare(std::optional<double>& slot, V v) {
  double share = 0.0;
  // Both ends are allowed: 0 and 1 are valid shares.
  if (!readDecimal(v, share) || !std::isfinite(share) || share < 0.0 || share > 1.0) return "a number from 0 to 1";
  slot = share;
  return nullptr;
}

// Millimetres (or mm/s) of the swipe player; `least` is 0 for a value that may be 0.
const char* readMillimetres(std::optional<double>& slot, V v, bool above0) {
  double mm = 0.0;
  // With `above0` a zero is refused too, as for a finger speed; without it zero is fine, as for a
  // tremble or a delay. The error text below follows the same switch, so the two must change
  // together.
  if (!readDecimal(v, mm) || !std::isfinite(mm) || mm < 0.0 || (above0 && mm == 0.0) || mm > 100000.0)
    return above0 ? "a number above 0, at most 100000" : "a number from 0 to 100000";
  slot = mm;
  return nullptr;
}

const char* readSeed(Options& o, V v) {
  // The type is spelled out because the literal 0 is an int and the limit a 64-bit unsigned, from
  // which T could not be deduced. The full unsigned range is allowed, and a minus sign is refused.
  if (!parseInteger<std::uint64_t>(v, 0, std::numeric_limits<std::uint64_t>::max(), o.seed))
    return "a whole number from 0";
  return nullptr;
}

const char* readFps(Options& o, V v) {
  // The lower limit of 1 keeps zero out, since a frame on the headless clock lasts 1/fps.
  return parseInteger(v, 1, 1000, o.fps) ? nullptr : "a whole number from 1 to 1000";
}

const char* readScene(Options& o, V v) {
  if (!parseInteger(v, 0, std::numeric_limits<int>::max(), o.scene)) return "a scene index from 0";
  // The index alone can't tell an explicit --scene 0 from the default 0, so this records that the
  // option was given.
  o.sceneGiven = true;
  return nullptr;
}

// The game's map table judges the name or number, once the game is known.
const char* readMap(Options& o, V v) {
  // Only emptiness is checked here; an unknown map passes parse and has to be refused later.
  if (v.empty()) return "a map name or number";
  o.map = v;
  return nullptr;
}

const char* readUntil(Options& o, V v) {
  double s = 0.0;
  if (!parseSeconds(v, s)) return "seconds, a number from 0";
  // As far as a script may reach: beyond, the float clock has lost its frames.
  if (s > 100000.0) return "seconds, at most 100000";
  // Stored only after both checks. The optional stays unset without the option, so --until 0
  // differs from no limit at all.
  o.until = s;
  return nullptr;
}

const char* readDrawFrom(Options& o, V v) {
  double s = 0.0;
  if (!parseSeconds(v, s)) return "seconds, a number from 0";
  if (s > 100000.0) return "seconds, at most 100000";
  o.drawFrom = s;
  // Nothing in the table switches the steady clock off again, so the order of --draw-from and
  // --steady-clock does not matter.
  o.steadyClock = true;  // quiet frames only make sense on a clock that waits for them
  return nullptr;
}

const char* readMaxEventsBytes(Options& o, V v) {
  // Zero is refused, so the limit can't be used to mean "no events".
  return parseInteger<std::uint64_t>(v, 1, std::numeric_limits<std::uint64_t>::max(), o.maxEventsBytes)
             ? nullptr
             : "a whole number of bytes from 1";
}

const char* readSetInt(Options& o, V v) {
  std::string key, rest;
  int n = 0;
  // The split comes first because `rest` is only filled when it succeeds. "KEY=" splits into an
  // empty rest, which is no number and is refused here, while --set-string takes it as empty text.
  if (!splitKeyValue(v, key, rest) ||
      !parseInteger(rest, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n))
    return "KEY=INT with a 32-bit whole number";
  // Goes on the same list as readSetString's entries, so a mix of both options keeps its
  // command-line order, and a key given twice appears twice, the later one last.
  o.writes.push_back({key, n});
  return nullptr;
}

const char* readSetString(Options& o, V v) {
  std::string key, rest;
  if (!splitKeyValue(v, key, rest)) return "KEY=TEXT";
  // `rest` stays text even when it looks like a number: "A=5" stores the string "5" in the
  // variant, not the int 5.
  o.writes.push_back({key, rest});
  return nullptr;
}

const char* readScreen(Options& o, V v) {
  // Each side must lie between 1 and 16384 pixels, so neither can be zero.
  return parseScreen(v, o.screenWidth, o.screenHeight) ? nullptr : "WIDTHxHEIGHT in pixels, like 1280x720";
}

const char* readOrientation(Options& o, V v) {
  return engine::Screen::parse(v, o.orientation) ? nullptr : "landscape-left, landscape-right or portrait";
}

const char* readToday(Options& o, V v) {
  engine::Date d;
  // Parsed into a local first, so `today` is set only by a valid date and otherwise stays unset.
  if (!engine::Date::parse(v, d)) return "a date YYYY-MM-DD, like 2024-06-30";
  o.today = d;
  return nullptr;
}

const char* readGamesServer(Options& o, V v) {
  if (v == "none") {
    // An engaged optional holding an empty string: "play alone". An unset optional means the
    // option was not given, so code reading it must tell the two apart.
    o.gamesServer = std::string();
    return nullptr;
  }
  games::ServerUrl url;
  std::string why;
  if (!games::ServerUrl::parse(v, url, why)) return "an address like http://127.0.0.1:8080 (http or https, a host, a port) or none";
  // Keeps the base that the parsed address yields, not the text as typed.
  o.gamesServer = url.base();
  return nullptr;
}

// ---------------------------------------------------------------- the table

// In --help order.
constexpr OptionRow kOptions[] = {
    {"--help", Takes::Nothing, "", "show this text", [](Options& o, V) { return act(o, Options::Action::Help); }},
    {"--help-script", Takes::Nothing, "", "show the script commands (--script)",
     [](Options& o, V) { return act(o, Options::Action::HelpScript); }},
    {"--version", Takes::Nothing, "", "show the version",
     [](Options& o, V) { return act(o, Options::Action::Version); }},
    {"--list-maps", Takes::Nothing, "", "show the maps: number, name, scene, what a win opens",
     [](Options& o, V) { return act(o, Options::Action::ListMaps); }},
    {"--headless", Takes::Nothing, "", "run without a window or sound device",
     [](Options& o, V) { return flag(o.headless); }},
    {"--fullscreen", Takes::Nothing, "", "start the window full screen",
     [](Options& o, V) { return flag(o.fullscreen); }},
    {"--autoplay", Takes::MaybeWord, "human|swipe|sweep",
     "let the built-in player play (as the script's autoplay on);\n"
     "human: taps with a person's reaction, pace and aim;\n"
     "swipe [weak|average|strong]: a finger held down and slid over\n"
     "the balls by a person who sees them a reaction time late; the\n"
     "presets: weak 60 mm/s, 3 mm, 350 ms; average (the default)\n"
     "100 mm/s, 1.4 mm, 250 ms; strong 200 mm/s, 1 mm, 200 ms;\n"
     "sweep: a finger held down and swept blindly across the screen",
     readAutoplay},
    {"--swipe-speed", Takes::Value, "MM/S",
     "the swipe player's finger speed on a 65 mm tall screen (default\n100; the sweep's default 150)",
     [](Options& o, V v) { return readMillimetres(o.swipeSpeed, v, true); }},
    {"--swipe-jitter", Takes::Value, "MM", "how far its hand trembles about where it means to be (default 1.4)",
     [](Options& o, V v) { return readMillimetres(o.swipeJitter, v, false); }},
    {"--swipe-reaction", Takes::Value, "MS", "how late the swipe player learns what the balls do (default 250)",
     [](Options& o, V v) { return readMillimetres(o.swipeReaction, v, false); }},
    {"--sweep-height", Takes::Value, "SHARE",
     "the height of the sweep's finger, a share of the screen's height\nfrom the bottom (default 0.5)",
     [](Options& o, V v) { return readShare(o.sweepHeight, v); }},
    {"--feel", Takes::Nothing, "",
     "log how close the game came when it first ends: at a loss the\n"
     "seconds since every ball was last at most half its way in, at a\n"
     "win how far in the nearest ball got in the last 30 s",
     [](Options& o, V) { return flag(o.feel); }},
    {"--report", Takes::Nothing, "", "print the game's result on stdout at the end",
     [](Options& o, V) { return flag(o.report); }},
    {"--replay", Takes::Value, "FILE",
     "watch a recorded game in the window at real speed (space pauses, the\n"
     "right arrow doubles the speed, Escape leaves); with --headless re-run it\n"
     "(--report prints its report line); a refused replay exits with code 3",
     [](Options& o, V v) { return path(o.replay, v); }},
    {"--ball-sizes", Takes::Nothing, "",
     "log how much of its way a ball that reaches the player was at least\n"
     "4 mm across on a 65 mm tall screen (give the phone's --screen)",
     [](Options& o, V) { return flag(o.ballSizes); }},
    {"--store", Takes::Value, "FILE", "preference store (default: the user's data folder)",
     [](Options& o, V v) { return path(o.store, v); }},
    {"--seed", Takes::Value, "N", "random seed (default 1)", readSeed},
    {"--fps", Takes::Value, "N", "frames per second of the headless clock (default 60)", readFps},
    {"--steady-clock", Takes::Nothing, "",
     "a window runs on the headless clock, 1/fps a frame however long it\ntakes to draw (screenshots a set time apart)",
     [](Options& o, V) { return flag(o.steadyClock); }},
    {"--draw-from", Takes::Value, "SECONDS",
     "a window or the page plays on the headless clock without drawing\nuntil the engine clock reaches SECONDS, then draws every frame\n(screenshots near the end of a long game; implies --steady-clock)",
     readDrawFrom},
    {"--script", Takes::Value, "FILE|-", "run a script (- reads stdin)",
     [](Options& o, V v) { return path(o.script, v); }},
    {"--until", Takes::Value, "SECONDS", "stop once the engine clock reaches SECONDS (default: run on;\na headless --report run without --script ends with its game,\nat once where there is none)", readUntil},
    {"--events", Takes::Value, "FILE", "write events as JSON lines to FILE (default stdout)",
     [](Options& o, V v) { return path(o.events, v); }},
    {"--max-events-bytes", Takes::Value, "BYTES",
     "end the run, with exit 1, when its events would pass BYTES\n(default 100000000, 100 MB)", readMaxEventsBytes},
    {"--map", Takes::Value, "NAME|NUMBER",
     "play that map (biohazard or 1 ... hill or 9, see --list-maps):\n"
     "store it as the chosen map and start in its scene",
     readMap},
    {"--scene", Takes::Value, "N", "start at scene index N (default 0; a map scene plays the\nstored map, which --map sets)", readScene},
    {"--set", Takes::Value, "KEY=INT", "write an int to the store before the first scene", readSetInt},
    {"--set-string", Takes::Value, "KEY=TEXT", "write a string to the store before the first scene", readSetString},
    {"--screen", Takes::Value, "WxH", "screen size a headless run reports (default 1280x720)", readScreen},
    {"--orientation", Takes::Value, "O", "landscape-left, landscape-right or portrait", readOrientation},
    {"--today", Takes::Value, "YYYY-MM-DD", "the local date the game reads (default: the clock)", readToday},
    {"--content", Takes::Value, "DIR", "content folder (default: found next to the executable)",
     [](Options& o, V v) { return path(o.content, v); }},
    {"--ad-fill", Takes::OneWord, "ok|fail", "whether ad loads succeed (default ok)",
     [](Options& o, V v) { return okOrFail(o.adFill, v); }},
    {"--games-signin", Takes::OneWord, "ok|fail", "whether the games-service sign-in succeeds (default ok)",
     [](Options& o, V v) { return okOrFail(o.gamesSignIn, v); }},
    {"--games-server", Takes::Value, "URL|none",
     "the online games server, like http://127.0.0.1:8080 (default:\n"
     "gamesServer in content/settings.json); none: play alone",
     readGamesServer},
};

// --help's help column. A name and value too long to leave two spaces
// before it put the help on the next line instead.
constexpr std::size_t kHelpColumn = 25;

// Runs in the compiler, for the static_assert below. It compares each name with the ones before
// it, because findOption returns the first match and a second row of the same name could never be
// reached.
constexpr bool tableIsSound() {
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    const OptionRow& row = kOptions[i];
    if (row.name.substr(0, 2) != "--" || !row.read || row.help.empty()) return false;
    // Flags have no value text and all other kinds must have one: helpLines prints it and isWord
    // searches it.
    if ((row.takes == Takes::Nothing) != row.value.empty()) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (kOptions[j].name == row.name) return false;
  }
  return true;
}
// A broken row stops the build rather than showing up when someone types the option.
static_assert(tableIsSound(), "an option needs a unique --name, a reader, help, and a value unless it is a flag");

// Matches the whole argument, so "--fps=30" is unknown: a value has to be an argument of its own.
const OptionRow* findOption(std::string_view name) {
  for (const auto& row : kOptions)
    if (row.name == name) return &row;
  return nullptr;
}

bool isWord(std::string_view words, std::string_view word) {
  for (std::size_t start = 0;;) {
    const std::size_t bar = words.find('|', start);
    // Compares whole pieces, so "hum" does not match "human". At the last word `bar` is npos and
    // the length becomes huge, which substr cuts off at the end of the text.
    if (words.substr(start, bar - start) == word) return true;
    if (bar == std::string_view::npos) return false;
    start = bar + 1;
  }
}

// "a|b|c" as an error spells it: "a, b or c".
std::string spoken(std::string_view words) {
  std::string out(words);
  const std::size_t last = out.rfind('|');
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] == '|') out.replace(i, 1, i == last ? " or " : ", ");
  return out;
}

// Takes the row's value from args (moving i past it) and reads it.
bool take(const OptionRow& row, const std::vector<std::string>& args, std::size_t& i, Options& o,
          std::string& error) {
  const std::string name(row.name);
  std::string value;
  // Looks at the next argument before moving i, so a word that does not fit is left for parse's
  // loop.
  if (row.takes == Takes::MaybeWord && i + 1 < args.size() && isWord(row.value, args[i + 1])) value = args[++i];
  // --autoplay swipe may name one of its presets.
  if (row.name == "--autoplay" && value == "swipe" && i + 1 < args.size() && isWord(kSwipePresets, args[i + 1]))
    value += " " + args[++i];
  // These kinds need an argument whatever it looks like: "--store --headless" takes "--headless"
  // as the file name.
  if (row.takes == Takes::Value || row.takes == Takes::OneWord) {
    if (i + 1 >= args.size()) {
      error = "zorvika: option '" + name + "' needs a value" + kSeeHelp;
      return false;
    }
    value = args[++i];
  }
  std::string expected;
  // The word test comes before the reader, so a reader of a OneWord row never sees a word outside
  // its list and Options is left alone on a bad one.
  if (row.takes == Takes::OneWord && !isWord(row.value, value)) expected = spoken(row.value);
  else if (const char* e = row.read(o, value)) expected = e;
  if (expected.empty()) return true;
  error = "zorvika: bad value '" + value + "' for " + name + ": expected " + expected + kSeeHelp;
  return false;
}

// One option's --help: its name and value, then its help in the column.
std::string helpLines(const OptionRow& row) {
  // The two-space margin plus the help column, 27 characters: the width to which every help line
  // is indented.
  const std::string indent(2 + kHelpColumn, ' ');
  // Appended piece by piece: gcc 12 warns (falsely, -Wrestrict) on " [" + string.
  std::string head = "  ", out;
  head.append(row.name);
  if (row.takes != Takes::Nothing) head.append(row.takes == Takes::MaybeWord ? " [" : " ").append(row.value);
  if (row.takes == Takes::MaybeWord) head += ']';
  // Keeps at least two spaces between value and help. "  --store FILE" is 14 long and fits; "
  // --max-events-bytes BYTES" is 26, and 26 + 2 passes 27, so its help starts on the next line.
  if (head.size() + 2 > indent.size()) {
    out = head + "\n";
    head = indent;
  }
  head.resize(indent.size(), ' ');
  std::string_view help = row.help;
  // Prints each help line that ends in '\n'. The first follows the option's name, the later ones
  // an empty indent; the last piece has no '\n' and is added after the loop.
  for (std::size_t bar; (bar = help.find('\n')) != std::string_view::npos; help.remove_prefix(bar + 1)) {
    out.append(head).append(help.substr(0, bar)) += '\n';
    head = indent;
  }
  out.append(head).append(help) += '\n';
  return out;
}

}  // namespace

std::string Options::autoplayMode() const {
  // Nine digits: the hands keep floats, which read back the same.
  auto number = [](const std::optional<double>& v) {
    // A dash holds the place of a value not given, since the numbers are told apart by position
    // alone.
    if (!v) return std::string("-");
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", *v);
    return std::string(text);
  };
  // Height comes first, then speed, and both places are filled even when neither was given: "sweep
  // - -". The jitter and reaction settings have no place in this form.
  if (autoplay == "sweep") return "sweep " + number(sweepHeight) + " " + number(swipeSpeed);
  // Every other mode passes unchanged, as does a swipe without tuning values.
  if (autoplay.rfind("swipe", 0) != 0 || (!swipeSpeed && !swipeJitter && !swipeReaction)) return autoplay;
  // The numbers follow a preset's name, so a bare "swipe" gets its default spelled out: with
  // --swipe-speed 150 alone the result is "swipe average 150 - -".
  const std::string preset = autoplay == "swipe" ? "swipe average" : autoplay;
  return preset + " " + number(swipeSpeed) + " " + number(swipeJitter) + " " + number(swipeReaction);
}

bool Options::parse(const std::vector<std::string>& args, Options& out, std::string& error) {
  // Starts from the defaults, so nothing from an earlier parse into the same object survives. On
  // failure `out` may hold the options read before the bad one and should not be used.
  out = Options{};
  // "prefs FILE" and "replays STORE": a command word and one file.
  struct FileCommand {
    const char* word;
    const char* what;
    Action action;
  };
  for (const FileCommand c : {FileCommand{"prefs", "FILE", Action::Prefs}, FileCommand{"replays", "STORE", Action::Replays}}) {
    // A command word counts only as the very first argument; after an option it is an unexpected
    // argument.
    if (args.empty() || args[0] != c.word) continue;
    // Exactly one file, and not one starting with '-', so "prefs --help" is an error and does not
    // look for a file of that name.
    if (args.size() != 2 || args[1].empty() || args[1][0] == '-') {
      error = std::string("zorvika: ") + c.word + " takes one " + c.what + kSeeHelp;
      return false;
    }
    out.action = c.action;
    out.prefsFile = args[1];
    return true;
  }
  if (!args.empty() && args[0] == "replay-export") {
    std::int64_t id = 0;
    // The size test has to come first, as the rest index args[1] to args[3]. IDs start at 1.
    if (args.size() != 4 || args[1].empty() || args[1][0] == '-' || args[3].empty() ||
        !parseInteger<std::int64_t>(args[2], 1, std::numeric_limits<std::int64_t>::max(), id)) {
      error = std::string("zorvika: replay-export takes STORE ID FILE (ID a whole number from 1)") + kSeeHelp;
      return false;
    }
    out.action = Action::ReplayExport;
    out.prefsFile = args[1];
    out.replayId = id;
    // Here `replay` is the file to write, while --replay uses the same field for a file to read;
    // the action tells which.
    out.replay = args[3];
    return true;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Values have been consumed by take(), so whatever stands here must be an option. A single
    // dash, as in "-h", does not qualify.
    if (args[i].rfind("--", 0) != 0) {
      error = "zorvika: unexpected argument '" + args[i] + "'" + kSeeHelp;
      return false;
    }
    const OptionRow* row = findOption(args[i]);
    if (!row) {
      error = "zorvika: unknown option '" + args[i] + "'" + kSeeHelp;
      return false;
    }
    // take() leaves i on the last argument it used, and the loop's ++i then steps to the next
    // option. The first error ends the parse.
    if (!take(*row, args, i, out, error)) return false;
  }
  return true;
}

std::string Options::helpText() {
  std::string out =
      "usage: zorvika [options]\n"
      "       zorvika prefs FILE        print a preference store as JSON\n"
      "       zorvika replays STORE     list the replays kept beside a store\n"
      "       zorvika replay-export STORE ID FILE\n"
      "                                 write replay ID out to FILE\n"
      "\n";
  for (const auto& row : kOptions) out += helpLines(row);
  return out;
}

}  // namespace app
