// DecimalText: from_chars where the library has it, else strtod on a copy
// after refusing what from_chars refuses and strtod would take.
#include "app/DecimalText.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace app {

bool readDecimal(std::string_view text, double& out) {
#ifndef __EMSCRIPTEN__
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
#else
  std::string_view digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
  if (digits.empty() || digits[0] == '+' || std::isspace(static_cast<unsigned char>(digits[0]))) return false;
  if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return false;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  out = value;
  return true;
#endif
}

}  // namespace app
