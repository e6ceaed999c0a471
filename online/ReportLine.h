// ReportLine: what the server takes from the game's one-line report of a
// re-run ("Road: 312 coins, 185 s, difficulty 10, won, unlocked Desert").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace online {

struct ReportResult {
  std::string map;
  std::int64_t coins = 0;
  bool won = false;
  std::string unlocked;  // the map the win opened; empty when none
};

class ReportLine {
 public:
  // Nothing when the line is not a finished game's report.
  static std::optional<ReportResult> parse(std::string_view line);
};

}  // namespace online
