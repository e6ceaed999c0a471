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
