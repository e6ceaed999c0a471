// NameRule: the display names a player may choose (1 to 20 characters after
// trimming; letters, digits, space, _ - .) and the generated first name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace online {

class NameRule {
 public:
  // The trimmed name, or nothing with `why` set to the reason it is refused.
  static std::optional<std::string> check(std::string_view name, std::string& why);
  // "Player NNNN" from a number the caller draws.
  static std::string generated(unsigned number);
};

}  // namespace online
