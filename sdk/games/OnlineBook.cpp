// OnlineBook: the online and uploads tables, read whole at open (they are
// small: one account, one board, the replays of games not yet counted).
#include "sdk/games/OnlineBook.h"

#include <sqlite3.h>

#include <algorithm>

namespace games {

namespace {

// Keeps two tables in memory and mirrors each change to SQLite: load() fills the copies once,
// lookups read only them, and changes update memory before run() writes the row. With a null
// connection load() and run() return early, so the memory copies work alone. column() reads by
// pointer and byte count, so zero bytes inside a replay survive, and a NULL column becomes an
// empty string.
std::string column(sqlite3_stmt* st, int i) {
  const void* data = sqlite3_column_blob(st, i);
  return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(sqlite3_column_bytes(st, i)))
              : std::string();
}

}  // namespace

OnlineBook::OnlineBook(sqlite3* db, std::function<void(int)> wrote) : db_(db), wrote_(std::move(wrote)) { load(); }

void OnlineBook::load() {
  if (!db_) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT server, key, value FROM online", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) values_[{column(st, 0), column(st, 1)}] = column(st, 2);
  sqlite3_finalize(st);
  st = nullptr;
  // Row order is the order of queueing, which uploads() promises its callers.
  if (sqlite3_prepare_v2(db_, "SELECT key, body, job FROM uploads ORDER BY rowid", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) uploads_.push_back({column(st, 0), column(st, 1), column(st, 2)});
  sqlite3_finalize(st);
}

// Parameter ?1 takes texts[0], ?2 takes texts[1] and so on. The callback gets the step's code,
// SQLITE_DONE for a finished write, or the prepare error if the statement never ran.
void OnlineBook::run(const char* sql, const std::vector<const std::string*>& texts, int blobAt) {
  if (!db_) return;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const int at = static_cast<int>(i) + 1;
      const std::string& v = *texts[i];
      if (at == blobAt) sqlite3_bind_blob(st, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
      else sqlite3_bind_text(st, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    rc = sqlite3_step(st);  // autocommit: durable against a kill once it returns
  }
  sqlite3_finalize(st);
  if (wrote_) wrote_(rc);
}

std::string OnlineBook::value(const std::string& server, const std::string& key) const {
  auto it = values_.find({server, key});
  return it == values_.end() ? std::string() : it->second;
}

void OnlineBook::setValue(const std::string& server, const std::string& key, const std::string& value) {
  auto it = values_.find({server, key});
  // An unchanged value costs no commit, so callers may store the same answer repeatedly.
  if (it != values_.end() && it->second == value) return;
  values_[{server, key}] = value;
  run("INSERT INTO online(server, key, value) VALUES(?1, ?2, ?3) ON CONFLICT(server, key) DO UPDATE SET value = excluded.value",
      {&server, &key, &value});
}

void OnlineBook::erase(const std::string& server, const std::string& key) {
  if (values_.erase({server, key}) == 0) return;
  run("DELETE FROM online WHERE server = ?1 AND key = ?2", {&server, &key});
}

void OnlineBook::queue(const std::string& key, const std::string& body) {
  uploads_.push_back({key, body, {}});
  const std::string none;
  // The 2 binds the body as a blob, since it is raw bytes. The empty job marks the replay as not
  // yet sent.
  run("INSERT OR IGNORE INTO uploads(key, body, job) VALUES(?1, ?2, ?3)", {&key, &body, &none}, 2);
}

// An empty job puts the replay back among those to send; ReplayUploads does this when the server
// does not know the job.
void OnlineBook::taken(const std::string& key, const std::string& job) {
  for (auto& u : uploads_)
    if (u.key == key) u.job = job;
  run("UPDATE uploads SET job = ?2 WHERE key = ?1", {&key, &job});
}

void OnlineBook::finished(const std::string& key) {
  const auto before = uploads_.size();
  uploads_.erase(std::remove_if(uploads_.begin(), uploads_.end(), [&](const Upload& u) { return u.key == key; }),
                 uploads_.end());
  if (uploads_.size() != before) run("DELETE FROM uploads WHERE key = ?1", {&key});
}

}  // namespace games
