// GamesService: the in-process games service: sign-in, score posts,
// achievement progress, the leaderboard screen and sign-out. Completion
// callbacks run on the service's worker thread after a short latency; every
// call and result is recorded. One runs per process; scores and achievements
// live in its ScoreBook file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/games/BoardView.h"
#include "sdk/games/GamesEvent.h"
#include "sdk/games/HttpClient.h"
#include "sdk/runtime/Dispatcher.h"
#include "sdk/runtime/Relay.h"

namespace games {

class OnlineGames;
class ScoreBook;

struct GamesConfig {
  sdk::Dispatcher::Mode delivery = sdk::Dispatcher::Mode::Inline;
  bool signInSucceeds = true;
  double callSeconds = 0.5;        // from a call to its callback
  std::filesystem::path file;      // the ScoreBook; empty: memory only
  std::function<void(const GamesEvent&)> recorder;   // called on the app thread
  std::function<void(const std::string&)> problem;   // a file it cannot use
  std::function<void()> committed;                   // after each write the file committed
  std::function<void(const std::string&)> debug;     // the service's own debug lines, when switched on
  // An online server ("http://127.0.0.1:8080"): sign-in, the board and the
  // achievements are its; empty: the service runs in-process alone.
  std::string server;
  // Makes the client that reaches `server` (tests give their own); empty: the build's.
  std::function<std::unique_ptr<HttpClient>(const std::string&)> http;
  std::function<std::int64_t()> wallClock;  // seconds since 1970; empty: the system's
  // The server's name of each achievement, by the id the game reports it
  // under ("ZvAch_road_0000001" -> "achievement_road"); an id not here is its own name.
  std::map<std::string, std::string> achievementNames;
};

// The open leaderboard screen, for the app to draw.
struct LeaderboardScreen {
  struct Entry {
    std::string name;
    std::int64_t score = 0;
    bool player = false;
  };
  std::string leaderboard;
  std::optional<std::int64_t> best;  // the player's, if ever posted
  std::vector<Entry> entries;        // ranked, highest first
  std::optional<BoardView> online;   // with a server: its board instead of the entries
};

class GamesService {
 public:
  using Done = std::function<void(bool)>;

  static void start(GamesConfig config);
  static void stop();
  // Delivers nothing more (before what the callbacks reach goes away).
  void halt();
  static std::shared_ptr<GamesService> current();

  explicit GamesService(GamesConfig config);
  ~GamesService();
  GamesService(const GamesService&) = delete;
  GamesService& operator=(const GamesService&) = delete;

  void setDebugLog(bool on);
  // Makes this the active service; sign-in fails until it is.
  void activate();
  void signIn(Done done);
  bool isSignedIn() const;
  void postScore(std::int64_t score, const std::string& leaderboard, Done done);
  void reportProgress(const std::string& achievement, double percent, Done done);
  void showLeaderboard(const std::string& leaderboard);
  void signOut();
  // The replay of a finished game, for the server to count; kept until it
  // has. Nothing without a server (the stand-in counts what is posted).
  void uploadReplay(std::string replay);
  // A new display name, from the leaderboard screen; with a server only.
  void rename(const std::string& name);
  bool online() const { return online_ != nullptr; }

  // App thread, every frame: delivers due callbacks and records.
  void advance(double now);
  std::optional<LeaderboardScreen> leaderboardScreen() const;
  bool closeLeaderboard();
  std::optional<std::int64_t> best(const std::string& leaderboard) const;
  double progress(const std::string& achievement) const;

 private:
  void record(std::string call, std::vector<std::pair<std::string, GamesEvent::Value>> args = {});
  void complete(const char* resultCall, bool ok, Done done);
  void debug(const std::string& line) const;

  GamesConfig config_;
  sdk::Relay<GamesEvent> relay_;
  std::unique_ptr<sdk::Dispatcher> dispatcher_;
  mutable std::mutex mutex_;
  std::unique_ptr<ScoreBook> book_;
  bool debugLog_ = false;
  bool active_ = false;
  bool signedIn_ = false;
  std::optional<std::string> shownBoard_;
  std::unique_ptr<OnlineGames> online_;  // last: goes first, before the book it writes
};

}  // namespace games
