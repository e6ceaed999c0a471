// DisplayName: UTF-8 read by hand: a name comes from the server, which may be
// anyone's, and must never reach the text renderer or a log malformed.
#include "sdk/games/DisplayName.h"

#include <cctype>
#include <cstdint>

namespace games {

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (0: malformed).
std::size_t sequence(const std::string& s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size() || (n == 2 && b < 0xC2)) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// C1 controls and the marks that reorder text around them (a name must not
// turn the rest of a line round).
bool invisible(const std::string& s, std::size_t i, std::size_t n) {
  std::uint32_t cp = static_cast<unsigned char>(s[i]) & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return (cp >= 0x80 && cp <= 0x9F) || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

bool allowedAscii(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-' || c == '.';
}

}  // namespace

bool DisplayName::check(const std::string& raw, std::string& name, std::string& why) {
  const std::size_t first = raw.find_first_not_of(' ');
  name = first == std::string::npos ? std::string() : raw.substr(first, raw.find_last_not_of(' ') - first + 1);
  int chars = 0;
  for (std::size_t i = 0; i < name.size(); ++chars) {
    const std::size_t n = sequence(name, i);
    // Letters beyond ASCII are the server's to judge.
    if (n == 0 || (n == 1 && !allowedAscii(name[i])) || (n > 1 && invisible(name, i, n))) {
      why = "a name takes letters, digits, spaces, '_', '-' and '.' only";
      return false;
    }
    i += n;
  }
  if (chars < 1 || chars > kMaxChars) {
    why = "a name is 1 to " + std::to_string(kMaxChars) + " characters long";
    return false;
  }
  why.clear();
  return true;
}

std::string DisplayName::shown(const std::string& text, int maxChars) {
  std::string out;
  int chars = 0;
  for (std::size_t i = 0; i < text.size(); ++chars) {
    if (chars == maxChars) return out + "...";
    const std::size_t n = sequence(text, i);
    const auto b = static_cast<unsigned char>(text[i]);
    if (n == 0 || (n == 1 && (b < 0x20 || b == 0x7F)) || (n > 1 && invisible(text, i, n))) {
      out += '?';
      i += n > 1 ? n : 1;  // a whole character stands for one mark
      continue;
    }
    out.append(text, i, n);
    i += n;
  }
  return out;
}

}  // namespace games
