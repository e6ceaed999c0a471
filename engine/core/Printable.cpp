// Printable: a hostile token (megabytes, terminal escapes) must never reach
// the terminal as it is.
#include "engine/core/Printable.h"

namespace engine {

std::string Printable::cut(std::string_view text, std::size_t most) {
  std::size_t end = text.size() <= most ? text.size() : most;
  // Never split a UTF-8 sequence: back off over continuation bytes.
  while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (end < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace engine
