// NameRule: ASCII letters only, so every client shows a name as it was
// checked here and no look-alike or control character gets through.
#include "online/NameRule.h"

namespace online {

namespace {

bool allowed(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
         c == '-' || c == '.';
}

}  // namespace

std::optional<std::string> NameRule::check(std::string_view name, std::string& why) {
  const std::size_t first = name.find_first_not_of(' ');
  const std::size_t last = name.find_last_not_of(' ');
  const std::string_view trimmed = first == std::string_view::npos ? std::string_view() : name.substr(first, last - first + 1);
  if (trimmed.empty() || trimmed.size() > 20) {
    why = "name must be 1 to 20 characters after trimming";
    return std::nullopt;
  }
  for (char c : trimmed)
    if (!allowed(c)) {
      why = "name may hold only letters, digits, space, _ - and .";
      return std::nullopt;
    }
  return std::string(trimmed);
}

std::string NameRule::generated(unsigned number) { return "Player " + std::to_string(1000 + number % 9000); }

}  // namespace online
