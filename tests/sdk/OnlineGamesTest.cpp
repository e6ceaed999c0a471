// The games service's online half against a small server on loopback: the
// account made once and forgotten at sign-out, the token only in the
// Authorization header, replays kept while the server is away and counted
// once however often they are sent, the board kept for offline, the name
// checked and changed, the achievements the server has.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sdk/games/GamesService.h"
#include "tests/sdk/FakeGamesServer.h"

namespace {

namespace fs = std::filesystem;
using fake::FakeGamesServer;

// The service's wall clock stands still at this value, so a board's asOf can be compared exactly.
// Waits and retries run on the fixture's `clock` instead.
constexpr std::int64_t kNow = 1'800'000'000;

// Calling start() again within a test plays the next run of the game: the service is new, while
// the games file and `clock` carry on. What a test sees after that must have come from the file or
// the server.
class OnlineGamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folder.
    dir = fs::temp_directory_path() / ("zorvika-online-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "p.games.db";
  }
  void TearDown() override {
    // The service goes first: it works on the file in this folder, and its recorder writes into
    // this fixture's `events`.
    games::GamesService::stop();
    fs::remove_all(dir);
  }
  void start(const std::string& server) {
    games::GamesService::stop();
    // Counts from calls() therefore cover the current run alone, not the one before it.
    events.clear();
    games::GamesConfig c;
    c.server = server;
    c.file = file;
    c.callSeconds = 0.1;
    c.wallClock = [] { return kNow; };
    // Pairs the game's id with the server's name for it. ZvAch_city_0000003 is left out on purpose
    // to serve as the id the server does not have.
    c.achievementNames = {{"ZvAch_road_0000001", "achievement_road"}};
    c.recorder = [this](const games::GamesEvent& e) { events.push_back(e); };
    games::GamesService::start(std::move(c));
    svc().activate();
  }
  // Needs a running service, so call it after start(). Ask again after a restart instead of
  // keeping the reference.
  games::GamesService& svc() { return *games::GamesService::current(); }
  // Frames of 50 ms on the service's clock until `done`, at most `frames`;
  // the answers come over a real socket, so each frame also gives them a moment.
  bool until(const std::function<bool()>& done, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      svc().advance(clock += 0.05);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // No answer within the 400 frames counts as a failed sign-in.
  bool signIn() {
    std::optional<bool> result;
    svc().signIn([&](bool ok) { result = ok; });
    until([&] { return result.has_value(); });
    return result.value_or(false);
  }
  int calls(const std::string& call) const {
    int n = 0;
    for (const auto& e : events) n += e.call == call ? 1 : 0;
    return n;
  }
  // What the games file holds under `key` for any server.
  std::string filed(const std::string& key) const {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM online WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      }
      // Does nothing on the null statement that a failed prepare leaves, so both paths can share
      // it. It comes before the close because it belongs to the connection.
      sqlite3_finalize(st);
    }
    // Also reached when opening failed, since SQLite usually hands out a handle even then and it
    // must be released.
    sqlite3_close_v2(db);
    return out;
  }
  // A missing argument and one that is not a string both give "".
  std::string arg(const games::GamesEvent& e, const std::string& name) const {
    for (const auto& [key, value] : e.args)
      if (key == name) return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "";
    return {};
  }

  fs::path dir, file;
  // Seconds on the service's clock, moved by until(). start() does not set it back.
  double clock = 0;
  std::vector<games::GamesEvent> events;
};

TEST_F(OnlineGamesTest, AccountIsMadeOnFirstSignInKeptAcrossRunsAndForgottenAtSignOut) {
  FakeGamesServer server;
  start(server.base());
  ASSERT_TRUE(signIn());
  EXPECT_TRUE(svc().isSignedIn());
  EXPECT_EQ(server.count("POST", "/v1/accounts"), 1);
  const std::string token = server.accounts().at("acc1").token;
  EXPECT_EQ(filed("token"), token);
  EXPECT_EQ(filed("id"), "acc1");

  start(server.base());  // the next run signs in as the same player
  ASSERT_TRUE(signIn());
  EXPECT_EQ(server.count("POST", "/v1/accounts"), 1);
  // The stored account still makes a signed request on sign-in; it is not just taken from the file
  // in silence.
  EXPECT_EQ(server.seen().back().auth, "Bearer " + token);

  svc().signOut();
  EXPECT_FALSE(svc().isSignedIn());
  // isSignedIn() turns false at once, but the file may be cleared some frames later, so up to 1 s
  // is allowed. The checks below decide the result, not this wait.
  until([&] { return filed("token").empty(); }, 20);
  EXPECT_EQ(filed("token"), "");
  EXPECT_EQ(filed("id"), "");
  ASSERT_TRUE(signIn());  // a new account, as on first use
  EXPECT_EQ(server.count("POST", "/v1/accounts"), 2);
}

TEST_F(OnlineGamesTest, TokenTravelsOnlyInTheAuthorizationHeader) {
  FakeGamesServer server;
  start(server.base());
  ASSERT_TRUE(signIn());
  svc().showLeaderboard("board");
  svc().rename("Ada");
  svc().uploadReplay("replay-bytes");
  // Both answers must be in before the requests are looked at, or the loop below could miss a call
  // still on its way.
  ASSERT_TRUE(until([&] { return calls("gameResult") == 1 && calls("setNameResult") == 1; }));
  const std::string token = server.accounts().at("acc1").token;
  int signedCalls = 0;
  for (const auto& s : server.seen()) {
    EXPECT_EQ(s.target.find(token), std::string::npos) << s.target;
    if (s.target != "/v1/accounts") {
      EXPECT_EQ(s.body.find(token), std::string::npos) << s.target;
    }
    signedCalls += s.auth == "Bearer " + token ? 1 : 0;
  }
  // With n requests seen, n - 1 must be signed. A call without the header or a second account
  // would both break the equality.
  EXPECT_EQ(signedCalls, static_cast<int>(server.seen().size()) - 1);  // all but the account's making
  // Events leave the service through the recorder, so their text must not carry the token either.
  for (const auto& e : events)
    for (const auto& [key, value] : e.args)
      if (std::holds_alternative<std::string>(value)) {
        EXPECT_EQ(std::get<std::string>(value).find(token), std::string::npos);
      }
}

TEST_F(OnlineGamesTest, SignInWithoutAServerFailsAndWithAnAccountPlaysOnOffline) {
  int port = 0;
  {
    // Lets the system pick a free port, then gives it up at the end of the block so that
    // connecting to it fails.
    FakeGamesServer gone;  // a port nothing listens on once it closes
    port = gone.port();
  }
  start("http://127.0.0.1:" + std::to_string(port));
  EXPECT_FALSE(signIn());  // no account yet, none can be made
  {
    // Takes the same port again, so the account is made at the very address that is unreachable in
    // the last step.
    FakeGamesServer server(port);
    // Stops here if the port could not be had again; the rest would test a different address.
    ASSERT_EQ(server.port(), port);
    start(server.base());
    ASSERT_TRUE(signIn());
  }
  start("http://127.0.0.1:" + std::to_string(port));
  EXPECT_TRUE(signIn());  // the account is the file's: the player goes on offline
}

TEST_F(OnlineGamesTest, ReplaysWaitWhileTheServerIsAwayAndAreCountedOnceOnReconnect) {
  FakeGamesServer server;
  start(server.base());
  ASSERT_TRUE(signIn());
  server.failWith = 503;
  svc().uploadReplay("game one");
  svc().uploadReplay("game two");
  // At least three posts show that a failed try is repeated within the run, not just left for the
  // next start.
  until([&] { return server.count("POST", "/v1/games") >= 3; });  // tried, waited, tried again
  EXPECT_EQ(server.jobs(), 0);

  start(server.base());  // the game closed meanwhile: the file kept them
  // Set before the sign-in, so the second run finds a working server.
  server.failWith = 0;
  ASSERT_TRUE(signIn());
  // 1200 frames are 60 s of service time, enough room for the growing waits between tries. start()
  // emptied `events`, so both results belong to this run.
  ASSERT_TRUE(until([&] { return calls("gameResult") == 2; }, 1200));
  EXPECT_EQ(server.jobs(), 2);
  // One game is worth 40 on this server, so 80 means that each of the two was counted once.
  EXPECT_EQ(server.accounts().at("acc1").total, 80);
  // Every try of one game carried the same key.
  std::map<std::string, std::string> keyOfBody;
  for (const auto& s : server.seen())
    if (s.method == "POST" && s.target == "/v1/games") {
      // emplace leaves an existing entry alone, so it->second stays the key of the first try and
      // later tries are compared with it. The requests of both runs are in the list, so the key
      // has to survive the restart too.
      auto [it, fresh] = keyOfBody.emplace(s.body, s.idempotencyKey);
      EXPECT_EQ(it->second, s.idempotencyKey) << s.body;
    }
  EXPECT_EQ(keyOfBody.size(), 2u);
}

TEST_F(OnlineGamesTest, LostAnswerIsSentAgainUnderItsKeyAndCountsOnce) {
  FakeGamesServer server;
  start(server.base());
  ASSERT_TRUE(signIn());
  // The server counts the game but its answer does not arrive, so the client cannot tell this from
  // a game that was never received and has to send it again.
  server.loseNextGameAnswer = 1;
  svc().uploadReplay("one game");
  ASSERT_TRUE(until([&] { return calls("gameResult") == 1; }, 1200));
  // Two posts but one job, and a total of 40 instead of 80: the server knows the second post by
  // its key.
  EXPECT_EQ(server.count("POST", "/v1/games"), 2);
  EXPECT_EQ(server.jobs(), 1);
  EXPECT_EQ(server.accounts().at("acc1").total, 40);
}

TEST_F(OnlineGamesTest, RetriesWaitLongerEachTimeAndAsLongAsTheServerAsks) {
  struct Case {
    int status, retryAfter;
    std::vector<double> waits;  // seconds between tries, at least
  };
  // A 503 with no time given must double the wait from 1 s; a 429 that asks for 5 s must get 5 s
  // both times.
  const Case cases[] = {{503, 0, {1, 2, 4}}, {429, 5, {5, 5}}};
  for (const Case& c : cases) {
    FakeGamesServer server;
    start(server.base());
    ASSERT_TRUE(signIn());
    server.failWith = c.status;
    server.retryAfter = c.retryAfter;
    std::vector<double> tries;
    svc().uploadReplay("a game");
    until([&] {
      // Notes the service time of the frame in which a new post showed up, so times are exact to
      // about one frame of 0.05 s. At most one try is noted per frame.
      if (static_cast<int>(tries.size()) < server.count("POST", "/v1/games")) tries.push_back(clock);
      // Three waits lie between four tries, hence one more try than waits.
      return tries.size() > c.waits.size();
    }, 1000);
    ASSERT_EQ(tries.size(), c.waits.size() + 1) << c.status;
    // The 0.01 takes up rounding from adding 0.05 many times.
    for (std::size_t i = 0; i < c.waits.size(); ++i)
      EXPECT_GE(tries[i + 1] - tries[i], c.waits[i] - 0.01) << c.status << " try " << i + 1;
    // Keeps the waits from growing without bound: all tries must fit in 2 * (4 + 1) * 3 = 30 s for
    // the first case and 2 * (5 + 1) * 2 = 24 s for the second.
    EXPECT_LT(tries.back() - tries.front(), 2 * (c.waits.back() + 1) * static_cast<double>(c.waits.size()));
  }
}

TEST_F(OnlineGamesTest, RefusedReplayIsDroppedWithTheServersReason) {
  FakeGamesServer server;
  start(server.base());
  ASSERT_TRUE(signIn());
  server.refuseNextGame = 1;
  svc().uploadReplay("a forged game");
  ASSERT_TRUE(until([&] { return calls("gameResult") == 1; }, 1200));
  const auto result = *std::find_if(events.begin(), events.end(), [](const auto& e) { return e.call == "gameResult"; });
  EXPECT_EQ(arg(result, "state"), "refused");
  EXPECT_EQ(arg(result, "reason"), "claim not reached");
  EXPECT_EQ(server.accounts().at("acc1").total, 0);
  start(server.base());  // nothing left to send
  ASSERT_TRUE(signIn());
  // Runs 2 s of frames so that a replay still in the file would have time to be sent; the count
  // staying at 1 shows that the refusal removed it for good.
  until([&] { return false; }, 40);
  EXPECT_EQ(server.count("POST", "/v1/games"), 1);
}

TEST_F(OnlineGamesTest, BoardShowsTopRankAndNeighboursAndOfflineTheLastOneWithItsTime) {
  FakeGamesServer server;
  // Rivals have 1000 to 14000 points and one game brings the player 40, so the player comes last
  // at rank 15, outside the top ten.
  for (int i = 1; i <= 14; ++i) server.addPlayer("p" + std::to_string(i), "Rival " + std::to_string(i), 1000 * i);
  start(server.base());
  ASSERT_TRUE(signIn());
  svc().uploadReplay("a game");
  ASSERT_TRUE(until([&] { return calls("gameResult") == 1; }, 1200));
  svc().showLeaderboard("board");
  // asOf reaching kNow tells that the server's answer has arrived and is on the screen.
  ASSERT_TRUE(until([&] { return svc().leaderboardScreen()->online->asOf == kNow; }));
  games::BoardView board = *svc().leaderboardScreen()->online;
  ASSERT_EQ(board.top.size(), 10u);
  EXPECT_EQ(board.top.front().name, "Rival 14");
  EXPECT_EQ(board.top.front().rank, 1);
  EXPECT_EQ(board.rank, 15);
  EXPECT_EQ(board.total, 40);
  ASSERT_EQ(board.around.size(), 2u);  // two above, none below
  EXPECT_EQ(board.around.back().name, "Rival 1");
  EXPECT_FALSE(board.offline);
  EXPECT_FALSE(board.name.empty());

  // Set before the restart, so the new run gets no board from the server and can only show what
  // the file kept. Signing in still works on the stored account.
  server.failWith = 503;
  start(server.base());
  ASSERT_TRUE(signIn());
  svc().showLeaderboard("board");
  ASSERT_TRUE(until([&] { return server.count("GET", "/v1/board") == 2; }));
  // The count above rises when the server gets the request; these frames let the failed answer
  // come back before the screen is read.
  until([&] { return false; }, 5);
  board = *svc().leaderboardScreen()->online;
  EXPECT_TRUE(board.offline);
  EXPECT_EQ(board.asOf, kNow);
  EXPECT_EQ(board.top.size(), 10u);
  EXPECT_EQ(board.rank, 15);
}

TEST_F(OnlineGamesTest, NameIsCheckedHereAndThereAndChangedOnTheBoard) {
  FakeGamesServer server;
  start(server.base());
  ASSERT_TRUE(signIn());
  // The loop below reads the name and its status from this screen, so it must be open first.
  svc().showLeaderboard("board");
  struct Case {
    std::string typed;
    bool sent;
    std::string name, status;
  };
  // The order matters: a refused name must leave the one before it on the board, so the four
  // refusals expect "Ada Lovelace" from the first row. "Zo\xc3\xab!" fails for its '!' alone, as
  // the last row shows.
  const Case cases[] = {
      {"  Ada Lovelace ", true, "Ada Lovelace", ""},
      {"", false, "Ada Lovelace", "a name is 1 to 20 characters long"},
      {"<b>x</b>", false, "Ada Lovelace", "a name takes letters, digits, spaces, '_', '-' and '.' only"},
      {"012345678901234567890", false, "Ada Lovelace", "a name is 1 to 20 characters long"},
      {"Zo\xc3\xab!", false, "Ada Lovelace", "a name takes letters, digits, spaces, '_', '-' and '.' only"},
      {"Zo\xc3\xab", true, "Zo\xc3\xab", ""},
  };
  for (const Case& c : cases) {
    // Server and run are shared by all the cases, so each one compares counts from before and
    // after.
    const int puts = server.count("PUT", "/v1/me/name");
    const int results = calls("setNameResult");
    svc().rename(c.typed);
    // A name refused on the spot reports a setNameResult as well, so this wait works whether or
    // not anything was sent.
    ASSERT_TRUE(until([&] { return calls("setNameResult") > results; })) << c.typed;
    EXPECT_EQ(server.count("PUT", "/v1/me/name") - puts, c.sent ? 1 : 0) << c.typed;
    ASSERT_TRUE(until([&] { return svc().leaderboardScreen()->online->name == c.name; })) << c.typed;
    EXPECT_EQ(svc().leaderboardScreen()->online->nameStatus, c.status) << c.typed;
  }
  EXPECT_EQ(server.accounts().at("acc1").name, "Zo\xc3\xab");
}

// The server names them by their settings key; the game reports the ids.
TEST_F(OnlineGamesTest, AchievementsAreTheServersUnderItsNames) {
  FakeGamesServer server;
  start(server.base());
  ASSERT_TRUE(signIn());
  server.grant("acc1", "achievement_road");
  // Signing in again asks the server; the client sends in order, so every
  // earlier call has its answer once this one's is in.
  ASSERT_TRUE(signIn());
  const int asked = server.count("GET", "/v1/me");
  // The next frame finds the clock 20 s further on, so the reports have to ask the server anew
  // instead of using the last answer.
  clock += 20;  // past the last answer's freshness
  std::vector<std::pair<std::string, bool>> results;
  for (const char* id : {"ZvAch_road_0000001", "ZvAch_city_0000003"})
    svc().reportProgress(id, 100.0, [&results, id](bool ok) { results.emplace_back(id, ok); });
  // Reporting 100 earns nothing by itself: the road is granted on the server and gives true, while
  // the city has no name there and gives false.
  ASSERT_TRUE(until([&] { return results.size() == 2; }));
  EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{{"ZvAch_road_0000001", true}, {"ZvAch_city_0000003", false}}));
  EXPECT_EQ(svc().progress("ZvAch_road_0000001"), 100.0);
  EXPECT_EQ(server.count("GET", "/v1/me"), asked + 1);  // one for both reports
}

}  // namespace
