// The games-service stand-in: sign-in after activation, posts and reports
// only while signed in, results recorded in call order, and a score book
// that keeps the best across runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/games/GamesFile.h"
#include "sdk/games/GamesService.h"
#include "sdk/games/ScoreBook.h"

namespace {

namespace fs = std::filesystem;

// Exercises the games service and the score book under it, with time moved by hand. The fixture
// starts the service with a recorder that notes the name of each call, and the tests sign in, post
// scores and report progress, moving the clock on to let results arrive. Sign-in needs activate()
// first and takes 0.5 s. The ScoreBook tests open database files directly and check what is still
// there after closing and reopening.
class GamesSdk : public ::testing::Test {
 protected:
  void start(bool signInOk = true, fs::path file = {}) {
    games::GamesConfig c;
    c.signInSucceeds = signInOk;
    c.file = std::move(file);
    c.recorder = [this](const games::GamesEvent& e) { calls.push_back(e.call); };
    games::GamesService::start(std::move(c));
  }
  void TearDown() override { games::GamesService::stop(); }
  games::GamesService& svc() { return *games::GamesService::current(); }
  // Also remembers the time, so that after() can count from it.
  void at(double t) { svc().advance(clock = t); }
  void after(double seconds) { at(clock + seconds); }
  // Signs in and lets the result arrive.
  void signedIn() {
    // The order matters: a sign-in without activate() fails. One second is more than the 0.5 s the
    // result takes.
    svc().activate();
    svc().signIn({});
    after(1);
  }

  // The last time given to the service. start() leaves it alone, so a test that starts a second
  // service and times it sets it back to 0.
  double clock = 0;

  std::vector<std::string> calls;
};

TEST_F(GamesSdk, SignInResultArrivesAfterTheLatency) {
  start();
  std::vector<bool> results;
  svc().activate();
  svc().signIn([&](bool ok) { results.push_back(ok); });
  at(0.4);
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(svc().isSignedIn());
  at(0.5);
  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_TRUE(svc().isSignedIn());
  svc().signOut();
  EXPECT_FALSE(svc().isSignedIn());
  EXPECT_EQ(calls, (std::vector<std::string>{"activate", "signIn", "signInResult", "signOut"}));
}

TEST_F(GamesSdk, SignInFailsWhenSwitchedToFailOrNotActivated) {
  for (bool activate : {false, true}) {
    // First pass: sign-in would succeed, but activate() is left out. Second pass: activated, but
    // switched to fail. Each pass has just one cause of failure.
    start(activate ? false : true);
    clock = 0;
    // Starts as true, so a callback that never runs fails the test as well.
    bool result = true;
    if (activate) svc().activate();
    svc().signIn([&](bool ok) { result = ok; });
    at(1);
    EXPECT_FALSE(result);
    EXPECT_FALSE(svc().isSignedIn());
  }
}

TEST_F(GamesSdk, PostsAndReportsNeedASignedInPlayer) {
  start();
  std::vector<bool> results;
  auto note = [&](bool ok) { results.push_back(ok); };
  // Calls made while signed out are still answered, with false, and leave no score behind.
  svc().postScore(50, "board", note);
  svc().reportProgress("ach", 100.0, note);
  at(1);
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  EXPECT_FALSE(svc().best("board"));
  signedIn();
  // A first score counts even below zero: the best starts out as none, not as 0.
  svc().postScore(-7, "board", note);
  svc().postScore(-9, "board", note);  // lower: kept out
  svc().reportProgress("ach", 100.0, note);
  after(1);
  // The post of -9 is answered with true although -7 stays the best: the result says the post was
  // accepted, not that it was a record.
  EXPECT_EQ(results, (std::vector<bool>{false, false, true, true, true}));
  EXPECT_EQ(svc().best("board"), -7);
  EXPECT_DOUBLE_EQ(svc().progress("ach"), 100.0);
}

TEST_F(GamesSdk, LeaderboardScreenRanksThePlayersBestAmongLocalEntries) {
  start();
  signedIn();
  svc().showLeaderboard("board");
  auto screen = svc().leaderboardScreen();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->best);
  for (const auto& e : screen->entries) EXPECT_FALSE(e.player);
  svc().postScore(7000, "board", {});
  // The board is still open; the screen is fetched again to see the new score, which is there
  // without the clock moving.
  screen = svc().leaderboardScreen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->best, 7000);
  // Makes sure the order check below has pairs to compare. Equal neighbours are allowed.
  ASSERT_GE(screen->entries.size(), 3u);
  for (std::size_t i = 1; i < screen->entries.size(); ++i)
    EXPECT_GE(screen->entries[i - 1].score, screen->entries[i].score);
  EXPECT_TRUE(std::any_of(screen->entries.begin(), screen->entries.end(),
                          [](const auto& e) { return e.player && e.score == 7000; }));
  EXPECT_TRUE(svc().closeLeaderboard());
  EXPECT_FALSE(svc().leaderboardScreen());
  EXPECT_FALSE(svc().closeLeaderboard());
}

TEST_F(GamesSdk, ScoreBookKeepsBestsAndProgressAcrossRuns) {
  // The process id in the name keeps test processes running at the same time off each other's
  // file.
  const fs::path file = fs::temp_directory_path() / ("zorvika-games-" + std::to_string(::getpid()) + ".db");
  fs::remove(file);
  start(true, file);
  signedIn();
  svc().postScore(4321, "board", {});
  svc().reportProgress("ach", 100.0, {});
  // Ends the first run before the second opens the file, so the values below can only come from
  // disk.
  games::GamesService::stop();
  start(true, file);
  EXPECT_EQ(svc().best("board"), 4321);
  EXPECT_DOUBLE_EQ(svc().progress("ach"), 100.0);
  EXPECT_FALSE(svc().isSignedIn());  // sign-in is per run
  games::GamesService::stop();
  // SQLite may leave a log and a shared-memory file beside the database; removing one that is not
  // there does no harm.
  for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
}

TEST(ScoreBook, TheFileKeepsTheHigherBestWhoeverWritesLast) {
  const fs::path file = fs::temp_directory_path() / ("zorvika-games-two-" + std::to_string(::getpid()) + ".db");
  fs::remove(file);
  {
    auto high = games::ScoreBook::open(file, {});
    // Opened while the file holds no scores, so low knows nothing of 4702 from opening it. Its
    // later 69 must still lose to what the file holds by then.
    auto low = games::ScoreBook::open(file, {});  // another process, opened before the high score
    high->postScore("board", 4702);
    high->reportProgress("ach", 80.0);
    low->postScore("board", 69);
    low->reportProgress("ach", 10.0);
  }
  auto after = games::ScoreBook::open(file, {});
  EXPECT_EQ(after->best("board"), 4702);
  EXPECT_DOUBLE_EQ(after->progress("ach"), 80.0);
  // Closes the database before its files are removed.
  after.reset();
  for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
}

TEST_F(GamesSdk, UnusableFileIsReportedAndTheServiceRunsInMemory) {
  const fs::path file = fs::temp_directory_path() / ("zorvika-games-bad-" + std::to_string(::getpid()) + ".db");
  { std::ofstream(file) << "this is not a database, not even close to one, just some text"; }
  std::vector<std::string> problems;
  games::GamesConfig c;
  c.file = file;
  c.problem = [&](const std::string& p) { problems.push_back(p); };
  games::GamesService::start(std::move(c));
  // The problem is reported during start(), once, and the message names the file.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find(file.string()), std::string::npos);
  signedIn();
  svc().postScore(5, "board", {});
  EXPECT_EQ(svc().best("board"), 5);
  games::GamesService::stop();
  // The unusable file went aside under a name of its own: remove that too.
  const std::string stem = file.filename().string();
  // rfind from position 0 matches only at the start of a name, so this takes whatever begins with
  // the test's own file name.
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().rfind(stem, 0) == 0) fs::remove(entry.path());
}

}  // namespace

// The games file keeps the online account's token: none but its owner reads
// it, made new or found readable by others.
TEST(ScoreBook, TheFileAndItsLogAreTheOwnersOnly) {
  const fs::path file = fs::temp_directory_path() / ("zorvika-games-mode-" + std::to_string(::getpid()) + ".db");
  auto modeOf = [](const fs::path& p) { return static_cast<unsigned>(fs::status(p).permissions()) & 0777u; };
  // With no umask the modes seen are the ones the score book sets itself, not ones the user's
  // settings narrowed. It applies to the whole process, so the old value is put back at the end.
  const mode_t old = ::umask(0);
  for (bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "found readable by others" : "made new");
    // The file left by the first pass is opened up to 0644, and opening the book has to bring it
    // back to 0600.
    if (existing) fs::permissions(file, fs::perms(0644));
    auto book = games::ScoreBook::open(file, {});
    book->postScore("board", 12);
    // Checked while the book is open, when the side files may exist.
    for (const char* side : {"", "-wal", "-shm"}) {
      if (fs::exists(file.string() + side)) {
        EXPECT_EQ(modeOf(file.string() + side), 0600u) << side;
      }
    }
  }
  ::umask(old);
  for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
}

// The last 20 replays stay, and each map's best however old; a game's record
// that grows replaces its own row.
TEST(ScoreBook, KeepsTheLastReplaysAndEachMapsBest) {
  const fs::path file = fs::temp_directory_path() / ("zorvika-games-replays-" + std::to_string(::getpid()) + ".db");
  fs::remove(file);
  std::int64_t bestOf2 = 0;
  {
    auto book = games::ScoreBook::open(file, {});
    // Returns the id of the stored row. A replaces of 0 adds a row; another id overwrites that
    // one.
    auto keep = [&](int map, int coins, std::int64_t replaces = 0) {
      return book->keepReplay({0, map, "", coins, 30, "lost", "bytes of " + std::to_string(coins)}, replaces);
    };
    bestOf2 = keep(2, 900);
    const std::int64_t growing = keep(1, 5);
    EXPECT_EQ(keep(1, 50, growing), growing);
    // Coins 100 to 124, newest last. The last twenty are 105 to 124, so the row with 50 coins
    // drops out, while map 2's 900 stays as that map's best although it is the oldest.
    for (int i = 0; i < 25; ++i) keep(1, 100 + i);
  }
  // Opened anew, so the selection is checked as the file holds it. The list runs from newest to
  // oldest.
  auto book = games::ScoreBook::open(file, {});
  const auto kept = book->replays();
  ASSERT_EQ(kept.size(), 21u);  // 20 recent (map 1's best among them) and map 2's best
  EXPECT_EQ(kept.front().coins, 124);
  EXPECT_EQ(kept[19].coins, 105);
  EXPECT_EQ(kept.back().id, bestOf2);
  EXPECT_EQ(book->replay(kept.back().id)->bytes, "bytes of 900");
  EXPECT_FALSE(book->replay(kept.back().id + 1000));
  book.reset();
  // The file with its third table is still the games service's own.
  std::string why;
  EXPECT_EQ(games::GamesFile::judge(file, why), games::GamesFile::Verdict::Ours) << why;
  for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
}
