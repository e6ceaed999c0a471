// GamesFile: whether the file at the games path is the games service's own
// before anything writes to it; one that is not is moved aside, never altered.
#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace games {

class GamesFile {
 public:
  static constexpr int kApplicationId = 0x5A47414D;  // "ZGAM"
  enum class Verdict { Ours, Empty, Foreign, Unreadable };
  struct Table {
    const char* name;
    const char* sql;  // as SQLite keeps it in its schema
    const char* wrongRows;  // a condition no row of ours meets
  };
  // The first two every games file has; the replays and the online
  // service's came later, so a file without them is still ours (they are
  // added when it is opened).
  static constexpr Table kTables[] = {
      {"scores", "CREATE TABLE scores(leaderboard TEXT PRIMARY KEY NOT NULL, best INTEGER NOT NULL)",
       "typeof(leaderboard) != 'text' OR typeof(best) != 'integer'"},
      {"achievements", "CREATE TABLE achievements(id TEXT PRIMARY KEY NOT NULL, progress REAL NOT NULL)",
       "typeof(id) != 'text' OR typeof(progress) NOT IN ('real', 'integer')"},
      {"replays",
       "CREATE TABLE replays(id INTEGER PRIMARY KEY, map INTEGER NOT NULL, date TEXT NOT NULL, coins INTEGER NOT NULL, "
       "seconds INTEGER NOT NULL, result TEXT NOT NULL, bytes BLOB NOT NULL)",
       "0"},
      {"online",
       "CREATE TABLE online(server TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(server, key))",
       "typeof(server) != 'text' OR typeof(key) != 'text' OR typeof(value) != 'text'"},
      {"uploads", "CREATE TABLE uploads(key TEXT PRIMARY KEY NOT NULL, body BLOB NOT NULL, job TEXT NOT NULL)",
       "typeof(key) != 'text' OR typeof(body) != 'blob' OR typeof(job) != 'text'"},
  };
  static constexpr int kCoreTables = 2;

  // Ours: our tables (an older file without the id counts); Empty: no schema
  // yet; Unreadable: it could not be read now (a full disk, an I/O error),
  // which says nothing of what it holds; Foreign: anything else. `why` for the
  // last two.
  static Verdict check(sqlite3* db, std::string& why);
  // The same verdict from the file alone, never opened for writing (a hot
  // journal or log beside another program's file would be replayed into
  // it): its header, and for a file without an id its main file's tables
  // read as they lie. Ours and Empty say only that it may be ours; the
  // caller still checks it open.
  static Verdict judge(const std::filesystem::path& file, std::string& why);
  // Renames `file` (and its -wal, -journal and -shm) to "<file>.damaged-YYYYMMDDTHHMMSS[-N]";
  // false with `why` when it cannot.
  static bool moveAside(const std::filesystem::path& file, std::string& aside, std::string& why);
};

}  // namespace games
