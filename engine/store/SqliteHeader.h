// SqliteHeader: what an SQLite file says of itself in its first 100 bytes,
// read as it lies, with the newest copy of that page its write-ahead log holds.
#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

class SqliteHeader {
 public:
  enum class Kind { Missing, Empty, NotSqlite, Sqlite };

  // Reads `file` (never through a link) and "<file>-wal", opening neither for
  // writing: nothing is replayed, recovered or deleted.
  static SqliteHeader read(const std::filesystem::path& file);

  Kind kind = Kind::Missing;
  std::uint32_t applicationId = 0;
  std::uint32_t schemaCookie = 0;  // 0: no table was ever made

 private:
  void take(const unsigned char* page);
};

}  // namespace engine
