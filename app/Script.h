// Script: the headless script language, text in, commands out. Every line is
// checked before the first frame; the first bad one fails the whole script.
#pragma once

#include <string>
#include <vector>

#include "app/ScriptCommand.h"

namespace app {

// A line is `@T command args`. A word that starts with `#` begins a comment,
// except inside the TEXT of `type NAME TEXT`, which runs to the end of the line.
class Script {
 public:
  // False with "script:LINE: ..." in `error` for the first malformed line.
  bool parse(const std::string& text, std::string& error);
  const std::vector<ScriptCommand>& commands() const { return commands_; }
  // Every command with its arguments, and how screen points are counted.
  static std::string reference();

 private:
  struct Word {
    std::string text;
    std::size_t end;  // offset just past the word in its line
  };
  static std::vector<Word> split(const std::string& line);
  bool parseLine(const std::string& line, int number, std::string& problem);
  static bool parseArguments(ScriptCommand& c, const std::vector<Word>& words, const std::string& line,
                             std::string& problem);
  static bool readPoint(ScriptCommand& c, const std::vector<Word>& words, const char* usage, std::string& problem);
  static bool readKey(ScriptCommand& c, std::string& problem);
  static bool readSwitch(ScriptCommand& c, const std::vector<Word>& words, std::string& problem);

  std::vector<ScriptCommand> commands_;
};

}  // namespace app
