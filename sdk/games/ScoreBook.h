// ScoreBook: the games service's own file: the player's best score per
// leaderboard and progress per achievement. SQLite in WAL mode, every write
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
