// ReportLine: strict on the parts the total depends on (the coins), so a
// report that drifts in shape is refused rather than counted as 0.
#include "online/ReportLine.h"

#include <charconv>
#include <vector>

namespace online {

namespace {

// Reads a one-line report into a map name, coins, win flag and unlocked map, or nothing if a
// checked part is off. The text before the first ": " is the map; the rest is split here at ", "
// and read by position. In "Road: 312 coins, 185 s, difficulty 10, won, unlocked Desert", part 0
// is "312 coins", part 3 "won" and part 4 the unlock. The parts are views into the caller's line,
// so parse copies what it returns.
std::vector<std::string_view> splitComma(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (true) {
    const std::size_t comma = text.find(", ", at);
    parts.push_back(text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
    if (comma == std::string_view::npos) return parts;
    at = comma + 2;
  }
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

std::optional<ReportResult> ReportLine::parse(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  const std::size_t colon = line.find(": ");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  ReportResult r;
  r.map = std::string(line.substr(0, colon));
  const std::vector<std::string_view> parts = splitComma(line.substr(colon + 2));
  if (parts.size() < 4) return std::nullopt;
  const std::string_view coins = parts[0];
  const std::size_t space = coins.find(' ');
  if (space == std::string_view::npos || coins.substr(space) != " coins") return std::nullopt;
  // The number must fill everything before the space: "31x coins" stops early, an overflow sets
  // ec, and both are refused.
  auto [end, ec] = std::from_chars(coins.data(), coins.data() + space, r.coins);
  if (ec != std::errc() || end != coins.data() + space || r.coins < 0) return std::nullopt;
  const std::string_view outcome = parts[3];
  if (outcome != "won" && outcome != "lost") return std::nullopt;  // "not over" is no finished game
  r.won = outcome == "won";
  // A lost game's unlock text is ignored.
  if (r.won && parts.size() > 4 && startsWith(parts[4], "unlocked ") && parts[4] != "unlocked nothing")
    r.unlocked = std::string(parts[4].substr(9));
  return r;
}

}  // namespace online
