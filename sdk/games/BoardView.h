// BoardView: the online board as the leaderboard screen shows it: the top
// entries, the player's rank and total, the entries around the player, and
// whether it is the server's answer of now or the last one kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace games {

struct BoardView {
  struct Row {
    int rank = 0;
    std::string id;
    std::string name;  // as the server sent it: DisplayName::shown before drawing
    std::int64_t total = 0;
    bool player = false;
  };
  static constexpr std::size_t kTop = 10;
  static constexpr std::size_t kAround = 4;  // two above the player, two below

  std::vector<Row> top;
  std::optional<int> rank;  // the player's, when ranked
  std::optional<std::int64_t> total;
  std::vector<Row> around;
  bool offline = false;    // the server did not answer: this is the last board kept
  std::int64_t asOf = 0;   // when that board came (seconds since 1970); 0: none yet
  std::string name;        // the player's display name
  std::string nameStatus;  // what became of the last change of name; empty when it went through

  // Reads the server's board answer; rows of `playerId` are the player's.
  // False for an answer not of that shape (nothing is half read).
  static bool parse(const std::string& json, const std::string& playerId, BoardView& out);
};

}  // namespace games
