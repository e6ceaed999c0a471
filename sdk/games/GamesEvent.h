// GamesEvent: one record of the games-service stand-in: the call (or a
// callback's result) and its arguments in order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace games {

struct GamesEvent {
  using Value = std::variant<bool, std::int64_t, double, std::string>;
  std::string call;
  std::vector<std::pair<std::string, Value>> args;
};

}  // namespace games
