// A bad store and the real game: a damaged, truncated, foreign or empty file,
// a folder in its place and a read-only file or folder each give one clear
// message and a game that plays; a file that is not a usable store is kept
// aside byte for byte, never replaced.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "engine/store/PrefStore.h"
#include "tests/support/AppRun.h"

namespace {

using namespace apprun;

struct Game {
  int code = -1;
  std::string err;
  std::vector<Json> events;
  bool played() const {
    bool scene = false, prefs = false;
    for (const auto& e : events) {
      scene = scene || e["event"] == "scene";
      prefs = prefs || e["event"] == "prefs";
    }
    return scene && prefs;
  }
};

// A short game of Biohazard; `store` empty: the default path under `xdg`.
// As root, `asNobody` drops to nobody first, so permissions hold.
Game play(const TempDir& dir, const std::string& store, bool asNobody = false, const fs::path& xdg = {}) {
  const fs::path out = dir / "out", events = dir / "run" / "e.jsonl";
  fs::create_directories(events.parent_path());
  fs::permissions(events.parent_path(), fs::perms::all);
  std::string command = std::string("'") + ZORVIKA_BINARY + "' --headless --content '" + ZORVIKA_SOURCE_DIR +
                        "/content' --set zorv_currentLvl=1 --scene 1 --autoplay --until 8 --events '" +
                        events.string() + "'" + (store.empty() ? "" : " --store '" + store + "'") + " 2>'" +
                        out.string() + "' >/dev/null </dev/null";
  if (!xdg.empty()) command = "env XDG_DATA_HOME='" + xdg.string() + "' " + command;
  if (asNobody) command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + command;
  int status = std::system(command.c_str());
  Game g;
  g.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  g.err = readFile(out);
  g.events = parseLines(readFile(events));
  return g;
}

// The moved-aside copies of `file` (a WAL moves with its file, under the same name and suffix).
std::vector<fs::path> asideOf(const fs::path& file) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(file.parent_path())) {
    const std::string name = e.path().filename().string();
    const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (name.rfind(file.filename().string() + ".damaged-", 0) == 0 && !companion) out.push_back(e.path());
  }
  return out;
}

// A store with a few values, closed cleanly: the main file holds them all.
std::string goodStoreBytes(const fs::path& file) {
  {
    std::ostringstream err;
    auto store = engine::PrefStore::open(file, err);
    for (int i = 0; i < 200; ++i) store->setInt("key" + std::to_string(i), i);
  }
  return readFile(file);
}

std::string foreignSqlite(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES ('mine');", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return readFile(file);
}

// Another program's database caught mid-write at `file`: in rollback mode a
// hot journal beside it, in WAL mode a log and its shared memory. Returns
// every file made, by suffix, with its bytes.
std::map<std::string, std::string> foreignMidWrite(const TempDir& dir, const fs::path& file, bool wal) {
  const fs::path source = dir / "theirs.db";
  sqlite3* db = nullptr;
  sqlite3_open(source.c_str(), &db);
  const std::string setUp = std::string(wal ? "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                                            : "PRAGMA journal_mode = DELETE;") +
                            "PRAGMA cache_size = 2; PRAGMA application_id = 7;"
                            "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES ('mine');";
  sqlite3_exec(db, setUp.c_str(), nullptr, nullptr, nullptr);
  // A change too big for the cache reaches the file before its commit.
  sqlite3_exec(db, "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                   "INSERT INTO notes SELECT printf('%0500d', i) FROM n;", nullptr, nullptr, nullptr);
  if (wal) sqlite3_exec(db, "COMMIT; BEGIN; UPDATE notes SET body = 'x';", nullptr, nullptr, nullptr);
  std::map<std::string, std::string> made;
  for (const char* side : {"", "-journal", "-wal", "-shm"})
    if (fs::exists(source.string() + side)) {
      fs::copy_file(source.string() + side, file.string() + side);
      made[side] = readFile(file.string() + side);
    }
  sqlite3_close(db);
  return made;
}

}  // namespace

// Another program's file is judged before it is opened for writing: its hot
// journal is not replayed, and it goes aside with every companion as it was.
TEST(StoreDamageRun, AForeignFileMidWriteGoesAsideUntouchedWithItsCompanions) {
  for (const bool games : {false, true})
    for (const bool wal : {false, true}) {
      SCOPED_TRACE(std::string(games ? "the games file" : "the store") + (wal ? ", WAL" : ", hot journal"));
      TempDir dir;
      const fs::path store = dir / "p.db", file = games ? dir / "p.games.db" : store;
      const std::map<std::string, std::string> made = foreignMidWrite(dir, file, wal);
      ASSERT_EQ(made.size(), wal ? 3u : 2u) << "the other program left no companions: the case proves nothing";
      Game g = play(dir, store.string());
      EXPECT_EQ(g.code, 0) << g.err;
      EXPECT_TRUE(g.played());
      EXPECT_EQ(std::count(g.err.begin(), g.err.end(), '\n'), 1) << g.err;
      std::vector<fs::path> aside = asideOf(file);
      ASSERT_EQ(aside.size(), 1u) << g.err;
      for (const auto& [side, bytes] : made) EXPECT_EQ(readFile(aside[0].string() + side), bytes) << "'" << side << "'";
    }
}

TEST(StoreDamageRun, UnusableFilesAreKeptAsideAndTheGamePlaysOnAFreshStore) {
  struct Case {
    const char* name;
    std::function<std::string(const fs::path&)> make;  // writes the file, returns its bytes
  };
  const Case cases[] = {
      {"random bytes", [](const fs::path& f) { writeFile(f, std::string(3000, '\x5a') + "not a store"); return readFile(f); }},
      {"truncated store", [](const fs::path& f) {
         std::string bytes = goodStoreBytes(f).substr(0, 4096 + 100);
         writeFile(f, bytes);
         return bytes;
       }},
      {"another program's database", foreignSqlite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "p.db";
    const std::string bytes = c.make(file);
    Game g = play(dir, file.string());
    EXPECT_EQ(g.code, 0) << g.err;
    EXPECT_TRUE(g.played());
    EXPECT_NE(g.err.find("is damaged or not a Zorvika preference store"), std::string::npos) << g.err;
    EXPECT_NE(g.err.find("moved it aside to"), std::string::npos) << g.err;
    std::vector<fs::path> aside = asideOf(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), bytes) << "the old file was not kept as it was";
    std::ostringstream err;
    auto fresh = engine::PrefStore::open(file, err);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(fresh->getInt("zorv_currentLvl"), 1) << "the game's writes were not saved";
  }
}

TEST(StoreDamageRun, EmptyFileIsANewStoreWithoutAWord) {
  TempDir dir;
  writeFile(dir / "p.db", "");
  Game g = play(dir, (dir / "p.db").string());
  EXPECT_EQ(g.code, 0);
  EXPECT_TRUE(g.played());
  EXPECT_EQ(g.err, "");
  std::ostringstream err;
  EXPECT_EQ(engine::PrefStore::open(dir / "p.db", err)->getInt("zorv_currentLvl"), 1);
}

// The default store path is not checked before the run as --store is: a
// folder there is left alone and the game plays in memory.
TEST(StoreDamageRun, FolderAtTheDefaultPathIsLeftAloneAndTheGamePlaysInMemory) {
  TempDir dir;
  const fs::path folder = dir / "xdg" / "zorvika" / "prefs.db";
  writeFile(folder / "inside.txt", "mine");
  Game g = play(dir, "", false, dir / "xdg");
  EXPECT_EQ(g.code, 0) << g.err;
  EXPECT_TRUE(g.played());
  EXPECT_NE(g.err.find("cannot write " + folder.string()), std::string::npos) << g.err;
  EXPECT_NE(g.err.find("progress will not be saved"), std::string::npos) << g.err;
  EXPECT_EQ(readFile(folder / "inside.txt"), "mine");
  EXPECT_TRUE(asideOf(folder).empty());
}

TEST(StoreDamageRun, ReadOnlyFileOrFolderKeepsItsValuesAndTheGamePlays) {
  const bool root = ::geteuid() == 0;
  if (root && std::system("command -v setpriv >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "as root, read-only permissions do not stop writes, and setpriv is missing to drop them";
  for (const bool folderToo : {false, true}) {
    SCOPED_TRACE(folderToo ? "read-only folder" : "read-only file");
    TempDir dir;
    const fs::path folder = dir / "store", file = folder / "p.db";
    {
      std::ostringstream err;
      engine::PrefStore::open(file, err)->setInt("OverallScore", 4321);
    }
    const std::string bytes = readFile(file);
    // Nobody (as root: the user the game runs as) may read but not write it.
    fs::permissions(dir / "", fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, folderToo ? fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                            fs::perms::others_exec
                                      : fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    Game g = play(dir, file.string(), root);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(g.code, 0) << g.err;
    EXPECT_TRUE(g.played());
    EXPECT_NE(g.err.find("cannot write " + file.string()), std::string::npos) << g.err;
    int coins = -1;
    for (const auto& e : g.events)
      if (e["event"] == "prefs") coins = e["values"].value("OverallScore", -1);
    EXPECT_GE(coins, 4321) << "the stored balance was not read";
    EXPECT_EQ(readFile(file), bytes) << "a read-only store was changed";
    EXPECT_TRUE(asideOf(file).empty());
  }
}

TEST(StoreDamageRun, ASecondGameOnAStoreInUseSaysSoAndChangesNothing) {
  TempDir dir;
  const fs::path file = dir / "p.db";
  std::ostringstream err;
  auto first = engine::PrefStore::open(file, err);  // this process plays the first game
  first->setInt("OverallScore", 4669);
  first->setInt("zorv_currentLvl", 3);
  Game g = play(dir, file.string());
  EXPECT_EQ(g.code, 1) << g.err;
  EXPECT_FALSE(g.played());
  EXPECT_EQ(std::count(g.err.begin(), g.err.end(), '\n'), 1) << g.err;
  EXPECT_NE(g.err.find(file.string() + " is in use by another Zorvika game"), std::string::npos) << g.err;
  first.reset();
  auto after = engine::PrefStore::open(file, err);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(after->getInt("OverallScore"), 4669);
  EXPECT_EQ(after->getInt("zorv_currentLvl"), 3) << "the second game wrote over the first";
}

// A lock file that cannot be opened and locked is no lock: the game refuses
// the store as it does one held by another game, and follows no link. (At
// the default path: a --store so placed is refused before the run.)
TEST(StoreDamageRun, ALockThatCannotBeTakenIsARefusal) {
  const bool root = ::geteuid() == 0;
  const bool canDrop = !root || std::system("command -v setpriv >/dev/null 2>&1") == 0;
  struct Case {
    const char* name;
    std::function<void(const fs::path& lock, const fs::path& elsewhere)> make;
    const char* why;
    bool asNobody;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directories(lock / "inside"); },
       "it is a folder", false},
      {"a symbolic link", [](const fs::path& lock, const fs::path& elsewhere) { fs::create_symlink(elsewhere, lock); },
       "it is a symbolic link", false},
      {"another user's, mode 000", [](const fs::path& lock, const fs::path&) {
         writeFile(lock, "");
         fs::permissions(lock, fs::perms::none);
       }, "Permission denied", root},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asNobody && !canDrop) continue;
    TempDir dir;
    const fs::path folder = dir / "xdg" / "zorvika", file = folder / "prefs.db", elsewhere = dir / "elsewhere.txt";
    {
      std::ostringstream err;
      engine::PrefStore::open(file, err)->setInt("OverallScore", 3454);
    }
    fs::remove(file.string() + ".lock");
    writeFile(elsewhere, "not a lock");
    c.make(file.string() + ".lock", elsewhere);
    // The store itself is the player's to write: only the lock is odd.
    for (const fs::path& f : {dir / "", dir / "xdg", folder}) fs::permissions(f, fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read |
                              fs::perms::others_write | fs::perms::group_read | fs::perms::group_write);
    const std::string bytes = readFile(file);
    Game g = play(dir, "", c.asNobody, dir / "xdg");
    EXPECT_EQ(g.code, 1) << g.err;
    EXPECT_FALSE(g.played());
    EXPECT_EQ(std::count(g.err.begin(), g.err.end(), '\n'), 1) << g.err;
    EXPECT_NE(g.err.find("prefs: cannot lock " + file.string() + ".lock (" + c.why + ")"), std::string::npos) << g.err;
    EXPECT_EQ(readFile(file), bytes) << "the store was touched";
    EXPECT_EQ(readFile(elsewhere), "not a lock") << "the link was followed";
  }
}

TEST(StoreDamageRun, ASmallDiskKeepsEveryCoin) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  for (const char* size : {"200k", "2m"}) {
    SCOPED_TRACE(size);
    TempDir dir;
    const fs::path disk = dir / "disk";
    fs::create_directories(disk);
    if (std::system(("mount -t tmpfs -o size=" + std::string(size) + " tmpfs '" + disk.string() + "' 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "cannot mount a small tmpfs here";
    const fs::path file = disk / "p.db";
    const fs::path events = dir / "e.jsonl", out = dir / "out";
    const std::string command = std::string("'") + ZORVIKA_BINARY + "' --headless --content '" + ZORVIKA_SOURCE_DIR +
                                "/content' --set zorv_currentLvl=1 --scene 1 --autoplay --until 240 --store '" +
                                file.string() + "' --events '" + events.string() + "' 2>'" + out.string() +
                                "' >/dev/null </dev/null";
    const int status = std::system(command.c_str());
    std::ostringstream printed, err;
    const int printedCode = engine::printPrefsJson(file, printed, err);
    (void)!std::system(("umount '" + disk.string() + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(out);
    int writes = 0;
    Json values;
    for (const Json& e : parseLines(readFile(events))) {
      writes += e["event"] == "store" && e.contains("key");
      if (e["event"] == "prefs") values = e["values"];
    }
    EXPECT_GT(writes, 200) << "too short a game to fill a log";
    ASSERT_EQ(printedCode, 0) << err.str();
    EXPECT_EQ(Json::parse(printed.str()), values) << "the disk lost what the game held";
    EXPECT_EQ(readFile(out), "");
  }
}

// A disk that fills in the middle of a game: the player is told once, in the
// game, by a strip that goes after a few seconds; the store keeps the values.
TEST(StoreDamageRun, ADiskThatFillsMidGameIsToldOnceInTheGame) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  TempDir dir;
  const fs::path disk = dir / "disk";
  fs::create_directories(disk);
  if (std::system(("mount -t tmpfs -o size=400k tmpfs '" + disk.string() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  const std::string game = std::string("'") + ZORVIKA_BINARY + "' --headless --content '" + ZORVIKA_SOURCE_DIR +
                           "/content' --store '" + (disk / "p.db").string() + "' --scene 1 ";
  // A first run makes the store; then the disk is filled to 40 KiB of room,
  // enough to open the store but not for the game's writes.
  int status = std::system((game + "--set zorv_currentLvl=1 --until 1 --events /dev/null 2>/dev/null").c_str());
  const std::uintmax_t room = fs::space(disk).available;
  std::ostringstream fill;
  fill << "dd if=/dev/zero of='" << (disk / "filler").string() << "' bs=1024 count=" << room / 1024 - 40 << " 2>/dev/null";
  (void)!std::system(fill.str().c_str());
  std::ostringstream script;
  for (int t = 1; t <= 20; ++t) script << "@" << t << " dump\n";
  writeFile(dir / "s.txt", script.str());
  const fs::path events = dir / "e.jsonl", out = dir / "out";
  status = std::system((game + "--autoplay --until 21 --script '" + (dir / "s.txt").string() + "' --events '" +
                        events.string() + "' 2>'" + out.string() + "'").c_str());
  // A full disk says nothing of what a file holds: nothing is moved aside.
  std::vector<std::string> aside;
  for (const auto& entry : fs::directory_iterator(disk))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) aside.push_back(entry.path().filename());
  (void)!std::system(("umount '" + disk.string() + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(out);
  EXPECT_TRUE(aside.empty()) << aside.front() << ": a good file moved aside for want of space";
  std::vector<double> shown;
  Json unsaved;
  for (const Json& e : parseLines(readFile(events))) {
    if (e["event"] == "prefs") unsaved = e.value("unsaved", Json::array());
    if (e["event"] != "dump") continue;
    for (const Json& o : e["objects"])
      if (o["name"] == "StoreNoticeText" && o["widgets"]["text"]["enabled"] == true) shown.push_back(e["t"]);
  }
  ASSERT_FALSE(unsaved.empty()) << "the disk never refused a write: the test proves nothing";
  ASSERT_FALSE(shown.empty()) << "the player was not told";
  EXPECT_LE(shown.size(), 7u) << "the notice stays a few seconds, not for the rest of the game";
  EXPECT_EQ(shown.back() - shown.front() + 1.0, static_cast<double>(shown.size())) << "told once, in one stretch";
}

// A disk full when the game starts on an existing store is the same as one
// that fills mid-game: the player is told in the game, the values wait, and
// they reach the file once there is room again.
TEST(StoreDamageRun, ADiskFullAtTheStartKeepsEveryCoinOnceThereIsRoom) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  TempDir dir;
  const fs::path disk = dir / "disk", file = disk / "p.db", filler = disk / "filler";
  fs::create_directories(disk);
  if (std::system(("mount -t tmpfs -o size=400k tmpfs '" + disk.string() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  const std::string game = std::string("'") + ZORVIKA_BINARY + "' --headless --content '" + ZORVIKA_SOURCE_DIR +
                           "/content' --store '" + file.string() + "' --scene 1 ";
  int status = std::system((game + "--set zorv_currentLvl=1 --set OverallScore=500 --until 1 --events /dev/null").c_str());
  (void)!std::system(("dd if=/dev/zero of='" + filler.string() + "' bs=4096 2>/dev/null").c_str());
  std::string script;
  for (int t = 1; t <= 40; ++t) script.append("@").append(std::to_string(t)).append(" dump\n");  // gcc 12 -Wrestrict
  writeFile(dir / "s.txt", script);
  // Dumps are larger than a pipe holds: the game waits for this reader at
  // each one, so the room comes back in the middle of the game.
  std::FILE* events = ::popen((game + "--autoplay --until 41 --script '" + (dir / "s.txt").string() + "' 2>'" +
                               (dir / "err").string() + "'").c_str(), "r");
  ASSERT_NE(events, nullptr);
  std::string line;
  std::vector<Json> seen;
  bool toldBeforeRoom = false, freed = false;
  for (int c; (c = std::fgetc(events)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    Json e = Json::parse(line);
    line.clear();
    if (e["event"] == "dump" && !freed) {
      for (const Json& o : e["objects"])
        toldBeforeRoom = toldBeforeRoom || (o["name"] == "StoreNoticeText" && o["widgets"]["text"]["enabled"] == true);
      if (e["t"].get<double>() >= 10.0) {
        fs::remove(filler);
        freed = true;
      }
    }
    if (e["event"] != "dump") seen.push_back(std::move(e));
  }
  status = ::pclose(events);
  std::ostringstream printed, err;
  const int printedCode = engine::printPrefsJson(file, printed, err);
  (void)!std::system(("umount '" + disk.string() + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(dir / "err");
  const std::string said = readFile(dir / "err");
  EXPECT_NE(said.find("writing them when there is space"), std::string::npos) << said;
  EXPECT_EQ(said.find("will not be saved"), std::string::npos) << said;
  EXPECT_TRUE(toldBeforeRoom) << "the player was not told";
  ASSERT_FALSE(seen.empty());
  const Json& prefs = seen.back();
  ASSERT_EQ(prefs["event"], "prefs");
  EXPECT_FALSE(prefs.contains("unsaved")) << prefs.dump();
  EXPECT_GT(prefs["values"].value("OverallScore", 0), 500) << "no coin was earned: the case proves nothing";
  ASSERT_EQ(printedCode, 0) << err.str();
  EXPECT_EQ(Json::parse(printed.str()), prefs["values"]) << "the disk lost what the game held";
}
