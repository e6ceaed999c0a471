// ScoreBook: two small tables, read whole at open, upserted one row a call.
// Owns the database file and its schema; what a score means is the games service's.
#include "sdk/games/ScoreBook.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "sdk/games/GamesFile.h"

namespace games {

namespace {

// Every table of a games file, made where it is missing.
std::string schema() {
  std::string out = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;";
  for (const GamesFile::Table& t : GamesFile::kTables)
    out += "CREATE TABLE IF NOT EXISTS " + std::string(t.sql).substr(sizeof "CREATE TABLE " - 1) + ";";
  return out + "PRAGMA application_id = " + std::to_string(GamesFile::kApplicationId) + ";";
}
constexpr const char* kPutReplay =
    "INSERT OR REPLACE INTO replays(id, map, date, coins, seconds, result, bytes) "
    "VALUES(nullif(?1, 0), ?2, ?7, ?3, ?4, ?5, ?6)";
constexpr const char* kTrimReplays =
    "DELETE FROM replays WHERE id NOT IN (SELECT id FROM replays ORDER BY id DESC LIMIT ?1) AND id NOT IN "
    "(SELECT (SELECT b.id FROM replays b WHERE b.map = m.map ORDER BY b.coins DESC, b.seconds DESC, b.id LIMIT 1) "
    "FROM (SELECT DISTINCT map FROM replays) m)";
// The file compares too: another process may have stored more than this one read.
constexpr const char* kPutScore =
    "INSERT INTO scores(leaderboard, best) VALUES(?1, ?2) ON CONFLICT(leaderboard) DO UPDATE SET best = max(best, excluded.best)";
constexpr const char* kPutProgress =
    "INSERT INTO achievements(id, progress) VALUES(?1, ?2) ON CONFLICT(id) DO UPDATE SET progress = max(progress, excluded.progress)";

// The file holds the online account's token: the player's alone to read. It
// is made so before SQLite opens it; its log and index files take its mode.
void keepToOwner(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;  // SQLite says why when it opens the file
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) ::fchmod(fd, 0600);
  ::close(fd);
  for (const char* side : {"-wal", "-shm"}) ::chmod((path.string() + side).c_str(), 0600);
}

}  // namespace

std::unique_ptr<ScoreBook> ScoreBook::open(const std::filesystem::path& file,
                                           const std::function<void(const std::string&)>& problem,
                                           std::function<void()> committed) {
  std::unique_ptr<ScoreBook> book(new ScoreBook());
  book->file_ = file;
  book->problem_ = problem;
  book->committed_ = std::move(committed);
  std::string why;
  if (!file.empty() && !book->attach(file, why)) {
    if (book->db_) sqlite3_close_v2(book->db_);
    book->db_ = nullptr;
    book->scores_.clear();
    book->achievements_.clear();
    if (problem) problem("games: cannot use " + file.string() + ": " + why + "; scores are kept for this run only");
  }
  book->online_ = std::make_unique<OnlineBook>(book->db_, [raw = book.get()](int rc) { raw->wrote(rc); });
  return book;
}

ScoreBook::~ScoreBook() {
  if (db_) sqlite3_close_v2(db_);
}

bool ScoreBook::attach(const std::filesystem::path& file, std::string& why) {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(file, ec);  // "file:x.db" is a name, not a URI
  for (int attempt = 0;; ++attempt) {
    std::string foreign;
    if (attempt == 0 && GamesFile::judge(path, foreign) == GamesFile::Verdict::Foreign) {
      if (!moveForeign(path, file, foreign, why)) return false;
      continue;
    }
    keepToOwner(path);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      return false;
    }
    // Closing must not checkpoint a file that may be someone else's.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db_, "main") == 1) {
      why = "it is read-only";
      return false;
    }
    const GamesFile::Verdict verdict = GamesFile::check(db_, foreign);
    if (verdict == GamesFile::Verdict::Unreadable) {
      why = "cannot read it (" + foreign + ")";
      return false;
    }
    if (verdict != GamesFile::Verdict::Foreign) break;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (attempt > 0) {
      why = "it is not a games file (" + foreign + ")";  // not even the fresh one
      return false;
    }
    if (!moveForeign(path, file, foreign, why)) return false;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(db_, 2000);  // the app keeps replays through a connection of its own
  if (sqlite3_exec(db_, schema().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  // Making the tables fills the log with a few pages at once: hand them to
  // the file and give the room back, as a small disk needs it for the save.
  sqlite3_exec(db_, "PRAGMA journal_size_limit = 65536; PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
  load();
  return true;
}

bool ScoreBook::moveForeign(const std::filesystem::path& path, const std::filesystem::path& named,
                            const std::string& foreign, std::string& why) {
  std::string aside, moveWhy;
  if (!GamesFile::moveAside(path, aside, moveWhy)) {
    why = "it is not a games file (" + foreign + ") and cannot be moved aside (" + moveWhy + ")";
    return false;
  }
  if (problem_)
    problem_("games: " + named.string() + " is not a games file (" + foreign + "); moved it aside to " + aside +
             " and started a fresh one");
  return true;
}

void ScoreBook::load() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT leaderboard, best FROM scores", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      if (const unsigned char* id = sqlite3_column_text(st, 0))  // checked, but a NULL must never crash
        scores_[reinterpret_cast<const char*>(id)] = sqlite3_column_int64(st, 1);
  sqlite3_finalize(st);
  st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT id, progress FROM achievements", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      if (const unsigned char* id = sqlite3_column_text(st, 0))
        achievements_[reinterpret_cast<const char*>(id)] = sqlite3_column_double(st, 1);
  sqlite3_finalize(st);
}

void ScoreBook::write(const char* sql, const std::string& key, const std::int64_t* i, const double* d) {
  if (!db_) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return;
  sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (i) sqlite3_bind_int64(st, 2, *i);
  else sqlite3_bind_double(st, 2, *d);
  const int rc = sqlite3_step(st);  // autocommit: durable against a kill once it returns
  sqlite3_finalize(st);
  wrote(rc);
}

void ScoreBook::wrote(int rc) {
  if (rc == SQLITE_DONE && committed_) committed_();  // a page's copy to lasting storage
  if (rc != SQLITE_DONE && !writeFailed_ && problem_) {
    writeFailed_ = true;  // one line, not one a write
    problem_("games: cannot write to " + file_.string() + ": " + sqlite3_errmsg(db_) +
             "; scores are kept for this run only");
  }
}

void ScoreBook::postScore(const std::string& leaderboard, std::int64_t score) {
  auto it = scores_.find(leaderboard);
  // An equal or lower score leaves the file alone: with 100 stored, 100 returns here and 120 is
  // written. A first score is stored even when negative, as a missing board is not taken for 0.
  if (it != scores_.end() && it->second >= score) return;
  scores_[leaderboard] = score;
  write(kPutScore, leaderboard, &score, nullptr);
}

std::optional<std::int64_t> ScoreBook::best(const std::string& leaderboard) const {
  auto it = scores_.find(leaderboard);
  if (it == scores_.end()) return std::nullopt;
  return it->second;
}

void ScoreBook::reportProgress(const std::string& achievement, double percent) {
  // Clamped before comparing: with 40 stored, 130 becomes 100 and is written, while 25 gives 40
  // again and returns below. A first report of 0 still creates a row, because a missing entry is
  // tested apart from its value.
  const double now = std::max(progress(achievement), std::clamp(percent, 0.0, 100.0));
  auto it = achievements_.find(achievement);
  if (it != achievements_.end() && it->second == now) return;
  achievements_[achievement] = now;
  write(kPutProgress, achievement, nullptr, &now);
}

double ScoreBook::progress(const std::string& achievement) const {
  auto it = achievements_.find(achievement);
  return it == achievements_.end() ? 0.0 : it->second;
}

std::int64_t ScoreBook::keepReplay(const Replay& replay, std::int64_t replaces) {
  if (!db_) return 0;
  // The date from here, not SQL's: the browser build's SQLite has no date functions.
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &utc);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, kPutReplay, -1, &st, nullptr);
  sqlite3_bind_int64(st, 1, replaces);
  sqlite3_bind_int(st, 2, replay.map);
  sqlite3_bind_int(st, 3, replay.coins);
  sqlite3_bind_int(st, 4, replay.seconds);
  sqlite3_bind_text(st, 5, replay.result.c_str(), static_cast<int>(replay.result.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(st, 6, replay.bytes.data(), static_cast<int>(replay.bytes.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 7, date, -1, SQLITE_TRANSIENT);
  const bool ok = st && sqlite3_step(st) == SQLITE_DONE;
  sqlite3_finalize(st);
  if (!ok) {
    // A replay gives way to the player's progress: on a full disk it is
    // dropped without a word, as the store's own notice says what matters.
    const bool full = (sqlite3_errcode(db_) & 0xff) == SQLITE_FULL;
    if (!full && !writeFailed_ && problem_)
      problem_("games: cannot keep a replay in " + file_.string() + ": " + sqlite3_errmsg(db_));
    writeFailed_ = writeFailed_ || !full;
    return 0;
  }
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  if (sqlite3_prepare_v2(db_, kTrimReplays, -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_int(st, 1, kRecentReplays);
    sqlite3_step(st);
  }
  sqlite3_finalize(st);
  if (committed_) committed_();
  return id;
}

std::vector<ScoreBook::Replay> ScoreBook::replays() const {
  std::vector<Replay> out;
  if (!db_) return out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT id, map, date, coins, seconds, result FROM replays ORDER BY id DESC", -1, &st,
                         nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) {
      Replay r;
      r.id = sqlite3_column_int64(st, 0);
      r.map = sqlite3_column_int(st, 1);
      const unsigned char* date = sqlite3_column_text(st, 2);
      r.date = date ? reinterpret_cast<const char*>(date) : "";
      r.coins = sqlite3_column_int(st, 3);
      r.seconds = sqlite3_column_int(st, 4);
      const unsigned char* result = sqlite3_column_text(st, 5);
      r.result = result ? reinterpret_cast<const char*>(result) : "";
      out.push_back(std::move(r));
    }
  sqlite3_finalize(st);
  return out;
}

std::optional<ScoreBook::Replay> ScoreBook::replay(std::int64_t id) const {
  for (Replay r : replays()) {
    if (r.id != id) continue;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT bytes FROM replays WHERE id = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_int64(st, 1, id);
      if (sqlite3_step(st) == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(st, 0);
        r.bytes.assign(static_cast<const char*>(blob), static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
      }
    }
    sqlite3_finalize(st);
    return r;
  }
  return std::nullopt;
}

}  // namespace games
