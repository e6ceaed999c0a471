// DisplayName: the player's name on the online board: the check made before
// a change is sent (the server has the last word), and the form any name,
// ours or another player's, takes on screen and in messages.
#pragma once

#include <string>

namespace games {

class DisplayName {
 public:
  static constexpr int kMaxChars = 20;

  // Trims `raw` into `name`; false with `why` for a name the server would
  // refuse: empty, longer than kMaxChars characters, or a character other
  // than a letter, a digit, a space, '_', '-' or '.'.
  static bool check(const std::string& raw, std::string& name, std::string& why);
  // `text` safe to draw or log: control characters and broken UTF-8 become
  // '?', and it is cut after `maxChars` characters (with "...").
  static std::string shown(const std::string& text, int maxChars = kMaxChars);
};

}  // namespace games
