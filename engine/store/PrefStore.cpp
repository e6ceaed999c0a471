// PrefStore: the SQLite-backed preference store (see PrefStore.h).
//
// File format: one table prefs(key TEXT PRIMARY KEY, ival INTEGER, sval TEXT)
// with exactly one of ival/sval non-null, application_id "ZORV" and
// user_version kSchemaVersion. WAL journal, synchronous=NORMAL: every set is an
// autocommit upsert, durable against a killed process once it returns.
//
// Sections: SQLite helpers, reading a store, files on disk, Impl, the public
// interface, printing a store.
#include "engine/store/PrefStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/store/SqliteHeader.h"

namespace engine {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- SQLite helpers

namespace {

constexpr int kApplicationId = 0x5A4F5256;  // "ZORV"
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kInitSql =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  ival INTEGER,"
    "  sval TEXT,"
    "  CHECK ((ival IS NULL) <> (sval IS NULL)));"
    "PRAGMA application_id = 1515147862;"  // kApplicationId
    "PRAGMA user_version = 1;"             // kSchemaVersion
    "COMMIT;";
static_assert(kApplicationId == 1515147862 && kSchemaVersion == 1, "keep kInitSql in step");

#ifdef __EMSCRIPTEN__
// A browser's file system copies each changed file whole to lasting storage
// after every write: a WAL would grow to megabytes between checkpoints, and
// it needs shared memory the browser does not have.
constexpr const char* kJournalModeSql = "PRAGMA journal_mode = DELETE";
#else
constexpr const char* kJournalModeSql = "PRAGMA journal_mode = WAL";
#endif

constexpr const char* kPutIntSql =
    "INSERT INTO prefs(key, ival, sval) VALUES(?1, ?2, NULL) "
    "ON CONFLICT(key) DO UPDATE SET ival = excluded.ival, sval = NULL";
constexpr const char* kUpdateIntSql = "UPDATE prefs SET ival = ?2, sval = NULL WHERE key = ?1";
constexpr const char* kUpdateStringSql = "UPDATE prefs SET ival = NULL, sval = ?2 WHERE key = ?1";
constexpr const char* kPutStringSql =
    "INSERT INTO prefs(key, ival, sval) VALUES(?1, NULL, ?2) "
    "ON CONFLICT(key) DO UPDATE SET ival = NULL, sval = excluded.sval";

// SQLite takes and gives back its locks around every transaction: six
// fcntl calls, a twentieth of a headless game's time. Held, they are taken
// once and kept until the store closes.
constexpr const char* kHoldLocksSql = "PRAGMA locking_mode = EXCLUSIVE";

using Value = PrefStore::Value;
using Cache = std::map<std::string, Value, std::less<>>;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
struct StmtFinalizer {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// What went wrong with a store file: its content (move it aside) or the
// environment (folder, permissions, disk, locks: go on in memory).
enum class Problem { kNone, kDamaged, kUnavailable };

struct Outcome {
  Problem problem = Problem::kNone;
  std::string reason;
  bool full = false;  // for want of space
  bool busy = false;  // another connection holds the file's locks
  bool ok() const { return problem == Problem::kNone; }
};

std::string errnoMessage(int e) { return std::generic_category().message(e); }

// Makes `text` safe for a one-line message.
std::string oneLine(std::string text, std::size_t maxLen = 160) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  if (text.size() > maxLen) text = text.substr(0, maxLen) + "...";
  return text;
}

bool isDamageCode(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
      return true;
    default:
      return false;
  }
}

Outcome sqliteFailure(sqlite3* db, int rc) {
  std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  switch (rc & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_READONLY:
      if (int sys = db ? sqlite3_system_errno(db) : 0; sys != 0) reason += " (" + errnoMessage(sys) + ")";
      break;
    default:
      break;
  }
  const int sys = db ? sqlite3_system_errno(db) : 0;
  const bool full = (rc & 0xff) == SQLITE_FULL || ((rc & 0xff) == SQLITE_IOERR && (sys == ENOSPC || sys == EDQUOT || sys == EFBIG));
  Outcome o{isDamageCode(rc) ? Problem::kDamaged : Problem::kUnavailable, oneLine(reason), full};
  o.busy = (rc & 0xff) == SQLITE_BUSY;
  return o;
}

// True when the folder of `file` has next to no room left: a store that
// opened but could not start its log is waiting for space, not broken.
bool noRoomBeside(const fs::path& file) {
  struct statvfs vfs {};
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  return ::statvfs(dir.c_str(), &vfs) == 0 && static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize < 64 * 1024;
}

// Pages the WAL may hold before SQLite copies it into the file. Each of those
// copies syncs the disk twice, and at 16 pages a whole game made 250 of them;
// 1024 pages (4 MiB, cut back to 64 KiB after each copy) make a handful. The
// log stays within an eighth of the room the disk had at open, and never
// below the 16 pages that a nearly full disk has always taken.
int walPagesFor(const fs::path& file) {
  constexpr std::uint64_t kPage = 4096, kFewest = 16, kMost = 1024;
  struct statvfs vfs {};
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (::statvfs(dir.c_str(), &vfs) != 0) return static_cast<int>(kFewest);
  const std::uint64_t room = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  return static_cast<int>(std::clamp(room / 8 / kPage, kFewest, kMost));
}

// "file://" URI for an absolute path, so that no file name is ever taken for
// URI syntax and ?immutable=1 can be added.
std::string fileUri(const fs::path& file) {
  std::error_code ec;
  fs::path abs = fs::absolute(file, ec);
  if (ec) abs = file;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : abs.string()) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri;
}

Outcome openDb(const std::string& uri, int flags, DbPtr& out) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &raw, flags | SQLITE_OPEN_URI, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) {
    Outcome o = sqliteFailure(raw, rc);
    o.problem = Problem::kUnavailable;  // opening reads nothing yet
    return o;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // Closing must not checkpoint a file that may turn out to be someone else's;
  // attach() turns this back on once the file is known to be ours.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  out = std::move(db);
  return {};
}

Outcome prepare(sqlite3* db, const char* sql, StmtPtr& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  out.reset(raw);
  if (rc != SQLITE_OK) return sqliteFailure(db, rc);
  return {};
}

// Runs a query whose first row's first column is an integer.
Outcome queryInt(sqlite3* db, const char* sql, sqlite3_int64& value) {
  StmtPtr st;
  if (Outcome o = prepare(db, sql, st); !o.ok()) return o;
  int rc = sqlite3_step(st.get());
  if (rc != SQLITE_ROW) return sqliteFailure(db, rc);
  value = sqlite3_column_int64(st.get(), 0);
  return {};
}

Outcome exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqliteFailure(db, rc);
  return {};
}

// One step of a statement prepared once, as exec() runs text: a transaction's
// BEGIN and COMMIT, parsed afresh at every hit, were a tenth of its cost.
int stepOnce(sqlite3_stmt* st) {
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

Outcome damaged(std::string reason) { return {Problem::kDamaged, std::move(reason)}; }

std::string columnText(sqlite3_stmt* st, int col) {
  const unsigned char* text = sqlite3_column_text(st, col);
  int bytes = sqlite3_column_bytes(st, col);
  if (!text || bytes <= 0) return {};
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)};
}

// ---------------------------------------------------------------- reading a store

// Why a stored value cannot be read as an int or a string, or null when it can.
const char* wrongValue(sqlite3_stmt* st) {
  int ivalType = sqlite3_column_type(st, 1);
  int svalType = sqlite3_column_type(st, 2);
  if (ivalType == SQLITE_INTEGER && svalType == SQLITE_NULL) {
    sqlite3_int64 v = sqlite3_column_int64(st, 1);
    return v < INT_MIN || v > INT_MAX ? "an integer beyond 32 bits" : nullptr;
  }
  if (ivalType == SQLITE_NULL && svalType == SQLITE_TEXT) return nullptr;
  if (ivalType == SQLITE_FLOAT || svalType == SQLITE_FLOAT) return "a real number";
  if (ivalType == SQLITE_BLOB || svalType == SQLITE_BLOB) return "a blob";
  return "no single int or text value";
}

// Checks that `db` is one of our stores and reads every row into `out` (only on
// success). An empty database (no schema at all, e.g. a 0-byte file) is accepted
// with `empty` set. A value of the wrong type costs only its key: it is read as
// absent and named in `dropped` ("key (why)").
Outcome readStore(sqlite3* db, Cache& out, bool& empty, std::vector<std::string>* dropped = nullptr) {
  empty = false;
  {
    StmtPtr st;
    if (Outcome o = prepare(db, "PRAGMA quick_check", st); !o.ok()) return o;
    int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) return sqliteFailure(db, rc);
    std::string verdict = columnText(st.get(), 0);
    if (verdict != "ok") return damaged("integrity check failed: " + oneLine(verdict, 80));
  }
  sqlite3_int64 appId = 0, version = 0, objects = 0;
  if (Outcome o = queryInt(db, "PRAGMA application_id", appId); !o.ok()) return o;
  if (Outcome o = queryInt(db, "PRAGMA user_version", version); !o.ok()) return o;
  if (Outcome o = queryInt(db, "SELECT count(*) FROM sqlite_master", objects); !o.ok()) return o;
  if (appId == 0 && version == 0 && objects == 0) {
    empty = true;
    out.clear();
    return {};
  }
  if (appId != kApplicationId) return damaged("an SQLite database of another program");
  if (version != kSchemaVersion)
    return damaged("schema version " + std::to_string(version) + ", expected " + std::to_string(kSchemaVersion));
  {
    StmtPtr st;
    if (Outcome o = prepare(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", st); !o.ok())
      return o;
    struct Column {
      const char* name;
      const char* type;
      int pk;
    };
    static constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"ival", "INTEGER", 0}, {"sval", "TEXT", 0}};
    std::size_t n = 0;
    int rc;
    bool match = true;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
      if (n >= std::size(kExpected) || sqlite3_stricmp(columnText(st.get(), 0).c_str(), kExpected[n].name) != 0 ||
          sqlite3_stricmp(columnText(st.get(), 1).c_str(), kExpected[n].type) != 0 ||
          sqlite3_column_int(st.get(), 2) != kExpected[n].pk)
        match = false;
      ++n;
    }
    if (rc != SQLITE_DONE) return sqliteFailure(db, rc);
    if (n == 0) return damaged("no prefs table");
    if (!match || n != std::size(kExpected)) return damaged("wrong columns in table prefs");
  }
  Cache rows;
  StmtPtr st;
  if (Outcome o = prepare(db, "SELECT key, ival, sval FROM prefs", st); !o.ok()) return o;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(st.get(), 0) != SQLITE_TEXT) return damaged("a key that is not text");
    std::string key = columnText(st.get(), 0);
    if (const char* why = wrongValue(st.get())) {
      if (dropped) dropped->push_back(oneLine(key, 80) + " (" + why + ")");
    } else if (sqlite3_column_type(st.get(), 1) == SQLITE_INTEGER) {
      rows.insert_or_assign(std::move(key), Value{static_cast<int>(sqlite3_column_int64(st.get(), 1))});
    } else {
      rows.insert_or_assign(std::move(key), Value{columnText(st.get(), 2)});
    }
  }
  if (rc != SQLITE_DONE) return sqliteFailure(db, rc);
  out = std::move(rows);
  return {};
}

// Judges the file from its header (and its log's newest page 1) before
// SQLite opens it: a writable open would replay another program's hot
// journal or log into it and delete the journal, so the copy moved aside
// would not be what was there. Damaged for what is surely not ours; ok for
// ours, for an empty file and for a database with no table yet.
Outcome judgeHeader(const fs::path& file) {
  const SqliteHeader h = SqliteHeader::read(file);
  if (h.kind == SqliteHeader::Kind::NotSqlite) return damaged("file is not a database");
  if (h.kind != SqliteHeader::Kind::Sqlite || h.applicationId == static_cast<std::uint32_t>(kApplicationId)) return {};
  if (h.applicationId != 0 || h.schemaCookie != 0) return damaged("an SQLite database of another program");
  return {};
}

// A write-ahead log with frames in it: the file alone is not the store.
bool walHoldsChanges(const fs::path& file) {
  struct stat st {};
  return ::stat((file.string() + "-wal").c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// Opens `file` read-only and reads it; falls back to immutable mode when the
// side files cannot be made (read-only folder), unless a log holds changes the
// file alone lacks. Never writes anything.
Outcome readOnly(const fs::path& file, Cache& out, std::vector<std::string>* dropped = nullptr) {
  bool empty = false;
  DbPtr db;
  Outcome o = openDb(fileUri(file), SQLITE_OPEN_READONLY, db);
  if (o.ok()) o = exec(db.get(), "PRAGMA query_only = 1");
  if (o.ok()) o = readStore(db.get(), out, empty, dropped);
  if (o.problem != Problem::kUnavailable) return o;
  db.reset();
  // A headless run holds its store's locks until it ends (holdLocks()).
  if (o.busy) return {Problem::kUnavailable, o.reason + ": a running game holds it; read it once the game has ended"};
  if (walHoldsChanges(file))
    return {Problem::kUnavailable, o.reason + "; its log " + file.filename().string() +
                                       "-wal holds changes that cannot be read without writing beside it"};
  DbPtr frozen;
  Outcome second = openDb(fileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY, frozen);
  if (second.ok()) second = readStore(frozen.get(), out, empty, dropped);
  return second.ok() ? second : o;
}

// ---------------------------------------------------------------- files on disk

// mkdir -p with 0700 for every folder it makes.
bool makeDirs(const fs::path& dir, std::string& reason) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  fs::path parent = dir.parent_path();
  if (!parent.empty() && parent != dir && !makeDirs(parent, reason)) return false;
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    reason = "cannot create folder " + dir.string() + ": " + errnoMessage(errno);
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    reason = dir.string() + " is not a folder";
    return false;
  }
  return true;
}

// What sits at `path` when it is not a regular file; null for a regular
// file or nothing at all. Follows links, as SQLite does.
const char* oddKind(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "not a regular file";
}

// Only a regular file (not a link, folder or device) is ever renamed or
// removed by the store.
bool isPlainFile(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// rename(2) that never replaces an existing target.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifndef __EMSCRIPTEN__  // no renameat2 there, and nobody else writes its files
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// Moves a damaged store (and its journal, WAL and shared memory, which must
// not be replayed into the fresh store) aside to "<file>.damaged-YYYYMMDDTHHMMSS[-N]".
bool moveAside(const fs::path& file, std::string& aside, std::string& why) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &local);
  const std::string from = file.string();
  if (oddKind(file) || !fs::exists(file)) {
    why = "it is not a regular file";
    return false;
  }
  // A log or journal that is no plain file cannot go with it, and the file
  // must not go without it.
  for (const char* side : {"-wal", "-journal"}) {
    struct stat st {};
    if (::lstat((from + side).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      why = std::string("its ") + side + " is not a regular file";
      return false;
    }
  }
  const std::string base = from + ".damaged-" + stamp;
  for (int n = 0; n < 1000; ++n) {
    std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
    if (renameNoReplace(from, candidate)) {
      aside = candidate;
      // Byte for byte with its companions; one that cannot go must not stay
      // to be replayed into the fresh store.
      for (const char* side : {"-wal", "-journal", "-shm"})
        if (isPlainFile(from + side) && !renameNoReplace(from + side, candidate + side))
          ::unlink((from + side).c_str());
      return true;
    }
    if (errno != EEXIST) {
      why = errnoMessage(errno);
      return false;
    }
  }
  why = "too many damaged copies already";
  return false;
}

// Syncs a file SQLite has open through its own handle (opening and closing a
// second descriptor would drop SQLite's POSIX locks).
void syncSqliteFile(sqlite3* db, int op) {
  sqlite3_file* f = nullptr;
  if (sqlite3_file_control(db, "main", op, &f) == SQLITE_OK && f && f->pMethods && f->pMethods->xSync)
    f->pMethods->xSync(f, SQLITE_SYNC_FULL);
}

void syncFolder(const fs::path& file) {
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool holds(const Value& v, int i) { return std::holds_alternative<int>(v) && std::get<int>(v) == i; }
bool holds(const Value& v, std::string_view s) {
  return std::holds_alternative<std::string>(v) && std::get<std::string>(v) == s;
}

// Revisions come from one counter, so no two stores ever show the same one.
std::uint64_t nextRevision() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

// "is damaged or not a <product> preference store", the product left out when unnamed.
std::string notOurs(std::string_view product) {
  std::string line = " is damaged or not a ";
  if (!product.empty()) line.append(product).append(" ");
  return line + "preference store";
}

// "read as absent: a (a blob), b (a real number)", at most ten named.
std::string droppedLine(const std::vector<std::string>& keys) {
  std::string line = "read as absent, a value of the wrong type:";
  for (std::size_t i = 0; i < keys.size() && i < 10; ++i) line += (i ? ", " : " ") + keys[i];
  if (keys.size() > 10) line += " and " + std::to_string(keys.size() - 10) + " more";
  return line;
}

// Never hand SQLite a null pointer for an empty string: it would bind NULL.
const char* textOf(std::string_view s) { return s.data() ? s.data() : ""; }

}  // namespace

// ---------------------------------------------------------------- Impl

struct PrefStore::Impl {
  fs::path file;
  std::string product;  // in the damage message
  std::ostream* err = nullptr;
  DbPtr db;  // null when in memory only
  StmtPtr putInt, putString, updateInt, updateString, begin, commit;
  std::string lastFailure;  // run()'s
  Cache cache;
  bool reported = false;
  bool toldFull = false;
  std::string fullReason;  // the last write's, when the disk had no room
  std::set<std::string, std::less<>> unsaved;  // held here, not yet on disk (a full disk)
  std::uint64_t writes = 0;
  std::uint64_t revision = nextRevision();
  std::vector<std::string> created;  // files this open made, until it succeeds
  std::vector<std::string> dropped;  // keys read as absent for their value's type
  std::function<void(const std::string&, const Value&)> onWrite;
  std::function<void()> onFlush;
  std::function<void()> onCommit;
  std::function<void()> beforeWrite;
  std::function<void()> onProblem;

  int lockFd = -1;
  bool heldElsewhere = false;
  std::string lockProblem;  // why "<file>.lock" could not be taken, when it is there
  bool lockWaitsForRoom = false;  // no room to make the lock yet
  bool holdingLocks = false;  // see holdLocks()
  bool waitingForRoom = false;    // the store opened, but no write could start: values wait in `unsaved`

  ~Impl() {
    closeDb();
    if (lockFd >= 0) ::close(lockFd);
  }

  // One game owns a store at a time: an flock on "<file>.lock", taken before
  // the store is made or checked and held for the store's life. Where the
  // lock file cannot be made, neither can the store be written.
  // A lock that is there but cannot be opened or taken (a folder, a link,
  // another user's) is a refusal: playing on without it would let two games
  // share the store. A link is never followed.
  void takeLock() {
    if (lockFd >= 0) return;
    const std::string path = file.string() + ".lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      const int e = errno;
      if (!storeWritable()) return;  // nothing will be written: no owner is needed
      struct stat st {};
      if ((e == ENOSPC || e == EDQUOT) && ::lstat(path.c_str(), &st) != 0) {
        lockWaitsForRoom = true;  // taken once there is room, before anything is written
        return;
      }
      lockProblem = lockTrouble(path, e);
      return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lockFd = fd;
      return;
    }
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) heldElsewhere = true;
    else lockProblem = errnoMessage(e);
  }

  // Whether this process could write the store file, or make it where it is absent.
  bool storeWritable() const {
    if (::access(file.c_str(), F_OK) == 0) return ::access(file.c_str(), W_OK) == 0;
    const fs::path parent = file.parent_path();
    return ::access(parent.empty() ? "." : parent.c_str(), W_OK) == 0;
  }

  static std::string lockTrouble(const std::string& path, int e) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
      if (S_ISDIR(st.st_mode)) return "it is a folder";
    }
    return errnoMessage(e);
  }

  void say(const std::string& line) {
    if (!err) return;
    *err << line << '\n';
    err->flush();
  }

  void closeDb() {
    putInt.reset();
    putString.reset();
    updateInt.reset();
    updateString.reset();
    begin.reset();
    commit.reset();
    db.reset();
  }

  // Drops to memory-only, telling the user once per store.
  void goInMemory(const std::string& reason) {
    closeDb();
    if (reported) return;
    reported = true;
    say("prefs: cannot write " + file.string() + ": " + reason + "; progress will not be saved this run");
  }

  // Opens, checks, loads and (when new) initialises the store file.
  Outcome attach() {
    std::string reason;
    fs::path parent = file.parent_path();
    if (!parent.empty() && !makeDirs(parent, reason)) return {Problem::kUnavailable, reason};
    takeLock();
    if (heldElsewhere) return {Problem::kUnavailable, "in use by another game"};
    if (!lockProblem.empty()) return {Problem::kUnavailable, lockProblem};
    if (lockWaitsForRoom) {
      lockWaitsForRoom = false;
      return {Problem::kUnavailable, "no room to make " + file.filename().string() + ".lock", true};
    }
    std::error_code ec;
    fs::file_status st = fs::status(file, ec);
    if (ec && st.type() != fs::file_type::not_found) return {Problem::kUnavailable, ec.message()};
    if (fs::exists(st) && !fs::is_regular_file(st)) return {Problem::kUnavailable, "not a regular file"};
    if (Outcome o = judgeHeader(file); !o.ok()) return o;
    if (!fs::exists(st)) {
      for (const char* side : {"-wal", "-shm", "-journal"})
        if (!fs::exists(file.string() + side, ec)) created.push_back(file.string() + side);
      int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0 && errno != EEXIST) return {Problem::kUnavailable, errnoMessage(errno)};
      if (fd >= 0) {
        ::close(fd);
        created.push_back(file.string());
      } else {
        created.clear();
      }
    }
    DbPtr conn;
    if (Outcome o = openDb(fileUri(file), SQLITE_OPEN_READWRITE, conn); !o.ok()) return o;
    Cache loaded;
    bool empty = false;
    dropped.clear();
    if (Outcome o = readStore(conn.get(), loaded, empty, &dropped); !o.ok()) return o;
    cache = std::move(loaded);
    if (sqlite3_db_readonly(conn.get(), "main") == 1) return {Problem::kUnavailable, "the file is read-only"};
    {
      // WAL where the file system allows it; the rollback journal with
      // synchronous=NORMAL is just as safe against a killed process.
      StmtPtr mode;
      if (Outcome o = prepare(conn.get(), kJournalModeSql, mode); !o.ok()) return o;
      int rc = sqlite3_step(mode.get());
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) return sqliteFailure(conn.get(), rc);
    }
    if (Outcome o = exec(conn.get(), "PRAGMA synchronous = NORMAL"); !o.ok()) return o;
    if (holdingLocks) exec(conn.get(), kHoldLocksSql);
    // A bounded log, cut back to 64 KiB after each checkpoint, so a nearly
    // full disk still takes the store.
    const std::string walSql = "PRAGMA wal_autocheckpoint = " + std::to_string(walPagesFor(file)) +
                               "; PRAGMA journal_size_limit = 65536";
    if (Outcome o = exec(conn.get(), walSql.c_str()); !o.ok()) return o;
    if (empty) {
      if (Outcome o = exec(conn.get(), kInitSql); !o.ok()) {
        sqlite3_exec(conn.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        o.problem = Problem::kUnavailable;
        return o;
      }
    }
    sqlite3_db_config(conn.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (Outcome o = prepare(conn.get(), kPutIntSql, putInt); !o.ok()) return o;
    if (Outcome o = prepare(conn.get(), kPutStringSql, putString); !o.ok()) return o;
    if (Outcome o = prepare(conn.get(), kUpdateIntSql, updateInt); !o.ok()) return o;
    if (Outcome o = prepare(conn.get(), kUpdateStringSql, updateString); !o.ok()) return o;
    if (Outcome o = prepare(conn.get(), "BEGIN IMMEDIATE", begin); !o.ok()) return o;
    if (Outcome o = prepare(conn.get(), "COMMIT", commit); !o.ok()) return o;
    db = std::move(conn);
    // SQLite gives the side files the main file's mode; make sure of all three.
    for (const char* side : {"", "-wal", "-shm"}) ::chmod((file.string() + side).c_str(), 0600);
    return {};
  }

  // A store that could not be used leaves none of the files it made behind.
  void removeCreated() {
    for (const std::string& path : created)
      if (isPlainFile(path)) ::unlink(path.c_str());
    created.clear();
  }

  void openDisk() {
    if (std::string why = PrefStore::pathProblem(file); !why.empty()) {
      goInMemory(why);
      return;
    }
    Outcome o = attach();
    if (heldElsewhere) {
      reported = true;
      say("prefs: " + file.string() + " is in use by another " + (product.empty() ? "" : product + " ") +
          "game; one game owns a store at a time");
      return;
    }
    if (!lockProblem.empty()) {
      reported = true;
      say("prefs: cannot lock " + file.string() + ".lock (" + lockProblem + "); one game owns a store at a time, " +
          "and without its lock none can");
      return;
    }
    if (o.problem == Problem::kDamaged) {
      closeDb();
      cache.clear();
      std::string aside, why;
      if (!moveAside(file, aside, why)) {
        reported = true;
        say("prefs: " + file.string() + notOurs(product) + " (" + o.reason + ") and cannot be moved aside (" + why + "); progress will not be saved this run");
        return;
      }
      say("prefs: " + file.string() + notOurs(product) + " (" + o.reason + "); moved it aside to " + aside + " and started with fresh preferences");
      o = attach();
      if (o.problem == Problem::kDamaged) o.problem = Problem::kUnavailable;
    }
    created.clear();
    if (o.problem == Problem::kUnavailable) {
      closeDb();
      removeCreated();
      if (cache.empty() && !oddKind(file)) {
        Cache readable;
        if (readOnly(file, readable, &dropped).ok()) cache = std::move(readable);
      }
      if (o.full || noRoomBeside(file)) waitForRoom(o.reason);
      else goInMemory(o.reason);
    }
    if (!dropped.empty()) say("prefs: " + file.string() + ": " + droppedLine(dropped));
  }

  // A disk full at the start is a disk that filled mid-game: what is written
  // waits in `unsaved` and goes to the file once it opens with room.
  void waitForRoom(const std::string& reason) {
    waitingForRoom = true;
    fullReason = reason.empty() ? "the disk is full" : reason;
    tellFull(fullReason);
  }

  // Tries the file again while waiting for room; the values held here win
  // over what it holds, since every change since the start waits in `unsaved`.
  void reattach() {
    if (db || !waitingForRoom) return;
    Cache held = std::move(cache);
    Outcome o = attach();
    cache = std::move(held);
    if (o.ok()) {
      created.clear();
      waitingForRoom = false;
      return;
    }
    closeDb();
    removeCreated();
    if (!o.full && !noRoomBeside(file)) {
      waitingForRoom = false;
      goInMemory(o.reason);
    }
  }

  // A full disk keeps the store: the value waits in `unsaved` for space.
  static bool fullDisk(sqlite3* conn, int rc) {
    if ((rc & 0xff) == SQLITE_FULL) return true;
    int sys = sqlite3_system_errno(conn);
    return (rc & 0xff) == SQLITE_IOERR && (sys == ENOSPC || sys == EDQUOT || sys == EFBIG);
  }

  void tellFull(const std::string& reason) {
    if (toldFull) return;
    toldFull = true;
    say("prefs: cannot write " + file.string() + ": " + reason +
        "; keeping the changes in memory and writing them when there is space");
    if (onProblem) onProblem();
  }

  void forget(std::string_view key) {
    if (auto it = unsaved.find(key); it != unsaved.end()) unsaved.erase(it);
  }

  void waitForSpace(std::string_view key) {
    unsaved.emplace(key);
    tellFull(fullReason);
  }

  // Writes what waited for space; stops at the first that still cannot go.
  void writeUnsaved() {
    while (db && !unsaved.empty()) {
      const std::string key = *unsaved.begin();
      unsaved.erase(unsaved.begin());
      auto it = cache.find(key);
      if (it == cache.end()) continue;
      bool written;
      if (const int* i = std::get_if<int>(&it->second)) {
        written = persist(key, i, nullptr);
      } else {
        const std::string_view text = std::get<std::string>(it->second);
        written = persist(key, nullptr, &text);
      }
      if (!written) return;  // still no room: it waits again
    }
  }

  // Runs one upsert; false when it fails: for want of space with fullReason
  // set, else in memory from now on.
  bool put(std::string_view key, const int* i, const std::string_view* s) {
    fullReason.clear();
    // Most writes change a key the file has (the coins at every hit): a
    // plain update by key does that for about half of what the upsert's
    // failed insert costs; a key it does not find takes the upsert.
    int changed = 0;
    int rc = run(i ? updateInt.get() : updateString.get(), key, i, s);
    if (rc == SQLITE_DONE) changed = sqlite3_changes(db.get());
    if (rc == SQLITE_DONE && changed == 0) rc = run(i ? putInt.get() : putString.get(), key, i, s);
    if (rc == SQLITE_DONE) return true;
    if (fullDisk(db.get(), rc))
      fullReason = lastFailure.empty() ? "the disk is full" : lastFailure;
    else
      goInMemory(lastFailure);
    return false;
  }

  // One step of an update or upsert with the key and value bound; the
  // failure's reason in lastFailure.
  int run(sqlite3_stmt* st, std::string_view key, const int* i, const std::string_view* s) {
    int rc = sqlite3_bind_text64(st, 1, textOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK)
      rc = i ? sqlite3_bind_int(st, 2, *i) : sqlite3_bind_text64(st, 2, textOf(*s), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    lastFailure = rc == SQLITE_DONE ? std::string() : sqliteFailure(db.get(), rc).reason;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
  }

  void committed() {
    ++writes;
    if (onCommit) onCommit();
  }

  // True when the value reached the disk.
  bool persist(std::string_view key, const int* i, const std::string_view* s) {
    reattach();
    if (!db) {
      if (waitingForRoom) unsaved.emplace(key);
      return false;
    }
    if (beforeWrite) beforeWrite();
    if (put(key, i, s)) {
      forget(key);
      committed();
      return true;
    }
    if (!fullReason.empty()) waitForSpace(key);
    return false;
  }

  // One transaction for every pair: a kill keeps all of them or none.
  bool persistAll(const std::vector<std::pair<std::string_view, int>>& pairs) {
    reattach();
    if (!db) {
      if (waitingForRoom)
        for (const auto& pair : pairs) unsaved.emplace(pair.first);
      return false;
    }
    if (beforeWrite) beforeWrite();
    if (int rc = stepOnce(begin.get()); rc != SQLITE_OK) {
      goInMemory(sqliteFailure(db.get(), rc).reason);
      return false;
    }
    bool full = false;
    for (const auto& [key, value] : pairs) {
      if (put(key, &value, nullptr)) continue;
      if (fullReason.empty()) return false;  // in memory now: closing the file rolled it back
      full = true;
      break;
    }
    if (!full) {
      int rc = stepOnce(commit.get());
      if (rc == SQLITE_OK) {
        for (const auto& pair : pairs) forget(pair.first);
        committed();
        return true;
      }
      Outcome o = sqliteFailure(db.get(), rc);
      sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      if (!fullDisk(db.get(), rc)) {
        goInMemory(o.reason);
        return false;
      }
      fullReason = o.reason;
    } else {
      sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    for (const auto& pair : pairs) waitForSpace(pair.first);  // together again with the next write
    return false;
  }

  // Takes `value` into the cache and tells the observer; the disk is the caller's.
  template <typename T>
  void hold(std::string_view key, T value) {
    using Held = std::conditional_t<std::is_same_v<T, int>, int, std::string>;
    Value v{std::in_place_type<Held>, value};
    auto it = cache.find(key);
    if (it == cache.end())
      it = cache.emplace(std::string(key), std::move(v)).first;
    else
      it->second = std::move(v);
    revision = nextRevision();
    if (onWrite) onWrite(it->first, it->second);
  }

  template <typename T>
  bool holdsAlready(std::string_view key, const T& value) const {
    auto it = cache.find(key);
    return it != cache.end() && holds(it->second, value);
  }

  // A write of the value already held commits nothing and tells no one.
  template <typename T>
  void set(std::string_view key, T value) {
    if (holdsAlready(key, value)) return;
    bool written;
    if constexpr (std::is_same_v<T, int>)
      written = persist(key, &value, nullptr);
    else
      written = persist(key, nullptr, &value);
    hold(key, value);
    if (written) writeUnsaved();
  }

  void setAll(std::initializer_list<std::pair<std::string_view, int>> values) {
    std::vector<std::pair<std::string_view, int>> changed;
    changed.reserve(values.size());  // one allocation, not one per key: coins go as two keys at every hit
    for (const auto& [key, value] : values)
      if (!holdsAlready(key, value)) changed.emplace_back(key, value);
    if (changed.empty()) return;
    bool written = changed.size() == 1 ? persist(changed[0].first, &changed[0].second, nullptr) : persistAll(changed);
    for (const auto& [key, value] : changed) hold(key, value);
    if (written) writeUnsaved();
  }

  void flush() {
    reattach();
    writeUnsaved();
    if (db) {
      StmtPtr st;
      Outcome o = prepare(db.get(), "PRAGMA wal_checkpoint(FULL)", st);
      bool full = false;
      if (o.ok()) {
        int rc = sqlite3_step(st.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) {
          o = sqliteFailure(db.get(), rc);
          full = fullDisk(db.get(), rc);
        }
      }
      st.reset();
      if (full) {
        tellFull(o.reason);  // the log still holds it all: a later flush copies it
      } else if (!o.ok()) {
        goInMemory(o.reason);
      } else {
        // The checkpoint syncs what it copies; these cover one held back by a
        // reader and the rollback-journal fallback.
        syncSqliteFile(db.get(), SQLITE_FCNTL_JOURNAL_POINTER);
        syncSqliteFile(db.get(), SQLITE_FCNTL_FILE_POINTER);
        syncFolder(file);
        if (onCommit) onCommit();
      }
    }
    if (onFlush) onFlush();
  }
};

// ---------------------------------------------------------------- the public interface

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefStore::~PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& file, std::ostream& err, std::string_view product) {
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  impl->product = product;
  impl->err = &err;
  try {
    impl->openDisk();
  } catch (const std::exception& e) {
    impl->goInMemory(oneLine(e.what()));
  } catch (...) {
    impl->goInMemory("unexpected error");
  }
  return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));
}

std::unique_ptr<PrefStore> PrefStore::inMemory() {
  auto impl = std::make_unique<Impl>();
  impl->reported = true;  // nothing to tell: it was asked for
  return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));
}

std::string PrefStore::pathProblem(const fs::path& file) {
  if (const char* kind = oddKind(file)) return std::string("it is ") + kind + ", not a store file";
  // SQLite measures the absolute path with links resolved, and keeps room for
  // the "-journal" it may add.
  std::error_code ec;
  fs::path full = fs::weakly_canonical(fs::absolute(file, ec), ec);
  if (ec) return {};  // open() reports a path it cannot reach
  const std::size_t most = static_cast<std::size_t>(sqlite3_vfs_find(nullptr)->mxPathname) - 8;
  if (full.string().size() > most)
    return "the path is " + std::to_string(full.string().size()) + " bytes long, more than the " +
           std::to_string(most) + " the store can take";
  return {};
}

fs::path PrefStore::defaultPath(std::string_view folder) {
  fs::path file = defaultLocation(folder);
  std::string ignored;  // open() reports a folder it cannot use
  if (file.has_parent_path()) makeDirs(file.parent_path(), ignored);
  return file;
}

fs::path PrefStore::defaultLocation(std::string_view folder) {
  try {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
      base = xdg;
    } else {
      std::string home;
      if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
      } else {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd pw{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
          home = found->pw_dir;
      }
      if (home.empty()) return "prefs.db";
      base = fs::path(home) / ".local" / "share";
    }
    return base / folder / "prefs.db";
  } catch (...) {
    return "prefs.db";
  }
}

int PrefStore::getInt(std::string_view key) const {
  auto it = impl_->cache.find(key);
  if (it == impl_->cache.end()) return 0;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : 0;
}

std::string PrefStore::getString(std::string_view key) const {
  auto it = impl_->cache.find(key);
  if (it == impl_->cache.end()) return {};
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string{};
}

std::uint64_t PrefStore::revision() const { return impl_->revision; }

bool PrefStore::hasKey(std::string_view key) const { return impl_->cache.find(key) != impl_->cache.end(); }

void PrefStore::setInt(std::string_view key, int value) { impl_->set(key, value); }

void PrefStore::setString(std::string_view key, std::string_view value) { impl_->set(key, value); }

void PrefStore::setInts(std::initializer_list<std::pair<std::string_view, int>> values) { impl_->setAll(values); }

void PrefStore::flush() { impl_->flush(); }

std::map<std::string, PrefStore::Value> PrefStore::all() const {
  return {impl_->cache.begin(), impl_->cache.end()};
}

void PrefStore::setObserver(std::function<void(const std::string& key, const Value& value)> onWrite,
                            std::function<void()> onFlush) {
  impl_->onWrite = std::move(onWrite);
  impl_->onFlush = std::move(onFlush);
}

void PrefStore::setCommitHook(std::function<void()> onCommit) { impl_->onCommit = std::move(onCommit); }

void PrefStore::holdLocks() {
  impl_->holdingLocks = true;
  if (impl_->db) exec(impl_->db.get(), kHoldLocksSql);  // taken by the next write, kept from then on
}

void PrefStore::setBeforeWriteHook(std::function<void()> beforeWrite) { impl_->beforeWrite = std::move(beforeWrite); }

bool PrefStore::persistent() const { return impl_->db != nullptr || impl_->waitingForRoom; }

bool PrefStore::heldElsewhere() const { return impl_->heldElsewhere; }

bool PrefStore::refused() const { return impl_->heldElsewhere || !impl_->lockProblem.empty(); }

std::vector<std::string> PrefStore::unsavedKeys() const {
  return {impl_->unsaved.begin(), impl_->unsaved.end()};
}

void PrefStore::setProblemHook(std::function<void()> onProblem) {
  impl_->onProblem = std::move(onProblem);
  if (impl_->toldFull && impl_->onProblem) impl_->onProblem();  // the disk was full at the start
}

std::uint64_t PrefStore::diskWrites() const { return impl_->writes; }

// ---------------------------------------------------------------- printing a store

int printPrefsJson(const fs::path& file, std::ostream& out, std::ostream& err, std::string_view product) {
  try {
    std::error_code ec;
    fs::file_status st = fs::status(file, ec);
    if (!fs::exists(st)) {
      err << "prefs: " << file.string() << ": "
          << (ec && st.type() != fs::file_type::not_found ? ec.message() : std::string("no such file")) << '\n';
      return 1;
    }
    Cache values;
    std::vector<std::string> dropped;
    Outcome o = fs::is_regular_file(st) ? readOnly(file, values, &dropped) : damaged("not a regular file");
    if (o.problem == Problem::kDamaged) {
      err << "prefs: " << file.string() << notOurs(product) << " (" << o.reason << ")\n";
      return 1;
    }
    if (!o.ok()) {
      err << "prefs: cannot read " << file.string() << ": " << o.reason << '\n';
      return 1;
    }
    if (!dropped.empty()) err << "prefs: " << file.string() << ": " << droppedLine(dropped) << '\n';
    nlohmann::json json = nlohmann::json::object();
    for (const auto& entry : values)
      std::visit([&json, &entry](const auto& v) { json[entry.first] = v; }, entry.second);
    out << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return 0;
  } catch (const std::exception& e) {
    err << "prefs: cannot read " << file.string() << ": " << oneLine(e.what()) << '\n';
    return 1;
  }
}

}  // namespace engine
