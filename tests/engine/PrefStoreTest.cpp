// PrefStore: round trips, persistence across reopen and SIGKILL, damaged and
// foreign files, unwritable stores, no-I/O no-change writes, permissions, the
// JSON dump and the observer.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/PrefStore.h"

using engine::PrefStore;
namespace fs = std::filesystem;

namespace {

// A fresh folder under the system temp folder, removed afterwards.
class TempDir {
 public:
  // The folder name joins the process id, a counter kept for the whole process and a random
  // number, so test processes running side by side, and several folders within one test, do not
  // share a path.
  TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("zorvika-prefstore-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The clean-up uses the overloads that fill an error code, because an exception leaving a
    // destructor would end the test program. Owner rights are added back to the top folder first,
    // since removing entries needs write permission on it.
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  // Not copyable: two objects holding one path would each remove the folder, the first while the
  // second still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A file that is missing or cannot be opened reads as an empty string, so a comparison of contents
// alone cannot tell an absent file from an empty one.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. An empty string leaves a file of zero bytes, which the
// empty-file test relies on.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Counts line ends, not text, so a count of 1 also demands that the message closes with a newline:
// "abc" without one counts 0.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// The seed is fixed, so each run gets the same bytes, and a shorter result is the start of a
// longer one, apart from nothing but its length. `n` must be at least 1, because the first byte is
// overwritten.
std::string randomBytes(std::size_t n) {
  std::mt19937 gen(12345);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xff);
  s[0] = 'X';  // never the SQLite magic
  return s;
}

// Files in `dir` whose name starts with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
  // A directory iterator gives no set order. Callers index the result and pass it to
  // `set_difference`, and both need it sorted.
  std::sort(found.begin(), found.end());
  return found;
}

// Runs `body` in a forked child; returns the wait status.
int inChild(const std::function<int()>& body) {
  // Empties the stdio buffers before the fork. Otherwise the child would inherit unwritten output,
  // and a flush there would print it a second time.
  std::fflush(nullptr);
  pid_t pid = ::fork();
  // The child leaves through `_exit`, so no destructor of an object inherited from the parent and
  // no exit handler runs in it. An exception becomes exit code 101 instead of unwinding into the
  // test runner's copy. Expectations that fail here would not reach the parent's report, which is
  // why the bodies answer with numbered codes.
  if (pid == 0) {
    int rc = 100;
    try {
      rc = body();
    } catch (...) {
      rc = 101;
    }
    ::_exit(rc);
  }
  // This is the raw status from `waitpid`: callers must take it apart with WIFEXITED or
  // WIFSIGNALED before reading an exit code or signal from it.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// Writes a plain SQLite database with the given SQL (another program's file).
void makeSqlite(const fs::path& file, const char* sql) {
  // `sqlite3_open` creates a missing file and opens an existing one, so the same helper also edits
  // a store that PrefStore made and closed. A failed ASSERT returns from this helper only, and the
  // calling test runs on.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// What a test compares to show that a file was not written: presence, size and modification time
// to the nanosecond.
struct FileStamp {
  bool exists = false;
  std::uintmax_t size = 0;
  std::int64_t mtimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const fs::path& p) {
  struct stat st {};
  // A missing file gives the default stamp, so two missing files compare equal. A test that means
  // to watch a real file must check `exists` first.
  if (::stat(p.c_str(), &st) != 0) return {};
  return {true, static_cast<std::uintmax_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

unsigned modeOf(const fs::path& p) {
  struct stat st {};
  // The result for a file that cannot be examined is 65535, which no real mode can equal, since
  // the mask below lets through at most 07777, or 4095. A missing file therefore fails each mode
  // check.
  if (::stat(p.c_str(), &st) != 0) return 0xffff;
  return st.st_mode & 07777;
}

const std::regex& asideNamePattern() {
  // Eight digits, a T, six digits and, when the plain name was taken, a dash and a counter. The
  // expression is static so that it is compiled once.
  static const std::regex re(R"(prefs\.db\.damaged-\d{8}T\d{6}(-\d+)?)");
  return re;
}

// Opens a damaged `file`, checks it was moved aside intact and a fresh store works.
void expectMovedAsideAndFresh(const TempDir& dir, const fs::path& file) {
  // The contents are read before the open, because opening renames the file. They are compared
  // with the renamed copy further down.
  const std::string before = readBytes(file);
  std::ostringstream err;
  {
    // The inner scope closes the store before the second open below, so that one reads what was
    // really left on the disk.
    auto store = PrefStore::open(file, err, "Zorvika");
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->all().empty());
    store->setInt("fresh", 7);
  }
  EXPECT_EQ(lineCount(err.str()), 1) << err.str();
  EXPECT_NE(err.str().find(file.string()), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(" is damaged or not a Zorvika preference store ("), std::string::npos) << err.str();
  auto aside = filesStartingWith(dir.path(), "prefs.db.damaged-");
  // Companion files moved along with the main file share its prefix. They are dropped here so that
  // the count below is of main files alone.
  std::erase_if(aside, [](const fs::path& p) {
    return p.string().ends_with("-wal") || p.string().ends_with("-journal") || p.string().ends_with("-shm");
  });
  // This has to be an ASSERT: the lines after it index the first element.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(std::regex_match(aside[0].filename().string(), asideNamePattern())) << aside[0];
  EXPECT_NE(err.str().find(aside[0].string()), std::string::npos) << err.str();
  EXPECT_EQ(readBytes(aside[0]), before);
  // A second open without a message shows that the replacement is recognised as a proper store and
  // is not moved aside in its turn.
  std::ostringstream err2;
  auto again = PrefStore::open(file, err2);
  EXPECT_EQ(err2.str(), "");
  EXPECT_EQ(again->getInt("fresh"), 7);
}

}  // namespace

// Writes the awkward keys and values once, reads them from the open store, then reads them again
// after a close and reopen. The second pass is the one that catches a value held correctly in
// memory but stored wrongly.
TEST(PrefStore, RoundTripsAndReopenPersists) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  const std::string unicodeKey = "ключ-🎮-ключ";
  // The length is passed explicitly, since construction from the bare literal would stop at the
  // zero byte and give the key "a".
  const std::string nulKey("a\0b", 3);
  std::ostringstream err;
  {
    auto store = PrefStore::open(file, err);
    ASSERT_TRUE(store->persistent());
    store->setInt("int", 42);
    store->setInt("negative", -17);
    store->setInt("min", INT_MIN);
    store->setInt("max", INT_MAX);
    store->setInt("zero", 0);
    store->setString("text", "hello world");
    store->setString("empty", "");
    // A default `string_view` has a null data pointer, and SQLite binds a null text pointer as
    // NULL. The value must still come back as a present, empty string, which `hasKey` checks after
    // the reopen.
    store->setString("emptyView", std::string_view{});
    store->setString(unicodeKey, "значение ✓");
    store->setInt(nulKey, 5);
    // Quotes and SQL inside a key must be stored as plain data: pasted into a statement, this key
    // would break it or drop the table.
    store->setString("quote'\"; DROP TABLE prefs; --", "x");
    store->setInt("", 9);
    EXPECT_EQ(store->getInt("int"), 42);
    EXPECT_EQ(store->getInt("negative"), -17);
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    EXPECT_EQ(store->getInt("max"), INT_MAX);
    EXPECT_EQ(store->getString("text"), "hello world");
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty"), "");
    EXPECT_EQ(store->getString(unicodeKey), "значение ✓");
    EXPECT_EQ(store->getInt(nulKey), 5);
    // Would be true if the key with the zero byte had been cut short at that byte.
    EXPECT_FALSE(store->hasKey("a"));
  }
  EXPECT_EQ(err.str(), "");
  auto store = PrefStore::open(file, err);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(store->getInt("int"), 42);
  EXPECT_EQ(store->getInt("negative"), -17);
  EXPECT_EQ(store->getInt("min"), INT_MIN);
  EXPECT_EQ(store->getInt("max"), INT_MAX);
  EXPECT_TRUE(store->hasKey("zero"));
  EXPECT_EQ(store->getInt("zero"), 0);
  EXPECT_EQ(store->getString("text"), "hello world");
  EXPECT_TRUE(store->hasKey("empty"));
  EXPECT_EQ(store->getString("empty"), "");
  EXPECT_TRUE(store->hasKey("emptyView"));
  EXPECT_EQ(store->getString(unicodeKey), "значение ✓");
  EXPECT_EQ(store->getInt(nulKey), 5);
  EXPECT_EQ(store->getString("quote'\"; DROP TABLE prefs; --"), "x");
  EXPECT_EQ(store->getInt(""), 9);
  // Twelve distinct keys were set above, counting the empty key and the one with a zero byte, so
  // this shows that no two of them ran together and none was added.
  EXPECT_EQ(store->all().size(), 12u);
}

TEST(PrefStore, AbsentKeysAndWrongTypes) {
  TempDir dir;
  std::ostringstream err;
  auto store = PrefStore::open(dir / "prefs.db", err);
  // Reading an absent key gives 0 or an empty string and must not create the key, which the
  // repeated `hasKey` at the end confirms.
  EXPECT_EQ(store->getInt("nope"), 0);
  EXPECT_EQ(store->getString("nope"), "");
  EXPECT_FALSE(store->hasKey("nope"));
  store->setInt("i", 3);
  // The text "7" looks like a number on purpose: `getInt` must answer 0 and not convert it, just
  // as `getString` does not turn the integer 3 into "3".
  store->setString("s", "7");
  EXPECT_EQ(store->getString("i"), "");
  EXPECT_EQ(store->getInt("s"), 0);
  EXPECT_FALSE(store->hasKey("nope"));
}

TEST(PrefStore, ReplacesIntWithStringAndBack) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  std::ostringstream err;
  {
    auto store = PrefStore::open(file, err);
    // Each key changes type once, in opposite directions. After the reopen the old type must read
    // as absent, so the replacement has to clear the former value and not merely add the new one
    // beside it.
    store->setInt("k", 1);
    store->setString("k", "one");
    EXPECT_EQ(store->getString("k"), "one");
    EXPECT_EQ(store->getInt("k"), 0);
    store->setString("j", "two");
    store->setInt("j", 2);
  }
  auto store = PrefStore::open(file, err);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(store->getString("k"), "one");
  EXPECT_EQ(store->getInt("k"), 0);
  EXPECT_EQ(store->getInt("j"), 2);
  EXPECT_EQ(store->getString("j"), "");
  EXPECT_EQ(store->all(), (std::map<std::string, PrefStore::Value>{{"j", 2}, {"k", std::string("one")}}));
}

TEST(PrefStore, AllIsSortedByKey) {
  auto store = PrefStore::inMemory();
  // Inserted as b, a, c, so neither insertion order nor its reverse would pass for the sorted
  // order.
  store->setInt("b", 2);
  store->setString("a", "x");
  store->setInt("c", 3);
  std::vector<std::string> keys;
  for (const auto& [k, v] : store->all()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(PrefStore, EveryCompletedSetSurvivesSigkill) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // SIGKILL cannot be caught, so the child's store gets no destructor, close or flush. What the
  // parent finds was put on disk by the individual set calls. Exit code 3 is reached only if the
  // kill did not work.
  int status = inChild([&] {
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    if (!store->persistent()) return 2;
    for (int i = 0; i < 50; ++i) store->setInt("counter" + std::to_string(i), i * 3);
    store->setString("name", "Zorvika");
    store->setInt("counter7", -7);  // replaced
    store->setInt("last", 123456);
    ::raise(SIGKILL);
    return 3;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  std::ostringstream err;
  auto store = PrefStore::open(file, err);
  EXPECT_EQ(err.str(), "");
  // Key 7 was first written as 21 and later replaced by -7. The others keep three times their
  // index, so key 10 holds 30.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(store->getInt("counter" + std::to_string(i)), i == 7 ? -7 : i * 3) << i;
  EXPECT_EQ(store->getString("name"), "Zorvika");
  EXPECT_EQ(store->getInt("last"), 123456);
}

// Two totals kept in step: a kill at any moment leaves both or neither.
TEST(PrefStore, SetIntsIsOneTransactionThatAKillNeverSplits) {
  TempDir dir;
  {
    std::ostringstream err;
    auto store = PrefStore::open(dir / "one.db", err);
    // `diskWrites` counts transactions, not keys: two new values make one write. The same pair
    // again makes none, and a pair in which only one value differs makes one more.
    store->setInts({{"balance", 10}, {"total", 10}});
    EXPECT_EQ(store->diskWrites(), 1u);
    store->setInts({{"balance", 10}, {"total", 10}});
    EXPECT_EQ(store->diskWrites(), 1u) << "nothing changed";
    store->setInts({{"balance", 10}, {"total", 11}});
    EXPECT_EQ(store->diskWrites(), 2u);
    EXPECT_EQ(store->getInt("total"), 11);
  }
  // The seed fixes the sequence of delays, each from 0 to 19999 microseconds, so the kills land at
  // varied points in the child's loop.
  std::mt19937 random(5);
  // Also with the locks held from write to write, as a headless run keeps them.
  for (int trial = 0; trial < 24; ++trial) {
    // Trials 0 to 11 run with ordinary locking, 12 to 23 with the locks held.
    const bool held = trial >= 12;
    SCOPED_TRACE("trial " + std::to_string(trial) + (held ? ", locks held" : ""));
    const fs::path file = dir / ("kill" + std::to_string(trial) + ".db");
    // The child sends one byte through this pipe once its first pair is written. The parent waits
    // for it before starting the delay, so even a kill with no delay finds a stored pair.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      std::ostringstream err;
      auto store = PrefStore::open(file, err);
      if (held) store->holdLocks();
      store->setInts({{"balance", 1}, {"total", -1}});
      if (::write(ready[1], "x", 1) != 1) ::_exit(1);
      // The loop has no end of its own; the parent's kill stops it. Each pair is a number and its
      // negative, so a split write would show, for example as balance 8 with total -7.
      for (int i = 2;; ++i) store->setInts({{"balance", i}, {"total", -i}});
    }
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ::usleep(random() % 20000);
    ::kill(pid, SIGKILL);
    // The child must be gone, and with it its hold on the store, before the parent opens the same
    // file. Waiting also keeps finished children from piling up over the 24 trials.
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    EXPECT_EQ(err.str(), "");
    EXPECT_GT(store->getInt("balance"), 0) << "the child wrote nothing before the kill";
    EXPECT_EQ(store->getInt("total"), -store->getInt("balance"));
  }
}

TEST(PrefStore, FlushReachesTheMainFileAndSurvivesSigkill) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // The kill comes straight after the flush, so closing the store cannot do the flush's work for
  // it.
  int status = inChild([&] {
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    store->setInt("coins", 250);
    store->setString("map", "Desert");
    store->flush();
    ::raise(SIGKILL);
    return 3;
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  // After the checkpoint the main file alone holds everything: copy it without its WAL.
  const fs::path copy = dir / "copy.db";
  fs::copy_file(file, copy);
  std::ostringstream err;
  {
    auto fromCopy = PrefStore::open(copy, err);
    EXPECT_EQ(fromCopy->getInt("coins"), 250);
    EXPECT_EQ(fromCopy->getString("map"), "Desert");
  }
  auto store = PrefStore::open(file, err);
  EXPECT_EQ(store->getInt("coins"), 250);
  EXPECT_EQ(store->getString("map"), "Desert");
  EXPECT_EQ(err.str(), "");
}

TEST(PrefStore, RandomBytesFileIsMovedAside) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // Not an SQLite file at all. The helper below demands that it is kept byte for byte under a new
  // name while an empty store takes its place.
  writeBytes(file, randomBytes(8192));
  expectMovedAsideAndFresh(dir, file);
}

TEST(PrefStore, ForeignSqliteFileIsMovedAside) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // A healthy SQLite database with someone else's table, so a check for damage alone would accept
  // it.
  makeSqlite(file, "CREATE TABLE other(x INTEGER); INSERT INTO other VALUES(1);");
  expectMovedAsideAndFresh(dir, file);
}

TEST(PrefStore, WrongSchemaIsMovedAside) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // The table has the expected name but two columns, where a real store's rows have three values,
  // so finding a table called prefs must not be enough.
  makeSqlite(file, "CREATE TABLE prefs(a TEXT, b BLOB); PRAGMA application_id = 1515147862; PRAGMA user_version = 1;");
  expectMovedAsideAndFresh(dir, file);
}

TEST(PrefStore, FutureSchemaVersionIsMovedAside) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    std::ostringstream err;
    // The store is a temporary that closes at the end of this statement, so `makeSqlite` can then
    // edit the file. Apart from the raised version it stays a genuine store, and its row must
    // still not be read by the helper's open.
    PrefStore::open(file, err)->setInt("x", 1);
  }
  makeSqlite(file, "PRAGMA user_version = 99;");
  expectMovedAsideAndFresh(dir, file);
}

TEST(PrefStore, ForeignFileIsMovedAsideWithItsWal) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // Another program's WAL-mode database, killed with its last rows only in the WAL.
  int status = inChild([&] {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 2;
    // Automatic checkpoints are switched off and the kill prevents the one made on close, so the
    // row 41 stays in the log and does not reach the main file.
    if (sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                     "CREATE TABLE other(x); INSERT INTO other VALUES(41);",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
      return 3;
    ::raise(SIGKILL);
    return 4;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  // Checks the set-up: with an empty log the rest would prove nothing about moving it.
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
  std::ostringstream err;
  {
    auto store = PrefStore::open(file, err);
    EXPECT_TRUE(store->persistent());  // the foreign WAL was not replayed into the fresh store
    EXPECT_TRUE(store->all().empty());
    store->setInt("new", 2);
  }
  EXPECT_EQ(lineCount(err.str()), 1) << err.str();
  auto aside = filesStartingWith(dir.path(), "prefs.db.damaged-");
  // The names are sorted, so the bare file comes first, then "-shm", then "-wal". SQLite finds a
  // log by the database's name plus its suffix, so all three must get the same new base name.
  ASSERT_EQ(aside.size(), 3u);  // the file, its shared memory and its WAL, side by side
  EXPECT_EQ(aside[1].string(), aside[0].string() + "-shm");
  EXPECT_EQ(aside[2].string(), aside[0].string() + "-wal");
  // The moved copy still opens with its WAL and has its rows.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(aside[0].c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT x FROM other", -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 41);
  sqlite3_finalize(st);
  sqlite3_close(db);
  auto store = PrefStore::open(file, err);
  EXPECT_EQ(store->getInt("new"), 2);
  // The count is still the one message from the first open: reopening the new store added nothing.
  EXPECT_EQ(lineCount(err.str()), 1) << err.str();
}

TEST(PrefStore, MovedAsideNameGetsACounterWhenTaken) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  writeBytes(file, randomBytes(1024));
  // Take the plain name for this second and the next few.
  std::vector<fs::path> taken;
  std::time_t now = std::time(nullptr);
  // Seven names are taken, from one second ago to five seconds ahead, so the plain name is
  // occupied even if the clock ticks on before the open. The stamp is built from local time to
  // match the names the store gives.
  for (int s = -1; s <= 5; ++s) {
    std::time_t t = now + s;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &local);
    taken.push_back(file.string() + ".damaged-" + stamp);
    writeBytes(taken.back(), "taken");
  }
  std::ostringstream err;
  auto store = PrefStore::open(file, err);
  EXPECT_TRUE(store->persistent());
  for (const auto& t : taken) EXPECT_EQ(readBytes(t), "taken");
  auto all = filesStartingWith(dir.path(), "prefs.db.damaged-");
  ASSERT_EQ(all.size(), taken.size() + 1);
  std::vector<fs::path> added;
  // Both ranges must be sorted: the helper sorts one, and the other was made in rising time with
  // stamps of fixed width. What remains is the single name the store added, eight files less
  // seven.
  std::set_difference(all.begin(), all.end(), taken.begin(), taken.end(), std::back_inserter(added));
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(std::regex_match(added[0].filename().string(), std::regex(R"(prefs\.db\.damaged-\d{8}T\d{6}-1)")))
      << added[0];
  // The size tells the moved file from the placeholders, which hold five bytes each.
  EXPECT_EQ(readBytes(added[0]).size(), 1024u);
}

TEST(PrefStore, WhatIsNotARegularFileIsNeverMovedAndNothingIsLeftBehind) {
  TempDir dir;
  fs::create_directories(dir / "folder" / "inside");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory_symlink(dir / "folder", dir / "link");
  // Each part stays under the usual limit of 255 bytes for one name, but together they pass 500,
  // so it is the length of the whole path that must be refused.
  const fs::path tooLong = dir / std::string(250, 'a') / std::string(250, 'b') / "prefs.db";
  struct Case {
    fs::path file;
    std::string problem;
  };
  const Case cases[] = {
      {dir / "folder", "it is a folder, not a store file"},
      {dir / "link", "it is a folder, not a store file"},
      {dir / "fifo", "it is a FIFO, not a store file"},
      {tooLong, "the path is " + std::to_string(tooLong.string().size()) + " bytes long"},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    auto store = PrefStore::open(c.file, err);
    EXPECT_FALSE(store->persistent()) << c.file;
    EXPECT_EQ(lineCount(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("cannot write " + c.file.string() + ": " + c.problem), std::string::npos) << err.str();
    // Both calls must be accepted by the store in memory and leave no trace on the disk, which the
    // folder listing at the end checks.
    store->setInt("coins", 3);
    store->flush();
    // `rfind` from position 0 tests for a beginning: the reported problem may go on after the
    // expected words.
    EXPECT_EQ(PrefStore::pathProblem(c.file).rfind(c.problem, 0), 0u) << c.file;
  }
  EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_FALSE(fs::exists(dir / std::string(250, 'a')));  // not even the folders
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // The exact list shows that no lock file, log or renamed copy was left beside the three entries
  // the test made.
  EXPECT_EQ(names, (std::vector<std::string>{"fifo", "folder", "link"}));
  // A path where nothing exists yet is no problem, and the answer for that is an empty string.
  EXPECT_EQ(PrefStore::pathProblem(dir / "new.db"), "");
}

TEST(PrefStore, CompanionsThatAreNotFilesAreNeverMovedOrRemoved) {
  struct Case {
    const char* side;
    bool folder;     // else a link to a file that is not the game's
    bool movedAside; // whether the damaged main file could still be moved
  };
  // A linked "-shm" stays behind while the damaged main file is moved. With a "-wal" that is a
  // folder or a link, the main file stays too, so it is not parted from what stands in its log's
  // place.
  const Case cases[] = {{"-shm", false, true}, {"-wal", true, false}, {"-wal", false, false}};
  for (const auto& c : cases) {
    TempDir dir;
    const fs::path file = dir / "prefs.db", side = file.string() + c.side;
    const std::string damaged = randomBytes(2048);
    writeBytes(file, damaged);
    writeBytes(dir / "precious", "not the game's");
    if (c.folder)
      fs::create_directories(side);
    else
      fs::create_symlink(dir / "precious", side);
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    EXPECT_EQ(filesStartingWith(dir.path(), "prefs.db.damaged-").size(), c.movedAside ? 1u : 0u) << err.str();
    if (!c.movedAside) {
      EXPECT_EQ(readBytes(file), damaged) << c.side;
    }
    EXPECT_TRUE(c.folder ? fs::is_directory(side) : fs::is_symlink(side)) << c.side;
    // Writing or truncating through the link would change this file, even with the link itself
    // still in place.
    EXPECT_EQ(readBytes(dir / "precious"), "not the game's");
    EXPECT_FALSE(store->persistent()) << err.str();  // SQLite will not use such a companion either
  }
}

TEST(PrefStore, EmptyFileIsTakenAsNewStore) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // SQLite treats a file of zero bytes as a new database, so there is nothing to keep: no message
  // and no renamed copy.
  writeBytes(file, "");
  std::ostringstream err;
  {
    auto store = PrefStore::open(file, err);
    EXPECT_TRUE(store->persistent());
    store->setInt("a", 1);
  }
  EXPECT_EQ(err.str(), "");
  EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.db.damaged-").empty());
  EXPECT_EQ(PrefStore::open(file, err)->getInt("a"), 1);
}

TEST(PrefStore, UnwritableStoreGoesOnInMemoryWithOneMessage) {
  TempDir dir;
  writeBytes(dir / "blocker", "a regular file, so no folder can be made here");
  // A folder that cannot be made (under a regular file; in /proc), whoever runs the test.
  for (const fs::path& file : {dir / "blocker" / "sub" / "prefs.db", fs::path("/proc/zorvika-no-such/prefs.db")}) {
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(lineCount(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("cannot write " + file.string()), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("progress will not be saved"), std::string::npos) << err.str();
    // Several sets and flushes follow the failed open, and the message count is taken again
    // afterwards: the store reports once, not once per write, and still answers with the newest
    // value.
    store->setInt("coins", 10);
    store->setString("name", "x");
    store->flush();
    store->setInt("coins", 11);
    store->flush();
    EXPECT_EQ(store->getInt("coins"), 11);
    EXPECT_EQ(store->getString("name"), "x");
    EXPECT_EQ(store->diskWrites(), 0u);
    EXPECT_EQ(lineCount(err.str()), 1) << err.str();
  }
}

// Checkpoints sync the disk, so the log takes many pages between them on a
// roomy disk; it still stays within its bound and is cut back after each.
TEST(PrefStore, TheLogGrowsBoundedBetweenCheckpointsAndShrinksAfterEach) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  const std::string wal = file.string() + "-wal";
  // In SQLite's log each page of 4096 bytes follows a frame header of 24, so one frame takes 4120
  // bytes. The log starts with a header of 32 bytes, which is the 32 in the upper bound below.
  constexpr std::uintmax_t kFrame = 24 + 4096, kMostPages = 1024;
  std::uintmax_t largest = 0, last = 0;
  int cutBack = 0;
  {
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    // Each round changes a value and so logs at least one page. 5000 rounds go well past the
    // 1024-page bound, so the log must be checkpointed and cut several times.
    for (int i = 0; i < 5000; ++i) {
      store->setInts({{"OverallScore", i}, {"zorv_allTimeScore", 2 * i}});
      const std::uintmax_t size = fs::exists(wal) ? fs::file_size(wal) : 0;
      // A size below the previous round's can only come from the file having been cut back, since
      // a write by itself does not shorten it.
      if (size < last) ++cutBack;
      largest = std::max(largest, size);
      last = size;
    }
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_GT(largest, 64 * kFrame) << "a checkpoint every few pages syncs the disk hundreds of times a game";
  // The bound is 32 + 1025 * 4120 = 4223032 bytes, one frame more than the 1024 pages. The lower
  // limit above is 64 * 4120 = 263680 bytes.
  EXPECT_LE(largest, 32 + (kMostPages + 1) * kFrame);
  EXPECT_GE(cutBack, 1) << "the log never shrank";
  std::ostringstream err;
  auto store = PrefStore::open(file, err);
  EXPECT_EQ(store->getInt("OverallScore"), 4999);
  EXPECT_EQ(store->getInt("zorv_allTimeScore"), 9998);
}

// A store that holds its locks keeps readers out until it closes, and then
// leaves a file that reads as any other.
TEST(PrefStore, HeldLocksKeepReadersOutUntilTheStoreCloses) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    // One value is written before the locks are held and two calls follow after, so both ways of
    // writing end up in the same file.
    store->setInt("coins", 1);
    store->holdLocks();
    store->setInts({{"coins", 2}, {"total", 2}});
    store->setString("map", "Road");
    std::ostringstream out, perr;
    EXPECT_EQ(engine::printPrefsJson(file, out, perr), 1);
    EXPECT_NE(perr.str().find("locked: a running game holds it"), std::string::npos) << perr.str();
    // One write each for the first `setInt`, the `setInts` pair and the `setString`. The refused
    // reader did not disturb them.
    EXPECT_EQ(store->diskWrites(), 3u);
    EXPECT_EQ(err.str(), "");
  }
  std::ostringstream out, err;
  ASSERT_EQ(engine::printPrefsJson(file, out, err), 0) << err.str();
  EXPECT_EQ(nlohmann::json::parse(out.str()), (nlohmann::json{{"coins", 2}, {"map", "Road"}, {"total", 2}}));
}

TEST(PrefStore, StoreInReadOnlyFolderKeepsItsValuesInMemory) {
  TempDir dir;
  const fs::path folder = dir / "ro";
  const fs::path file = folder / "prefs.db";
  {
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    store->setInt("coins", 77);
    store->setString("map", "City");
  }
  ASSERT_FALSE(fs::exists(file.string() + "-wal"));  // closed cleanly: main file only
  // Readable, not writable, for whoever opens it: as root, a child that becomes nobody.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Another user needs execute permission on the temporary folder to reach anything below it.
  fs::permissions(dir.path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
  const bool root = ::geteuid() == 0;
  int status = inChild([&] {
    // Permission bits do not hold root back, so the child gives up its rights first. The group
    // goes before the user, because after `setuid` the process may no longer change its group.
    // Codes from 50 up mean the set-up failed and lead to a skip; lower ones name the check that
    // failed.
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 50;
    if (::access(folder.c_str(), W_OK) == 0) return 51;  // still writable: cannot test here
    if (::access(file.c_str(), R_OK) != 0) return 52;    // temp folder not reachable as nobody
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    if (store->persistent()) return 2;
    if (lineCount(err.str()) != 1 || err.str().find("cannot write " + file.string()) == std::string::npos) return 3;
    // The store could not be opened for writing, yet the values saved earlier must have been read:
    // being in memory does not mean starting empty.
    if (store->getInt("coins") != 77 || store->getString("map") != "City") return 4;
    store->setInt("coins", 78);
    store->flush();
    if (store->getInt("coins") != 78 || lineCount(err.str()) != 1) return 5;
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) >= 50) GTEST_SKIP() << "cannot make a read-only folder here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Gives the owner write permission again, so the parent's open below and the removal of the
  // folder can work.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  std::ostringstream err;
  EXPECT_EQ(PrefStore::open(file, err)->getInt("coins"), 77);  // the in-memory change was not saved
}

TEST(PrefStore, AFileThatMayNotGrowKeepsTheValueUntilItMay) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  const std::string big(2 * 1024 * 1024, 'z');
  // The limit applies to a whole process, so it is set in a child and leaves the test runner
  // alone.
  int status = inChild([&] {
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    store->setInt("before", 1);
    store->flush();
    // Files may not grow past 256 KiB for now: a 2 MiB value cannot be written.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return 50;
    // Only the soft limit is lowered. An unprivileged process cannot raise a hard limit again, and
    // the test has to lift the restriction later. With SIGXFSZ ignored, a write past the limit
    // fails with an error instead of ending the process.
    const rlim_t most = limit.rlim_max;
    limit.rlim_cur = 256 * 1024;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 50;
    store->setString("big", big);
    // A failed write must not turn the store into a memory-only one: it stays persistent, reports
    // once and lists the value as unsaved.
    if (!store->persistent()) return 2;
    if (lineCount(err.str()) != 1 || err.str().find("cannot write " + file.string()) == std::string::npos) return 3;
    if (store->getString("big") != big || store->getInt("before") != 1) return 4;
    if (store->unsavedKeys() != std::vector<std::string>{"big"}) return 5;
    store->setInt("after", 2);  // small: it goes, the big one still waits
    store->flush();
    if (store->unsavedKeys() != std::vector<std::string>{"big"} || lineCount(err.str()) != 1) return 6;
    limit.rlim_cur = most;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 50;
    store->flush();  // room again: the flush writes what waited
    if (!store->unsavedKeys().empty() || lineCount(err.str()) != 1) return 7;
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) == 50) GTEST_SKIP() << "setrlimit failed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ostringstream err;
  auto store = PrefStore::open(file, err);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(store->getInt("before"), 1);
  EXPECT_EQ(store->getInt("after"), 2);
  EXPECT_EQ(store->getString("big"), big);
}

TEST(PrefStore, NoChangeWritesDoNoIo) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  const std::string wal = file.string() + "-wal";
  std::ostringstream err;
  auto store = PrefStore::open(file, err);
  store->setInt("coins", 5);
  store->setString("name", "x");
  store->setString("empty", "");
  const std::uint64_t writes = store->diskWrites();
  // Three keys, three writes, the empty string included.
  EXPECT_EQ(writes, 3u);
  // Stamps and bytes are both kept, and the log is watched as well as the main file, because a new
  // write goes to the log first. The check that the log exists matters, as two missing files would
  // also compare equal.
  const FileStamp db0 = stampOf(file), wal0 = stampOf(wal);
  const std::string walBytes0 = readBytes(wal);
  ASSERT_TRUE(wal0.exists);
  int notified = 0;
  store->setObserver([&](const std::string&, const PrefStore::Value&) { ++notified; }, nullptr);
  for (int i = 0; i < 100; ++i) {
    store->setInt("coins", 5);
    store->setString("name", "x");
    // A null view counts as the same value as the stored empty string, so this is no change
    // either.
    store->setString("empty", std::string_view{});
  }
  EXPECT_EQ(notified, 0) << "a write of the value held is no write";
  EXPECT_EQ(store->diskWrites(), writes);
  EXPECT_EQ(stampOf(file), db0);
  EXPECT_EQ(stampOf(wal), wal0);
  EXPECT_EQ(readBytes(wal), walBytes0);
  // A change of type or value, or a new key, is written.
  store->setString("coins", "5");
  store->setInt("coins", 5);
  store->setInt("new", 0);
  EXPECT_EQ(store->diskWrites(), writes + 3);
  EXPECT_NE(readBytes(wal), walBytes0);
}

TEST(PrefStore, FilesAreOwnerOnly) {
  TempDir dir;
  const fs::path folder = dir / "made" / "by" / "open";
  const fs::path file = folder / "prefs.db";
  // With the mask cleared, the modes seen below are those the store asks for itself, not ones
  // narrowed by the user's mask. The mask belongs to the whole process and is put back after the
  // block.
  const mode_t old = ::umask(0);
  {
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    store->setInt("a", 1);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(file.string() + "-wal"), 0600u);
    EXPECT_EQ(modeOf(file.string() + "-shm"), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
    // Folders made on the way must be private too, not just the last one.
    EXPECT_EQ(modeOf(dir / "made"), 0700u);
  }
  ::umask(old);
  EXPECT_EQ(modeOf(file), 0600u);
}

TEST(PrefStore, ExistingFileIsMadeOwnerOnly) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    std::ostringstream err;
    PrefStore::open(file, err)->setInt("a", 1);
  }
  // Opens the file to group and others, as a copy or another tool might leave it. The next open
  // has to take those rights away and keep the contents.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  std::ostringstream err;
  auto store = PrefStore::open(file, err);
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(store->getInt("a"), 1);
}

TEST(PrefStore, PrintsJsonWithoutTouchingTheFile) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    store->setInt("coins", 120);
    store->setInt("min", INT_MIN);
    store->setString("map", "Road");
    store->setString("ключ", "✓");
    store->setString("empty", "");
    store->flush();
    store->setInt("afterFlush", 3);  // in the WAL only
  }
  // Taken after the store has closed, so a difference later can come only from the printing.
  const std::string bytes = readBytes(file);
  const FileStamp stamp = stampOf(file);
  std::ostringstream out, err;
  ASSERT_EQ(engine::printPrefsJson(file, out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  const nlohmann::json expected = {{"afterFlush", 3}, {"coins", 120},  {"empty", ""},
                                   {"map", "Road"},   {"min", INT_MIN}, {"ключ", "✓"}};
  // The parsed values are compared, so spacing and key order in the output do not matter.
  EXPECT_EQ(nlohmann::json::parse(out.str()), expected);
  EXPECT_EQ(readBytes(file), bytes);
  EXPECT_EQ(stampOf(file), stamp);
  EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.db.damaged-").empty());
}

TEST(PrefStore, PrintsJsonOfAStoreLeftByAKilledProcess) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  int status = inChild([&] {
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    // No flush follows, so the value is in the log when the process dies. Printing has to read it
    // from there, yet the unchanged bytes below show that it does not copy the log into the main
    // file.
    store->setInt("coins", 9);
    ::raise(SIGKILL);
    return 3;
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::string bytes = readBytes(file);
  std::ostringstream out, err;
  ASSERT_EQ(engine::printPrefsJson(file, out, err), 0) << err.str();
  EXPECT_EQ(nlohmann::json::parse(out.str()), (nlohmann::json{{"coins", 9}}));
  EXPECT_EQ(readBytes(file), bytes);
}

TEST(PrefStore, PrintsJsonOfAnEmptyStore) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  { std::ostringstream err; PrefStore::open(file, err); }
  std::ostringstream out, err;
  ASSERT_EQ(engine::printPrefsJson(file, out, err), 0) << err.str();
  // An existing store without rows is a success and prints an empty object, unlike a missing file,
  // which is an error.
  EXPECT_EQ(nlohmann::json::parse(out.str()), nlohmann::json::object());
}

TEST(PrefStore, PrintJsonReportsMissingAndDamagedFiles) {
  TempDir dir;
  const fs::path missing = dir / "missing.db";
  {
    std::ostringstream out, err;
    EXPECT_EQ(engine::printPrefsJson(missing, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(lineCount(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find(missing.string()), std::string::npos) << err.str();
    // `sqlite3_open` would create a missing file by default; printing must not.
    EXPECT_FALSE(fs::exists(missing));
  }
  for (const std::string& name : std::vector<std::string>{"random.db", "foreign.db"}) {
    const fs::path file = dir / name;
    if (name == "random.db")
      writeBytes(file, randomBytes(4096));
    else
      makeSqlite(file, "CREATE TABLE other(x); INSERT INTO other VALUES(1);");
    const std::string bytes = readBytes(file);
    std::ostringstream out, err;
    EXPECT_EQ(engine::printPrefsJson(file, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(lineCount(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find(file.string()), std::string::npos) << err.str();
    // Unlike opening a store, printing leaves a damaged or foreign file where it is: same bytes,
    // same name.
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_TRUE(filesStartingWith(dir.path(), name + ".damaged-").empty());
  }
}

TEST(PrefStore, ObserverSeesEveryChangeAndFlush) {
  TempDir dir;
  std::ostringstream err;
  for (bool onDisk : {true, false}) {
    // The same calls run against a store on disk and one in memory, and both must report the same
    // changes.
    auto store = onDisk ? PrefStore::open(dir / "prefs.db", err) : PrefStore::inMemory();
    std::vector<std::pair<std::string, PrefStore::Value>> seen;
    int flushes = 0;
    store->setObserver([&](const std::string& k, const PrefStore::Value& v) { seen.emplace_back(k, v); },
                       [&] { ++flushes; });
    store->setInt("a", 1);
    store->setInt("a", 1);  // no change: not seen
    store->setString("a", "one");
    store->setString("b", "");
    store->setString("b", "");
    store->setInts({{"a", 2}, {"c", 3}});
    // The observer hears of each changed key by itself, even from a joint write: a keeps its 2, so
    // only c is reported.
    store->setInts({{"a", 2}, {"c", 4}});  // only c changes
    store->flush();
    store->flush();
    const std::vector<std::pair<std::string, PrefStore::Value>> expected{
        {"a", 1}, {"a", std::string("one")}, {"b", std::string()}, {"a", 2}, {"c", 3}, {"c", 4}};
    EXPECT_EQ(seen, expected);
    // Flushes are reported each time, also the second, which had nothing new to write.
    EXPECT_EQ(flushes, 2);
  }
  EXPECT_EQ(err.str(), "");
}

// The hook a browser build copies its files out from: one call per write that
// reached the disk and per flush that did, none for a set that changed
// nothing, none once the store lives in memory.
TEST(PrefStore, CommitHookFollowsWhatReachedTheDisk) {
  TempDir dir;
  std::ostringstream err;
  auto store = PrefStore::open(dir / "prefs.db", err);
  int commits = 0;
  store->setCommitHook([&] { ++commits; });
  store->setInt("a", 1);
  store->setInt("a", 1);
  store->setString("b", "x");
  EXPECT_EQ(commits, 2);
  store->flush();
  EXPECT_EQ(commits, 3);
  // Two writes reached the disk and one flush followed: 2 + 1 = 3. The repeated set of the same
  // value counts in neither number.
  EXPECT_EQ(commits, static_cast<int>(store->diskWrites()) + 1);

  auto memory = PrefStore::inMemory();
  // The hook adds to the same counter, so a single call from the memory store would lift it above
  // 3.
  memory->setCommitHook([&] { ++commits; });
  memory->setInt("a", 2);
  memory->flush();
  EXPECT_EQ(commits, 3);
  EXPECT_EQ(err.str(), "");
}

TEST(PrefStore, InMemoryStoreNeverTouchesDisk) {
  auto store = PrefStore::inMemory();
  EXPECT_FALSE(store->persistent());
  store->setInt("a", 1);
  store->setString("b", "x");
  store->flush();
  EXPECT_EQ(store->getInt("a"), 1);
  EXPECT_EQ(store->getString("b"), "x");
  EXPECT_EQ(store->diskWrites(), 0u);
}

TEST(PrefStore, DefaultPathFollowsXdgThenHome) {
  TempDir dir;
  // The value is copied into a string, because a later `setenv` may invalidate the pointer from
  // `getenv`. An empty optional keeps an unset variable apart from one set to nothing, so
  // `restore` can unset it again.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v)
      ::setenv(name, v->c_str(), 1);
    else
      ::unsetenv(name);
  };
  ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  EXPECT_EQ(PrefStore::defaultPath("zorvika"), dir / "xdg" / "zorvika" / "prefs.db");
  // Asking for the path also creates its folder: `modeOf` gives 0xffff for a missing one, so this
  // fails if nothing was made.
  EXPECT_EQ(modeOf(dir / "xdg" / "zorvika"), 0700u);
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", (dir / "home").c_str(), 1);
  // XDG_DATA_HOME holds a relative path at this point. It is passed over in favour of HOME, and no
  // folder of that name may appear in the working directory.
  EXPECT_EQ(PrefStore::defaultPath("zorvika"), dir / "home" / ".local" / "share" / "zorvika" / "prefs.db");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PrefStore::defaultPath("zorvika"), dir / "home" / ".local" / "share" / "zorvika" / "prefs.db");
  EXPECT_EQ(modeOf(dir / "home" / ".local" / "share" / "zorvika"), 0700u);
  EXPECT_FALSE(fs::exists("relative"));
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

TEST(PrefStore, AValueOfTheWrongTypeCostsOnlyItsKey) {
  struct Case {
    const char* name;
    const char* sql;
  };
  // Each row puts a type or size into a column that it cannot hold as a preference. 4294967296 is
  // two to the power 32, so cutting it to 32 bits would quietly give 0 instead of an error.
  const Case cases[] = {
      {"real", "INSERT INTO prefs VALUES('bad', 1.5, NULL)"},
      {"beyond 32 bits", "INSERT INTO prefs VALUES('bad', 4294967296, NULL)"},
      {"blob int", "INSERT INTO prefs VALUES('bad', x'0102', NULL)"},
      {"blob text", "INSERT INTO prefs VALUES('bad', NULL, x'0102')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
      std::ostringstream err;
      auto store = PrefStore::open(file, err);
      store->setInt("coins", 4669);
      store->setString("map", "Road");
    }
    // The store was closed by the block above, so the bad row is added to a complete file that
    // nobody holds.
    makeSqlite(file, c.sql);
    {
      std::ostringstream out, err;
      EXPECT_EQ(engine::printPrefsJson(file, out, err), 0) << err.str();
      EXPECT_EQ(nlohmann::json::parse(out.str()), (nlohmann::json{{"coins", 4669}, {"map", "Road"}}));
      // The message names the key, followed by a bracket with the reason. Printing still succeeds
      // with the good rows.
      EXPECT_NE(err.str().find("bad ("), std::string::npos) << err.str();
    }
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(lineCount(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("bad ("), std::string::npos) << err.str();
    // One bad row must not be taken for a damaged store, or the good values would be moved aside
    // with it.
    EXPECT_EQ(err.str().find("damaged"), std::string::npos) << err.str();
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.db.damaged-").empty());
    EXPECT_EQ(store->getInt("coins"), 4669);
    EXPECT_EQ(store->getString("map"), "Road");
    EXPECT_FALSE(store->hasKey("bad"));
    store->setInt("bad", 3);  // a new value replaces the unreadable one
    // Closes the store before the file is opened again. The silent second open shows that the bad
    // row was replaced, not kept beside the new one.
    store.reset();
    std::ostringstream err2;
    EXPECT_EQ(PrefStore::open(file, err2)->getInt("bad"), 3);
    EXPECT_EQ(err2.str(), "");
  }
}

TEST(PrefStore, PrintJsonOfAStoreWhoseLogCannotBeReadFails) {
  TempDir dir;
  const fs::path folder = dir / "ro";
  const fs::path file = folder / "prefs.db";
  int killed = inChild([&] {
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    store->setInt("coins", 9);
    ::raise(SIGKILL);  // the value stays in the log
    return 3;
  });
  ASSERT_TRUE(WIFSIGNALED(killed));
  ASSERT_TRUE(fs::exists(file.string() + "-wal"));
  // SQLite needs this index file to read the log. In a folder without write permission it cannot
  // be made anew, so the log is there but cannot be read.
  fs::remove(file.string() + "-shm");
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir.path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
  for (const char* side : {"", "-wal"})
    fs::permissions(file.string() + side, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
  const bool root = ::geteuid() == 0;
  int status = inChild([&] {
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 50;
    if (::access(folder.c_str(), W_OK) == 0) return 51;
    if (::access(file.c_str(), R_OK) != 0) return 52;
    std::ostringstream out, err;
    int rc = engine::printPrefsJson(file, out, err);
    // An empty object would be the worst answer, as it reports a store with coins 9 as empty, so
    // it has its own code. The right result is exit code 1, no output and one line that names the
    // log.
    if (out.str() == "{}\n") return 2;
    if (rc != 1 || !out.str().empty()) return 3;
    if (lineCount(err.str()) != 1 || err.str().find("-wal") == std::string::npos) return 4;
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) >= 50) GTEST_SKIP() << "cannot make a read-only folder here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PrefStore, OneProcessOwnsAStoreAtATime) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  std::ostringstream err;
  auto owner = PrefStore::open(file, err);
  owner->setInt("coins", 4669);
  // The child tries the store while the parent still holds it. It leaves by `_exit`, so its
  // inherited copy of `owner` is not destroyed there and the parent's store stays open.
  int status = inChild([&] {
    std::ostringstream childErr;
    auto second = PrefStore::open(file, childErr);
    // A store in use elsewhere comes up empty and in memory, with `heldElsewhere` set, so a caller
    // can tell this from a disk that cannot be written.
    if (!second->heldElsewhere() || second->persistent() || !second->all().empty()) return 2;
    if (lineCount(childErr.str()) != 1 || childErr.str().find("in use by another") == std::string::npos) return 3;
    second->setInt("coins", 69);  // in memory only: the owner's value stays
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(owner->heldElsewhere());
  owner.reset();
  EXPECT_EQ(err.str(), "");
  std::ostringstream err2;
  auto next = PrefStore::open(file, err2);  // the lock went with its owner
  EXPECT_TRUE(next->persistent());
  EXPECT_EQ(next->getInt("coins"), 4669);
}

TEST(PrefStore, ConcurrentFirstStartsNeverMoveTheStoreAside) {
  TempDir dir;
  for (int round = 0; round < 100; ++round) {
    // Each round has a folder that does not exist yet, so the children race to create the folder
    // as well as the store.
    const fs::path file = dir / std::to_string(round) / "prefs.db";
    // A starting gate: nothing is written to this pipe. A read from it returns only when no
    // process has the write end open, so each child closes its own copy first and the parent
    // closes the last one after the twelfth fork.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 12; ++i) {
      std::fflush(nullptr);
      pid_t pid = ::fork();
      if (pid == 0) {
        ::close(gate[1]);
        char c;
        (void)!::read(gate[0], &c, 1);  // all start together when the gate closes
        std::ostringstream err;
        auto store = PrefStore::open(file, err);
        // Exit 10 is the accepted answer of a child that found the store held. Exit 3 means that
        // it spoke of damage, and 2 that it neither owned the store properly nor found it held.
        if (store->heldElsewhere()) ::_exit(err.str().find("damaged") == std::string::npos ? 10 : 3);
        if (!store->persistent() || !err.str().empty()) ::_exit(2);
        store->setInt("first", i);
        ::_exit(0);
      }
      children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int owners = 0;
    for (pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status)) << "round " << round;
      ASSERT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 10)
          << "round " << round << ": exit " << WEXITSTATUS(status);
      owners += WEXITSTATUS(status) == 0;
    }
    // More than one owner is possible, because a child may open the store after an earlier one has
    // finished with it.
    EXPECT_GE(owners, 1) << "round " << round;
    ASSERT_TRUE(filesStartingWith(file.parent_path(), "prefs.db.damaged-").empty()) << "round " << round;
    std::ostringstream err;
    // Which child wrote last is not known, so only the key's presence is checked, not its value.
    EXPECT_TRUE(PrefStore::open(file, err)->hasKey("first")) << "round " << round;
    EXPECT_EQ(err.str(), "") << "round " << round;
  }
}

namespace {

// A tmpfs of `size` at `dir`, unmounted on destruction; mounted() is false
// where this process may not mount (not root, no capability).
class SmallDisk {
 public:
  SmallDisk(const fs::path& dir, const std::string& size) : dir_(dir) {
    fs::create_directories(dir);
    const std::string command = "mount -t tmpfs -o size=" + size + " tmpfs '" + dir.string() + "' 2>/dev/null";
    // The mount is tried only as root. Elsewhere, or if the command fails, `mounted_` stays false
    // and the caller is expected to skip.
    mounted_ = ::geteuid() == 0 && std::system(command.c_str()) == 0;
  }
  ~SmallDisk() {
    // Unmounts only what was mounted here. A store on the disk must be closed by then, since a
    // file system in use cannot be unmounted.
    if (mounted_) (void)!std::system(("umount '" + dir_.string() + "'").c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

// Fills the disk under `file` until no byte more fits.
void fillDisk(const fs::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const std::string block(4096, 'f');
  // The condition does the work. `fwrite` alone may only fill a buffer, so each block is flushed
  // to make a full disk show at once. Whole blocks go first for speed, then single bytes take up
  // the rest.
  while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
  }
  while (std::fwrite("f", 1, 1, f) == 1 && std::fflush(f) == 0) {
  }
  std::fclose(f);
}

}  // namespace

TEST(PrefStore, AFullDiskKeepsTheValuesTellsOnceAndWritesThemWhenSpaceReturns) {
  // Both disks are smaller than the 1024 log pages allowed on a roomy one, which come to over four
  // million bytes, so the log has to be kept shorter here.
  for (const char* size : {"200k", "2m"}) {
    SCOPED_TRACE(size);
    TempDir dir;
    // Declared after `dir` and before the stores, so the stores close first, then the disk is
    // unmounted, and the folder is removed last.
    SmallDisk disk(dir / "disk", size);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    const fs::path file = dir / "disk" / "prefs.db";
    std::ostringstream err;
    auto store = PrefStore::open(file, err);
    int told = 0;
    store->setProblemHook([&] { ++told; });
    // At one frame or more per write, 300 writes would need at least 1236000 bytes of log, far
    // beyond the smaller disk, unless the space is used again.
    for (int coin = 1; coin <= 300; ++coin) store->setInt("coins", coin);  // a small log wraps, never grows
    fillDisk(dir / "disk" / "filler");
    // The notes have new keys and 100 bytes each, so the data must grow. Overwriting coins alone
    // could fit into space the store already has.
    const std::string note(100, 'n');
    for (int coin = 301; coin <= 400; ++coin) {
      store->setInt("coins", coin);
      store->setString("note" + std::to_string(coin), note);
    }
    store->setString("unlock", "City");
    store->setInts({{"balance", 5}, {"total", 7}});  // one transaction, waiting as one
    store->flush();
    EXPECT_TRUE(store->persistent());
    // Over two hundred set calls ran on the full disk, and still the hook and the message came
    // once.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(lineCount(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("cannot write " + file.string()), std::string::npos) << err.str();
    const std::vector<std::string> unsaved = store->unsavedKeys();
    // Only this key is looked up: how many of the earlier writes still found room depends on the
    // size of the disk.
    EXPECT_NE(std::find(unsaved.begin(), unsaved.end(), "unlock"), unsaved.end());
    EXPECT_EQ(store->getInt("coins"), 400);
    fs::remove(dir / "disk" / "filler");
    store->setInt("coins", 601);  // space again: this write takes the waiting ones with it
    EXPECT_TRUE(store->unsavedKeys().empty());
    store->flush();
    store.reset();
    EXPECT_EQ(lineCount(err.str()), 1) << err.str();
    std::ostringstream err2;
    auto again = PrefStore::open(file, err2);
    EXPECT_EQ(err2.str(), "");
    EXPECT_EQ(again->getInt("coins"), 601);
    EXPECT_EQ(again->getString("unlock"), "City");
    // The last note was set while the disk was full, so reading it from a new store shows that the
    // waiting values were written too, and not just the one set after space returned.
    EXPECT_EQ(again->getString("note400"), note);
    EXPECT_EQ(again->getInt("balance"), 5);
    EXPECT_EQ(again->getInt("total"), 7);
  }
}
