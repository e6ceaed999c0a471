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
  // Renames `file` (and its -wal) to "<file>.damaged-YYYYMMDDTHHMMSS[-N]";
  // false with `why` when it cannot.
  static bool moveAside(const std::filesystem::path& file, std::string& aside, std::string& why);
};

}  // namespace games
