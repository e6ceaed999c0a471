// SqliteHeader: the file's own header, then any page 1 its log holds in the
// log's current generation (the salts match); the last such copy wins, as
// it would once the log is replayed.
#include "engine/store/SqliteHeader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kHeaderBytes = 100;
constexpr std::size_t kWalHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;

std::uint32_t bigEndian(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
         static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

// Reads up to `size` bytes at `offset`; the count read.
std::size_t readAt(int fd, unsigned char* out, std::size_t size, off_t offset) {
  std::size_t got = 0;
  for (ssize_t n; got < size && (n = ::pread(fd, out + got, size - got, offset + static_cast<off_t>(got))) > 0;)
    got += static_cast<std::size_t>(n);
  return got;
}

}  // namespace

void SqliteHeader::take(const unsigned char* page) {
  applicationId = bigEndian(page + 68);
  schemaCookie = bigEndian(page + 40);
}

SqliteHeader SqliteHeader::read(const std::filesystem::path& file) {
  SqliteHeader h;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return h;
  unsigned char header[kHeaderBytes];
  const std::size_t got = readAt(fd, header, sizeof header, 0);
  ::close(fd);
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  if (got == 0) h.kind = Kind::Empty;
  else if (got < sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0) h.kind = Kind::NotSqlite;
  else h.kind = Kind::Sqlite;
  if (h.kind == Kind::Sqlite) h.take(header);
  if (h.kind == Kind::NotSqlite) return h;
  fd = ::open((file.string() + "-wal").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return h;
  unsigned char wal[kWalHeaderBytes];
  const std::uint32_t magic = readAt(fd, wal, sizeof wal, 0) == sizeof wal ? bigEndian(wal) : 0;
  const std::uint32_t pageSize = bigEndian(wal + 8);
  if ((magic == 0x377f0682 || magic == 0x377f0683) && pageSize >= 512 && pageSize <= 65536) {
    std::vector<unsigned char> frame(kFrameHeaderBytes + kHeaderBytes);
    for (off_t at = kWalHeaderBytes;; at += kFrameHeaderBytes + pageSize) {
      if (readAt(fd, frame.data(), frame.size(), at) != frame.size()) break;
      if (std::memcmp(frame.data() + 8, wal + 16, 8) != 0) break;  // an older generation's leftovers
      if (bigEndian(frame.data()) != 1) continue;
      h.kind = Kind::Sqlite;
      h.take(frame.data() + kFrameHeaderBytes);
    }
  }
  ::close(fd);
  return h;
}

}  // namespace engine
