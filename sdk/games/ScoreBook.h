// ScoreBook: the games service's own file: the player's best score per
// leaderboard, progress per achievement and the replays of recent and best games. SQLite in WAL mode, every write
// its own committed transaction, so a killed app keeps what was posted.
// Not thread-safe: the service serialises its calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/games/OnlineBook.h"

struct sqlite3;

namespace games {

class ScoreBook {
 public:
  // An empty path keeps everything in memory. A file that cannot be used is
  // reported through `problem` (one line naming it) and the book runs in memory.
  // `committed` (may be empty) follows every write that reached the file.
  static std::unique_ptr<ScoreBook> open(const std::filesystem::path& file,
                                         const std::function<void(const std::string&)>& problem,
                                         std::function<void()> committed = {});
  ~ScoreBook();
  ScoreBook(const ScoreBook&) = delete;
  ScoreBook& operator=(const ScoreBook&) = delete;

  // Keeps the higher of the stored and the posted score.
  void postScore(const std::string& leaderboard, std::int64_t score);
  std::optional<std::int64_t> best(const std::string& leaderboard) const;
  // Progress never goes down; 100 or more is complete.
  void reportProgress(const std::string& achievement, double percent);
  double progress(const std::string& achievement) const;
  bool persistent() const { return db_ != nullptr; }
  // The online server's part of the file.
  OnlineBook& online() { return *online_; }

  // A replay and what it claims. `id` is the row's (0 until kept).
  struct Replay {
    std::int64_t id = 0;
    int map = 0;
    std::string date;  // UTC, "2027-01-04 13:34:48"
    int coins = 0;
    int seconds = 0;
    std::string result;  // "won", "lost" or "not over"
    std::string bytes;
  };
  static constexpr int kRecentReplays = 20;
  // Keeps `replay` (replacing row `replaces` when it is not 0, as a game's
  // record grows), then drops every replay that is neither among the last 20
  // nor the best (most coins, then longest) of its map. The row's id; 0 when
  // the book is in memory or the write failed.
  std::int64_t keepReplay(const Replay& replay, std::int64_t replaces);
  // Newest first, without their bytes.
  std::vector<Replay> replays() const;
  std::optional<Replay> replay(std::int64_t id) const;

 private:
  ScoreBook() = default;
  bool attach(const std::filesystem::path& file, std::string& why);
  // Moves another program's file at `path` aside with one line; false with `why`.
  bool moveForeign(const std::filesystem::path& path, const std::filesystem::path& named, const std::string& foreign,
                   std::string& why);
  void load();
  void write(const char* sql, const std::string& key, const std::int64_t* i, const double* d);
  // After every write: the commit hook, or one line for the first failure.
  void wrote(int rc);

  std::filesystem::path file_;
  std::function<void(const std::string&)> problem_;
  std::function<void()> committed_;
  bool writeFailed_ = false;
  sqlite3* db_ = nullptr;
  std::map<std::string, std::int64_t> scores_;
  std::map<std::string, double> achievements_;
  std::unique_ptr<OnlineBook> online_;
};

}  // namespace games
