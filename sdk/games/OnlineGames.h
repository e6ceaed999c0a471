// OnlineGames: the games service's online half, for a configured server:
// sign-in (an account made on first use, kept in the games file, forgotten
// at sign-out), the board, the display name, the achievements as the server
// has them, and the replay uploads (ReplayUploads). Every step runs as a job
// of the service's dispatcher; the app thread only reads snapshots.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/games/BoardView.h"
#include "sdk/games/GamesEvent.h"
#include "sdk/games/ServerApi.h"

namespace games {

class ReplayUploads;
class ScoreBook;

class OnlineGames {
 public:
  using Done = std::function<void(bool)>;
  struct Hooks {
    std::mutex* bookMutex = nullptr;  // held around every use of the book
    ScoreBook* book = nullptr;
    // A call or result for the event stream; any thread.
    std::function<void(std::string, std::vector<std::pair<std::string, GamesEvent::Value>>)> record;
    // Records `call {ok}` and runs `done`.
    std::function<void(const char*, bool, Done)> complete;
    std::function<void(const std::string&)> debug;
    std::function<std::int64_t()> wallClock;  // seconds since 1970, for the board's time
    std::map<std::string, std::string> achievementNames;  // the game's id -> the server's name
  };

  OnlineGames(std::string server, std::unique_ptr<HttpClient> http, sdk::Dispatcher& dispatcher, Hooks hooks);
  ~OnlineGames();

  // App thread; each returns at once.
  void signIn(Done done);
  void signOut();
  bool signedIn() const { return signedIn_; }
  // Done(true) when the server lists `id` (by its name there) among the
  // player's achievements (its last list when it does not answer).
  void achievement(const std::string& id, Done done);
  bool has(const std::string& id) const;
  void refreshBoard();
  void rename(const std::string& raw);
  void upload(std::string replay);
  BoardView board() const;
  std::vector<std::string> achievements() const;
  // Ends the traffic before the dispatcher goes.
  void stop();

 private:
  void onThread(std::function<void()> step);
  void checkAccount(Done done);
  void createAccount(Done done);
  void signedInNow(Done done);
  void forgetAccount();
  void fetchMe();
  void takeMe(const std::string& json);
  void answerAchievements();
  void boardAnswered(const HttpReply& reply);
  void renamed(const HttpReply& reply, const std::string& name);
  void setNameStatus(std::string status);
  void store(const char* key, const std::string& value);

  const std::string server_;
  sdk::Dispatcher& dispatcher_;
  Hooks hooks_;
  ServerApi api_;
  std::unique_ptr<ReplayUploads> uploads_;
  std::atomic<bool> signedIn_{false};
  // Dispatcher jobs only.
  std::string id_;
  int meInFlight_ = 0;  // /v1/me calls under way (sign-in's and the refreshes)
  double meAt_ = -1e9;  // dispatcher clock of the last answer
  std::vector<std::pair<std::string, Done>> achievementWaiters_;
  // Read by the app thread.
  mutable std::mutex viewMutex_;
  BoardView view_;
  std::vector<std::string> achievements_;
};

}  // namespace games
