// Script: what each line parses to, and which line a malformed script blames
// with which message.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Script.h"

using app::Script;
using Kind = app::ScriptCommand::Kind;

// One script goes through all the commands and mixes in what the parser must put up with: indented
// lines, a carriage return before the line end, and comments alone on a line or after a command.
// The checks then go by a command's place in the list, so a line added in the middle moves the
// indexes below.
TEST(Script, ParsesEveryCommandSkippingCommentsAndBlankLines) {
  Script s;
  std::string error;
  ASSERT_TRUE(s.parse("# warm up\n"
                      "\n"
                      "@0 tap 10 20.5   # corner\n"
                      "  @0.5 hold 1 2 0.25\r\n"
                      "@1 tap-object Ball\n"
                      "@1 key escape\n"
                      "@1.5 click PlayButton\n"
                      "@2 press OnPlayClick\n"
                      "@2 type NameField  Ada  # not a comment  \n"
                      "@3 autoplay human\n"
                      "@3 dump\n"
                      "@3 screenshot shot.png\n"
                      "@4 quit\n"
                      "@5 kill\n",
                      error))
      << error;
  const auto& c = s.commands();
  // Fourteen lines less the comment and the blank one. It is an ASSERT because the checks below
  // index up to 11.
  ASSERT_EQ(c.size(), 12u);
  EXPECT_EQ(c[0].kind, Kind::Tap);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_FLOAT_EQ(c[0].y, 20.5f);
  EXPECT_EQ(c[1].kind, Kind::Hold);
  EXPECT_DOUBLE_EQ(c[1].time, 0.5);
  EXPECT_FLOAT_EQ(c[1].seconds, 0.25f);
  EXPECT_EQ(c[2].name, "Ball");
  EXPECT_EQ(c[3].key, engine::Key::Escape);
  EXPECT_EQ(c[5].kind, Kind::Press);
  EXPECT_EQ(c[6].name, "NameField");
  // The spaces between name and text and those at the end are dropped, but the two inside stay.
  // The # stays too: in a type line it is part of the text, whereas after tap it began a comment.
  EXPECT_EQ(c[6].text, "Ada  # not a comment");
  EXPECT_EQ(c[7].name, "human");
  EXPECT_EQ(c[9].name, "shot.png");
  EXPECT_EQ(c[11].kind, Kind::Kill);
  // Click and autoplay act on the game as a player would. Dump, screenshot, quit and kill only
  // watch or end the run.
  EXPECT_TRUE(c[4].isInput() && c[7].isInput());
  EXPECT_FALSE(c[8].isInput() || c[9].isInput() || c[10].isInput() || c[11].isInput());
}

// A name without a text is a valid command whose text is empty. A type line without even the name
// is refused below.
TEST(Script, TypeMayClearAField) {
  Script s;
  std::string error;
  ASSERT_TRUE(s.parse("@1 type NameField\n", error)) << error;
  EXPECT_EQ(s.commands()[0].text, "");
}

TEST(Script, MalformedLineNamesItsNumber) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Numbers must be finite as well as well formed, so nan, inf and 1e400 are refused. Times,
  // coordinates and hold lengths also stop at 100000. A quoted word is cut after 48 bytes and its
  // full size added: é takes 2 bytes, so 46 of the 60 k's follow it and the size given is 62.
  // Control bytes come out as escapes such as \x1b, so a message cannot steer the terminal it is
  // printed on.
  const Case cases[] = {
      {"@0 dump\ntap 1 2\n", "script:2: expected @T (engine-clock seconds) at the start of the line, got 'tap'"},
      {"@x dump\n", "script:1: bad time '@x': expected @ and seconds from 0, like @1.5"},
      {"@-1 dump\n", "script:1: bad time '@-1': expected @ and seconds from 0, like @1.5"},
      {"@ 1 dump\n", "script:1: bad time '@': expected @ and seconds from 0, like @1.5"},
      {"\n\n@1\n", "script:3: missing command after @1"},
      {"@1 jump\n", "script:1: unknown command 'jump'"},
      {"@1 tap 5\n", "script:1: tap takes 2 argument(s) (tap X Y), got 1"},
      {"@1 tap 5 6 # comment\n@1 tap 5 6 7\n", "script:2: tap takes 2 argument(s) (tap X Y), got 3"},
      {"@1 tap 5 y\n", "script:1: 'y' is not a number (tap X Y)"},
      {"@1 hold 5 6 0\n", "script:1: hold needs S above 0 seconds (hold X Y S)"},
      {"@1 dump now\n", "script:1: dump takes 0 argument(s) (dump), got 1"},
      {"@1 click\n", "script:1: click takes 1 argument(s) (click NAME), got 0"},
      {"@1 type\n", "script:1: type takes a NAME and TEXT (type NAME TEXT), got 0"},
      {"@1 key space\n", "script:1: unknown key 'space' (expected escape, f3, backspace, return, left or right)"},
      {"@1 autoplay yes\n", "script:1: autoplay takes on, human, swipe, sweep or off, got 'yes'"},
      {"@1 autoplay human 100\n",
       "script:1: only autoplay swipe and sweep take numbers (autoplay swipe PRESET MM/S MM MS, autoplay sweep SHARE "
       "MM/S)"},
      {"@1 autoplay swipe 0\n", "script:1: '0' is not a speed above 0 mm/s (autoplay swipe PRESET MM/S MM MS)"},
      {"@1 autoplay swipe 100 -1\n", "script:1: '-1' is not a jitter of 0 mm or more (autoplay swipe PRESET MM/S MM MS)"},
      {"@1 autoplay swipe weak 100 1 -5\n",
       "script:1: '-5' is not a reaction of 0 ms or more (autoplay swipe PRESET MM/S MM MS)"},
      {"@1 autoplay swipe 100 1 250 2\n", "script:1: autoplay swipe takes at most a preset, a speed, a jitter and a reaction"},
      {"@1 autoplay swipe weak strong\n", "script:1: 'strong' is not a speed above 0 mm/s (autoplay swipe PRESET MM/S MM MS)"},
      {"@1 autoplay sweep 1.5\n", "script:1: '1.5' is not a height from 0 to 1 of the screen (autoplay sweep SHARE MM/S)"},
      {"@1 autoplay sweep 0.5 150 3\n", "script:1: autoplay sweep takes at most a height and a speed"},
      {"@1 tap 1e39 5\n", "script:1: X and Y must be from -100000 to 100000 pixels (tap X Y)"},
      {"@1 hold 5 -100001 1\n", "script:1: X and Y must be from -100000 to 100000 pixels (hold X Y S)"},
      {"@1 hold 5 5 1e39\n", "script:1: hold takes at most 100000 seconds (hold X Y S)"},
      {"@1 tap 1e400 5\n", "script:1: '1e400' is not a number (tap X Y)"},
      {"@1 tap nan 5\n", "script:1: 'nan' is not a number (tap X Y)"},
      {"@0 dump\n@nan dump\n", "script:2: bad time '@nan': expected @ and seconds from 0, like @1.5"},
      {"@inf dump\n", "script:1: bad time '@inf': expected @ and seconds from 0, like @1.5"},
      {"@1e400 dump\n", "script:1: bad time '@1e400': expected @ and seconds from 0, like @1.5"},
      {"@1e300 dump\n", "script:1: bad time '@1e300': a script runs up to @100000 (seconds)"},
      {"@1 " + std::string(5000000, 'j') + "\n",
       "script:1: unknown command '" + std::string(48, 'j') + "... (5000000 bytes)'"},
      {"@1 \x1b[2J\x7fjump\n", "script:1: unknown command '\\x1b[2J\\x7fjump'"},
      {"\a@1 dump\n", "script:1: expected @T (engine-clock seconds) at the start of the line, got '\\x07@1'"},
      {"@1 key \xc3\xa9" + std::string(60, 'k') + "\n",
       "script:1: unknown key '\xc3\xa9" + std::string(46, 'k') + "... (62 bytes)' (expected escape, f3, backspace, "
       "return, left or right)"},
  };
  for (const auto& c : cases) {
    Script s;
    std::string error;
    EXPECT_FALSE(s.parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error);
    // A refused script leaves no commands at all, not even those from good lines before the bad
    // one, as in the case where "@0 dump" comes before a bad time.
    EXPECT_TRUE(s.commands().empty());
  }
}

// The reference (--help-script) tells the truth: every usage it lists, with
// sample arguments, is a line the parser takes, and each mode word of a usage too.
TEST(ScriptReference, EveryListedUsageParses) {
  // Placeholders are compared as whole words. No value here is itself a placeholder, so a word
  // once replaced is not replaced again by a later pair. A new placeholder in the reference needs
  // a sample here if its bare name would not parse.
  const std::string samples[][2] = {{"X", "10"},   {"Y", "20"},    {"S", "0.5"},     {"NAME-OR-TAG", "Player"},
                                    {"NAME", "a"}, {"TEXT", "b c"}, {"HANDLER", "On"}, {"FILE", "f.png"},
                                    {"MM/S", "150"}, {"MM", "1.4"},  {"MS", "250"},   {"PRESET", "weak"},
                                    {"SHARE", "0.5"}};
  std::istringstream lines(Script::reference());
  int listed = 0;
  for (std::string line; std::getline(lines, line);) {
    // Lines indented by exactly two spaces begin a command; headings and deeper lines that carry
    // on a description are passed over. The indent is tested first, so line[2] is at most the
    // string's closing null.
    if (line.rfind("  ", 0) != 0 || line[2] == ' ') continue;
    // The usage runs to its column's end, or alone on its line.
    std::istringstream words(line.substr(2, line.find("  ", 2) == std::string::npos ? std::string::npos : 24));
    std::string name, arg, usage;
    words >> name;
    // Starts with one empty variant, so that a command without arguments is still tried once and
    // the first argument has something to be added to.
    std::vector<std::string> variants{""};
    while (words >> arg) {
      std::vector<std::string> next;
      std::istringstream alternatives(arg);
      // An argument such as a|b names alternatives; splitting at the bar gives each as a word of
      // its own, and an argument without a bar gives just itself.
      for (std::string word; std::getline(alternatives, word, '|');) {
        for (const auto& [placeholder, value] : samples)
          if (word == placeholder) word = value;
        // Joins each word to every variant so far. A usage with a|b and then X grows from one
        // variant to " a", " b" and then to " a 10", " b 10".
        for (const auto& v : variants) next.push_back(v + " " + word);
      }
      variants = next;
    }
    // Each variant begins with its own space, so it can follow the name directly.
    for (const auto& v : variants) {
      Script s;
      std::string error;
      EXPECT_TRUE(s.parse("@1 " + name + v + "\n", error)) << line << ": " << error;
    }
    ++listed;
  }
  // Guards against a test that checks nothing: if the reference's layout changed and the loop
  // passed over its lines, no parse would fail but the count would fall short.
  EXPECT_GE(listed, 12);
}
