// Options: every option reaches its field, defaults hold, and each kind of
// mistake gives exactly one line naming it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"

using app::Options;

namespace {

// Parses a command line that is meant to be valid, starting from fresh defaults. A refused one is
// recorded as a failure with its message, but the helper still returns, so the caller's checks go
// on with whatever was filled in. ASSERT_TRUE could not be used here, as it needs a function
// returning void.
Options parsed(const std::vector<std::string>& args) {
  Options o;
  std::string error;
  EXPECT_TRUE(Options::parse(args, o, error)) << error;
  return o;
}

}  // namespace

TEST(Options, DefaultsWithoutArguments) {
  Options o = parsed({});
  EXPECT_EQ(o.action, Options::Action::Run);
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.fps, 60);
  EXPECT_EQ(o.seed, 1u);
  EXPECT_EQ(o.scene, 0);
  EXPECT_EQ(o.screenWidth, 1280);
  EXPECT_EQ(o.screenHeight, 720);
  EXPECT_EQ(o.orientation, engine::Orientation::LandscapeLeft);
  // These are tested for presence, not for a value, so an option that was left out stays distinct
  // from one given as zero.
  EXPECT_FALSE(o.until || o.script || o.events || o.store || o.content || o.today);
  EXPECT_TRUE(o.adFill && o.gamesSignIn);
}

TEST(Options, EveryOptionReachesItsField) {
  // The values differ from the defaults, such as 30 frames against 60 and scene 3 against 0, so an
  // option that never reached its field would show up here.
  Options o = parsed({"--headless", "--store", "p.db", "--seed", "18446744073709551615", "--fps", "30",
                      "--script", "-", "--until", "2.5", "--events", "e.jsonl", "--scene", "3", "--screen",
                      "800x480", "--orientation", "portrait", "--content", "c", "--fullscreen",
                      "--ad-fill", "fail", "--games-signin", "fail", "--today", "2024-02-29", "--steady-clock"});
  EXPECT_TRUE(o.headless && o.fullscreen && o.steadyClock);
  EXPECT_FALSE(o.adFill || o.gamesSignIn);
  EXPECT_EQ(o.store->string(), "p.db");
  // This is 2^64 - 1, the largest value an unsigned 64-bit seed can hold. One more is refused, as
  // MistakesGiveOneLine checks.
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.fps, 30);
  // The dash is kept as plain text; parsing does not replace it with what stdin holds.
  EXPECT_EQ(*o.script, "-");
  EXPECT_DOUBLE_EQ(*o.until, 2.5);
  EXPECT_EQ(o.events->string(), "e.jsonl");
  EXPECT_EQ(o.scene, 3);
  EXPECT_EQ(o.screenWidth, 800);
  EXPECT_EQ(o.screenHeight, 480);
  EXPECT_EQ(o.orientation, engine::Orientation::Portrait);
  EXPECT_EQ(o.content->string(), "c");
  // 2024 is a leap year, so 29 February is accepted. The same day in 2023 is among the mistakes
  // below.
  EXPECT_EQ(*o.today, (engine::Date{2024, 2, 29}));
}

TEST(Options, DrawFromRunsTheWindowOnTheSteadyClock) {
  EXPECT_FALSE(parsed({}).drawFrom);
  // --steady-clock is not among the arguments, so the flag checked below can only come from
  // --draw-from.
  const Options o = parsed({"--draw-from", "180.5"});
  EXPECT_DOUBLE_EQ(*o.drawFrom, 180.5);
  EXPECT_TRUE(o.steadyClock) << "quiet frames on the wall clock would lose the time they skip";
}

TEST(Options, GamesServerIsAnAddressOrNone) {
  EXPECT_FALSE(parsed({}).gamesServer);
  // The trailing slash is dropped from the stored address.
  EXPECT_EQ(*parsed({"--games-server", "http://127.0.0.1:8080/"}).gamesServer, "http://127.0.0.1:8080");
  // The word none gives an empty string that is present, while leaving the option out gives no
  // value at all. The two must stay apart: by the help text, none means playing alone, and no
  // option means the address in content/settings.json.
  EXPECT_EQ(*parsed({"--games-server", "none"}).gamesServer, "");
}

// Plain --autoplay stays "on"; only the mode word "human" is taken as its value.
TEST(Options, AutoplayTakesAnOptionalHumanMode) {
  // The field is a string with three kinds of content: empty when the option is absent, "on" when
  // it stands alone, and otherwise the mode word.
  EXPECT_EQ(parsed({}).autoplay, "");
  EXPECT_EQ(parsed({"--autoplay"}).autoplay, "on");
  // The word after --autoplay is another option, not a mode, so it is not taken as the value.
  EXPECT_EQ(parsed({"--autoplay", "--headless"}).autoplay, "on");
  EXPECT_EQ(parsed({"--autoplay", "human", "--headless"}).autoplay, "human");
  // The swipe player's preset, speed, jitter and reaction reach the game as
  // the script's words would; a dash keeps the preset's value.
  EXPECT_EQ(parsed({"--autoplay", "swipe"}).autoplayMode(), "swipe");
  // A preset on its own is passed on as it is, without places for the numbers.
  EXPECT_EQ(parsed({"--autoplay", "swipe", "weak"}).autoplayMode(), "swipe weak");
  // Once a number is given, the preset is spelled out, even the default average, and three places
  // follow in the order speed, jitter, reaction. Here only the speed is known, so the other two
  // are dashes.
  EXPECT_EQ(parsed({"--autoplay", "swipe", "--swipe-speed", "150"}).autoplayMode(), "swipe average 150 - -");
  // The jitter comes before --autoplay on the command line and still lands in the second place, so
  // the order of the options does not matter. Zero is a real value and must not turn into a dash.
  EXPECT_EQ(parsed({"--swipe-jitter", "0", "--autoplay", "swipe", "strong"}).autoplayMode(), "swipe strong - 0 -");
  EXPECT_EQ(parsed({"--autoplay", "swipe", "--swipe-reaction", "300"}).autoplayMode(), "swipe average - - 300");
  // The sweep has no preset word: its height comes first, and a dash holds the place of the value
  // not given.
  EXPECT_EQ(parsed({"--autoplay", "sweep", "--sweep-height", "0.25"}).autoplayMode(), "sweep 0.25 -");
  Options o;
  std::string error;
  // Since off is not a mode word, --autoplay does not take it, and it is left over as a stray
  // argument. That is why the message speaks of an unexpected argument and not of a bad value for
  // --autoplay.
  EXPECT_FALSE(Options::parse({"--autoplay", "off"}, o, error));
  EXPECT_EQ(error, "zorvika: unexpected argument 'off' (see --help)");
}

TEST(Options, StoreWritesKeepCommandLineOrder) {
  // Both options add to the same list, so int and string writes stay interleaved as typed: b, a,
  // c, e.
  Options o = parsed({"--set", "b=-7", "--set-string", "a=x=y z", "--set", "c=2147483647", "--set-string", "e="});
  // Stops the test on a wrong count, because indexing past the end of the vector below would be
  // undefined.
  ASSERT_EQ(o.writes.size(), 4u);
  EXPECT_EQ(o.writes[0].key, "b");
  // std::get throws if the variant holds the other type, so this checks that --set stored an int
  // as well as its value.
  EXPECT_EQ(std::get<int>(o.writes[0].value), -7);
  EXPECT_EQ(o.writes[1].key, "a");  // split at the first '='
  EXPECT_EQ(std::get<std::string>(o.writes[1].value), "x=y z");
  // The largest 32-bit int is still accepted; 2147483648 is refused in MistakesGiveOneLine.
  EXPECT_EQ(std::get<int>(o.writes[2].value), 2147483647);
  // Nothing after the '=' is a valid empty text. A missing '=' is a mistake, and so is an empty
  // key for --set.
  EXPECT_EQ(std::get<std::string>(o.writes[3].value), "");
}

TEST(Options, ActionsAndSubcommand) {
  EXPECT_EQ(parsed({"--help"}).action, Options::Action::Help);
  // An action may follow ordinary options; it does not have to come first.
  EXPECT_EQ(parsed({"--headless", "--version"}).action, Options::Action::Version);
  EXPECT_EQ(parsed({"--list-maps"}).action, Options::Action::ListMaps);
  Options m = parsed({"--map", "Hill"});
  // The name is kept as typed, capital letter included; parsing does not turn it into a number or
  // change its case.
  EXPECT_EQ(*m.map, "Hill");
  // Choosing a map does not count as giving a scene, so the two requests can be told apart later.
  EXPECT_FALSE(m.sceneGiven);
  // Scene 0 is also the default, so the number alone cannot show that it was asked for. Only
  // sceneGiven can.
  EXPECT_TRUE(parsed({"--scene", "0"}).sceneGiven);
  Options p = parsed({"prefs", "store.db"});
  EXPECT_EQ(p.action, Options::Action::Prefs);
  EXPECT_EQ(p.prefsFile.string(), "store.db");
  Options list = parsed({"replays", "s.db"});
  EXPECT_EQ(list.action, Options::Action::Replays);
  // The replay subcommands put their store path in prefsFile, the same field that the prefs
  // subcommand fills.
  EXPECT_EQ(list.prefsFile.string(), "s.db");
  // The three words go by position: the store to prefsFile, the ID to replayId and the output file
  // to replay.
  Options out = parsed({"replay-export", "s.db", "12", "g.rpl"});
  EXPECT_EQ(out.action, Options::Action::ReplayExport);
  EXPECT_EQ(out.replayId, 12);
  EXPECT_EQ(out.replay->string(), "g.rpl");
  // The --replay option fills the same field as the file of replay-export, so the action tells
  // whether the file is to be played or written.
  EXPECT_EQ(parsed({"--headless", "--replay", "g.rpl"}).replay->string(), "g.rpl");
  // The rows cover a missing store, one word too many, an ID of 0, an ID that is no number, and a
  // missing output file. IDs therefore start at 1.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"replays"}, {"replays", "a", "b"}, {"replay-export", "s.db", "0", "g"}, {"replay-export", "s.db", "x", "g"},
           {"replay-export", "s.db", "1"}}) {
    Options o;
    std::string error;
    EXPECT_FALSE(Options::parse(bad, o, error)) << bad.size();
    // Only the closing hint is checked here, so the wording of these messages may change without
    // breaking this test.
    EXPECT_NE(error.find("(see --help)"), std::string::npos) << error;
  }
  EXPECT_NE(Options::helpText().find("--set-string KEY=TEXT"), std::string::npos);
  EXPECT_NE(Options::helpText().find("--today YYYY-MM-DD"), std::string::npos);
}

// --help is built from the option table; its text is part of the command line.
TEST(Options, HelpTextIsTheTableInColumns) {
  // The whole text is compared, so a new option, a changed default or a shifted column needs the
  // same change here. Descriptions start after 27 characters, and at least two spaces must
  // separate them from the option. "--games-server URL|none" ends at 25 with its indent and shares
  // its line; "--max-events-bytes BYTES" ends at 26, so its description starts on the next line.
  EXPECT_EQ(Options::helpText(),
      "usage: zorvika [options]\n"
      "       zorvika prefs FILE        print a preference store as JSON\n"
      "       zorvika replays STORE     list the replays kept beside a store\n"
      "       zorvika replay-export STORE ID FILE\n"
      "                                 write replay ID out to FILE\n"
      "\n"
      "  --help                   show this text\n"
      "  --help-script            show the script commands (--script)\n"
      "  --version                show the version\n"
      "  --list-maps              show the maps: number, name, scene, what a win opens\n"
      "  --headless               run without a window or sound device\n"
      "  --fullscreen             start the window full screen\n"
      "  --autoplay [human|swipe|sweep]\n"
      "                           let the built-in player play (as the script's autoplay on);\n"
      "                           human: taps with a person's reaction, pace and aim;\n"
      "                           swipe [weak|average|strong]: a finger held down and slid over\n"
      "                           the balls by a person who sees them a reaction time late; the\n"
      "                           presets: weak 60 mm/s, 3 mm, 350 ms; average (the default)\n"
      "                           100 mm/s, 1.4 mm, 250 ms; strong 200 mm/s, 1 mm, 200 ms;\n"
      "                           sweep: a finger held down and swept blindly across the screen\n"
      "  --swipe-speed MM/S       the swipe player's finger speed on a 65 mm tall screen (default\n"
      "                           100; the sweep's default 150)\n"
      "  --swipe-jitter MM        how far its hand trembles about where it means to be (default 1.4)\n"
      "  --swipe-reaction MS      how late the swipe player learns what the balls do (default 250)\n"
      "  --sweep-height SHARE     the height of the sweep's finger, a share of the screen's height\n"
      "                           from the bottom (default 0.5)\n"
      "  --feel                   log how close the game came when it first ends: at a loss the\n"
      "                           seconds since every ball was last at most half its way in, at a\n"
      "                           win how far in the nearest ball got in the last 30 s\n"
      "  --report                 print the game's result on stdout at the end\n"
      "  --replay FILE            watch a recorded game in the window at real speed (space pauses, the\n"
      "                           right arrow doubles the speed, Escape leaves); with --headless re-run it\n"
      "                           (--report prints its report line); a refused replay exits with code 3\n"
      "  --ball-sizes             log how much of its way a ball that reaches the player was at least\n"
      "                           4 mm across on a 65 mm tall screen (give the phone's --screen)\n"
      "  --store FILE             preference store (default: the user's data folder)\n"
      "  --seed N                 random seed (default 1)\n"
      "  --fps N                  frames per second of the headless clock (default 60)\n"
      "  --steady-clock           a window runs on the headless clock, 1/fps a frame however long it\n"
      "                           takes to draw (screenshots a set time apart)\n"
      "  --draw-from SECONDS      a window or the page plays on the headless clock without drawing\n"
      "                           until the engine clock reaches SECONDS, then draws every frame\n"
      "                           (screenshots near the end of a long game; implies --steady-clock)\n"
      "  --script FILE|-          run a script (- reads stdin)\n"
      "  --until SECONDS          stop once the engine clock reaches SECONDS (default: run on;\n"
      "                           a headless --report run without --script ends with its game,\n"
      "                           at once where there is none)\n"
      "  --events FILE            write events as JSON lines to FILE (default stdout)\n"
      "  --max-events-bytes BYTES\n"
      "                           end the run, with exit 1, when its events would pass BYTES\n"
      "                           (default 100000000, 100 MB)\n"
      "  --map NAME|NUMBER        play that map (biohazard or 1 ... hill or 9, see --list-maps):\n"
      "                           store it as the chosen map and start in its scene\n"
      "  --scene N                start at scene index N (default 0; a map scene plays the\n"
      "                           stored map, which --map sets)\n"
      "  --set KEY=INT            write an int to the store before the first scene\n"
      "  --set-string KEY=TEXT    write a string to the store before the first scene\n"
      "  --screen WxH             screen size a headless run reports (default 1280x720)\n"
      "  --orientation O          landscape-left, landscape-right or portrait\n"
      "  --today YYYY-MM-DD       the local date the game reads (default: the clock)\n"
      "  --content DIR            content folder (default: found next to the executable)\n"
      "  --ad-fill ok|fail        whether ad loads succeed (default ok)\n"
      "  --games-signin ok|fail   whether the games-service sign-in succeeds (default ok)\n"
      "  --games-server URL|none  the online games server, like http://127.0.0.1:8080 (default:\n"
      "                           gamesServer in content/settings.json); none: play alone\n");
}

TEST(Options, FirstActionWinsAndValuesAreTakenWhole) {
  // Both orders are tried, here and on the next line, so a fixed preference for one of the two
  // actions would fail one of them.
  EXPECT_EQ(parsed({"--help", "--version"}).action, Options::Action::Help);
  EXPECT_EQ(parsed({"--version", "--help"}).action, Options::Action::Version);
  // An option that needs a value takes the next word whatever it looks like. Here --headless
  // becomes the store's file name and the headless flag stays off, unlike with --autoplay, whose
  // value is optional.
  Options o = parsed({"--store", "--headless", "--events", "-"});
  EXPECT_EQ(o.store->string(), "--headless");
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.events->string(), "-");
}

TEST(Options, MistakesGiveOneLine) {
  struct Case {
    // The words as typed after the program's name, which is not part of the list.
    std::vector<std::string> args;
    // The complete message, without a line break at its end.
    std::string message;
  };
  // The first word decides the kind of message: an unrecognised one with two dashes is an unknown
  // option, while "-h" or a bare word is an unexpected argument. Several rows sit just past a
  // limit, such as 2147483648 for a 32-bit int. For --until, 1e400 does not fit a double and is
  // refused as no number, while 1e300 does fit and is refused for passing 100000.
  const Case cases[] = {
      {{"--x"}, "zorvika: unknown option '--x' (see --help)"},
      {{"--headless", "-h"}, "zorvika: unexpected argument '-h' (see --help)"},
      {{"play"}, "zorvika: unexpected argument 'play' (see --help)"},
      {{"--fps"}, "zorvika: option '--fps' needs a value (see --help)"},
      {{"--fps", "0"}, "zorvika: bad value '0' for --fps: expected a whole number from 1 to 1000 (see --help)"},
      {{"--swipe-speed", "0"}, "zorvika: bad value '0' for --swipe-speed: expected a number above 0, at most 100000 (see --help)"},
      {{"--swipe-jitter", "-1"}, "zorvika: bad value '-1' for --swipe-jitter: expected a number from 0 to 100000 (see --help)"},
      {{"--fps", "60fps"}, "zorvika: bad value '60fps' for --fps: expected a whole number from 1 to 1000 (see --help)"},
      {{"--seed", "-1"}, "zorvika: bad value '-1' for --seed: expected a whole number from 0 (see --help)"},
      {{"--until", "-1"}, "zorvika: bad value '-1' for --until: expected seconds, a number from 0 (see --help)"},
      {{"--until", "nan"}, "zorvika: bad value 'nan' for --until: expected seconds, a number from 0 (see --help)"},
      {{"--scene", "x"}, "zorvika: bad value 'x' for --scene: expected a scene index from 0 (see --help)"},
      {{"--scene", "-1"}, "zorvika: bad value '-1' for --scene: expected a scene index from 0 (see --help)"},
      {{"--fps", "-5"}, "zorvika: bad value '-5' for --fps: expected a whole number from 1 to 1000 (see --help)"},
      {{"--fps", "99999999999999999999"},
       "zorvika: bad value '99999999999999999999' for --fps: expected a whole number from 1 to 1000 (see --help)"},
      {{"--seed", "18446744073709551616"},
       "zorvika: bad value '18446744073709551616' for --seed: expected a whole number from 0 (see --help)"},
      {{"--until", "1e400"}, "zorvika: bad value '1e400' for --until: expected seconds, a number from 0 (see --help)"},
      {{"--until", "1e300"}, "zorvika: bad value '1e300' for --until: expected seconds, at most 100000 (see --help)"},
      {{"--draw-from", "-3"}, "zorvika: bad value '-3' for --draw-from: expected seconds, a number from 0 (see --help)"},
      {{"--draw-from", "200000"},
       "zorvika: bad value '200000' for --draw-from: expected seconds, at most 100000 (see --help)"},
      {{"--screen", "0x0"},
       "zorvika: bad value '0x0' for --screen: expected WIDTHxHEIGHT in pixels, like 1280x720 (see --help)"},
      {{"--screen", "20000x100"},
       "zorvika: bad value '20000x100' for --screen: expected WIDTHxHEIGHT in pixels, like 1280x720 (see --help)"},
      {{"--screen", "1280*720"},
       "zorvika: bad value '1280*720' for --screen: expected WIDTHxHEIGHT in pixels, like 1280x720 (see --help)"},
      {{"--screen", "0x720"},
       "zorvika: bad value '0x720' for --screen: expected WIDTHxHEIGHT in pixels, like 1280x720 (see --help)"},
      {{"--orientation", "upside-down"},
       "zorvika: bad value 'upside-down' for --orientation: expected landscape-left, landscape-right or portrait "
       "(see --help)"},
      {{"--set", "k=2147483648"},
       "zorvika: bad value 'k=2147483648' for --set: expected KEY=INT with a 32-bit whole number (see --help)"},
      {{"--set", "=1"}, "zorvika: bad value '=1' for --set: expected KEY=INT with a 32-bit whole number (see --help)"},
      {{"--set-string", "novalue"}, "zorvika: bad value 'novalue' for --set-string: expected KEY=TEXT (see --help)"},
      {{"--store", ""}, "zorvika: bad value '' for --store: expected a file or folder name (see --help)"},
      {{"--ad-fill", "no"}, "zorvika: bad value 'no' for --ad-fill: expected ok or fail (see --help)"},
      {{"--games-signin", "OK"}, "zorvika: bad value 'OK' for --games-signin: expected ok or fail (see --help)"},
      {{"--games-signin"}, "zorvika: option '--games-signin' needs a value (see --help)"},
      {{"--games-server", "127.0.0.1:8080"},
       "zorvika: bad value '127.0.0.1:8080' for --games-server: expected an address like http://127.0.0.1:8080 "
       "(http or https, a host, a port) or none (see --help)"},
      {{"--events", ""}, "zorvika: bad value '' for --events: expected a file or folder name (see --help)"},
      {{"--today", "2023-02-29"},
       "zorvika: bad value '2023-02-29' for --today: expected a date YYYY-MM-DD, like 2024-06-30 (see --help)"},
      {{"--today", "24-06-30"},
       "zorvika: bad value '24-06-30' for --today: expected a date YYYY-MM-DD, like 2024-06-30 (see --help)"},
      {{"--today", "2024-13-01"},
       "zorvika: bad value '2024-13-01' for --today: expected a date YYYY-MM-DD, like 2024-06-30 (see --help)"},
      {{"prefs"}, "zorvika: prefs takes one FILE (see --help)"},
      {{"prefs", "a", "b"}, "zorvika: prefs takes one FILE (see --help)"},
  };
  for (const auto& c : cases) {
    // Made anew for each row, so neither a field nor a message left by one mistake can make the
    // next row pass.
    Options o;
    std::string error;
    // Names the row by its first word, so each row needs at least one argument.
    EXPECT_FALSE(Options::parse(c.args, o, error)) << c.args[0];
    EXPECT_EQ(error, c.message);
    // Holds the one-line rule apart from the table: a row whose expected text contained a line
    // break would match above and still fail here.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}
