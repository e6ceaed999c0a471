// Printable: text from a file or a script, made fit to quote in a one-line
// message: control bytes escaped and the length cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Printable {
 public:
  // Bytes below 0x20 and 0x7f become \xNN; text longer than `most` bytes is
  // cut on a character boundary and ends in "... (N bytes)".
  static std::string cut(std::string_view text, std::size_t most = 64);
};

}  // namespace engine
