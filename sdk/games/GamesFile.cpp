// GamesFile: the same three questions the preference store asks of its file:
// sound, ours by application id, and shaped as we made it.
#include "sdk/games/GamesFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>

#include "engine/store/SqliteHeader.h"

namespace games {

namespace {


// The first column of the first row as text; false when the query fails.
bool queryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
  if (ok) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(st);
  return ok;
}

bool renameNoReplace(const std::string& from, const std::string& to) {
  // link + unlink: never replaces a file already at `to`.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// A query that failed: only a file that is no database, or a damaged one, is
// foreign; a full disk or an I/O error must never move a good file aside.
GamesFile::Verdict failed(sqlite3* db, std::string& why) {
  why = sqlite3_errmsg(db);
  const int code = sqlite3_errcode(db) & 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? GamesFile::Verdict::Foreign : GamesFile::Verdict::Unreadable;
}

// "file:" URI of an absolute path read as it lies: no journal or log is
// looked at, nothing is written.
std::string immutableUri(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri + "?immutable=1";
}

// Every object a table of ours as we make it (the core ones present, the
// later ones present or not) and no row of the wrong type. Empty `why`
// when so.
void judgeTables(sqlite3* db, const std::string& objects, std::string& why) {
  int present = 0;
  for (int i = 0; i < static_cast<int>(std::size(GamesFile::kTables)); ++i) {
    const GamesFile::Table& t = GamesFile::kTables[i];
    std::string sql, wrong;
    const std::string query = std::string("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '") + t.name + "'";
    const bool found = queryText(db, query.c_str(), sql);
    if ((found && sql != t.sql) || (!found && i < GamesFile::kCoreTables)) {
      why = "tables not as the games service makes them";
      return;
    }
    if (!found) continue;
    ++present;
    const std::string rows = std::string("SELECT count(*) FROM ") + t.name + " WHERE " + t.wrongRows;
    if (!queryText(db, rows.c_str(), wrong) || wrong != "0") {
      why = "rows without an id or with a value of the wrong type";
      return;
    }
  }
  if (objects != std::to_string(present)) why = "tables not as the games service makes them";
}

bool isPlainFile(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

GamesFile::Verdict GamesFile::judge(const std::filesystem::path& file, std::string& why) {
  using engine::SqliteHeader;
  const SqliteHeader h = SqliteHeader::read(file);
  if (h.kind == SqliteHeader::Kind::Missing || h.kind == SqliteHeader::Kind::Empty) return Verdict::Empty;
  if (h.kind == SqliteHeader::Kind::NotSqlite) {
    why = "file is not a database";
    return Verdict::Foreign;
  }
  if (h.applicationId == static_cast<std::uint32_t>(kApplicationId)) return Verdict::Ours;
  if (h.applicationId != 0) {
    why = "an SQLite database of another program";
    return Verdict::Foreign;
  }
  std::error_code ec;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(immutableUri(std::filesystem::absolute(file, ec)).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  const Verdict verdict = rc == SQLITE_OK ? check(db, why) : Verdict::Unreadable;
  sqlite3_close_v2(db);
  return verdict == Verdict::Foreign ? verdict : Verdict::Empty;
}

GamesFile::Verdict GamesFile::check(sqlite3* db, std::string& why) {
  std::string verdict, appId, objects, bad;
  if (!queryText(db, "PRAGMA quick_check", verdict)) return failed(db, why);
  if (verdict != "ok") {
    why = "integrity check failed";
    return Verdict::Foreign;
  }
  if (!queryText(db, "PRAGMA application_id", appId) ||
      !queryText(db, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_autoindex_%'", objects))
    return failed(db, why);
  if (appId == "0" && objects == "0") return Verdict::Empty;
  if (appId != "0" && appId != std::to_string(kApplicationId)) {
    why = "an SQLite database of another program";
    return Verdict::Foreign;
  }
  judgeTables(db, objects, bad);
  if (!bad.empty()) {
    // A file without our id whose tables are not ours is another program's.
    const bool shape = bad.rfind("tables", 0) == 0;
    why = appId == "0" && shape ? "an SQLite database of another program" : bad;
    return Verdict::Foreign;
  }
  return Verdict::Ours;
}

bool GamesFile::moveAside(const std::filesystem::path& file, std::string& aside, std::string& why) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &local);
  const std::string from = file.string(), base = from + ".damaged-" + stamp;
  for (int n = 0; n < 1000; ++n) {
    const std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
    if (renameNoReplace(from, candidate)) {
      aside = candidate;
      // Its companions go with it byte for byte; one left would be replayed
      // into the fresh file.
      for (const char* side : {"-wal", "-journal", "-shm"})
        if (isPlainFile(from + side) && !renameNoReplace(from + side, candidate + side)) ::unlink((from + side).c_str());
      return true;
    }
    if (errno != EEXIST) {
      why = std::strerror(errno);
      return false;
    }
  }
  why = "too many damaged copies already";
  return false;
}

}  // namespace games
