// GamesService: state under one lock; results are dispatcher jobs that
// record, then call back with no lock held.
#include "sdk/games/GamesService.h"

#include <algorithm>
#include <chrono>

#include "sdk/games/OnlineGames.h"
#include "sdk/games/ScoreBook.h"

namespace games {

namespace {

// Guards only the `running` pointer; each service's own state is under its mutex_.
std::mutex currentMutex;
std::shared_ptr<GamesService> running;

// Other players on this device's board, so the screen has a field to rank in.
const LeaderboardScreen::Entry kLocalEntries[] = {
    {"Mira", 25000, false}, {"Tomas", 12000, false}, {"Ines", 6000, false}, {"Karl", 2500, false}, {"Ola", 800, false}};

}  // namespace

// The old service is halted before the new one is built, and current() gives null in between.
void GamesService::start(GamesConfig config) {
  stop();
  auto service = std::make_shared<GamesService>(std::move(config));
  std::lock_guard lock(currentMutex);
  running = std::move(service);
}

void GamesService::stop() {
  // Taken out under the lock but halted after it is released, so a callback calling current()
  // meanwhile does not block on currentMutex.
  std::shared_ptr<GamesService> old;
  {
    std::lock_guard lock(currentMutex);
    old = std::move(running);
  }
  if (old) old->halt();
}

// The caller shares ownership, so a service can outlive stop(); it is then halted, with no
// dispatcher, which is why the calls below test dispatcher_ first.
std::shared_ptr<GamesService> GamesService::current() {
  std::lock_guard lock(currentMutex);
  return running;
}

GamesService::GamesService(GamesConfig config)
    : config_(std::move(config)),
      relay_(config_.recorder),
      dispatcher_(std::make_unique<sdk::Dispatcher>(config_.delivery)),
      book_(ScoreBook::open(config_.file, config_.problem, config_.committed)) {
  // Without a server online_ stays null, and sign-in, scores and progress are answered from local
  // state and the book.
  if (config_.server.empty()) return;
  OnlineGames::Hooks hooks;
  // The online part gets this service's own mutex, so both sides reach the book under one lock.
  hooks.bookMutex = &mutex_;
  hooks.book = book_.get();
  hooks.record = [this](std::string call, std::vector<std::pair<std::string, GamesEvent::Value>> args) {
    record(std::move(call), std::move(args));
  };
  hooks.complete = [this](const char* call, bool ok, Done done) { complete(call, ok, std::move(done)); };
  hooks.debug = [this](const std::string& line) { debug(line); };
  hooks.achievementNames = config_.achievementNames;
  hooks.wallClock = config_.wallClock ? config_.wallClock : [] {
    return static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  };
  // A factory in the config takes the place of the platform's HttpClient.
  auto http = config_.http ? config_.http(config_.server) : HttpClient::make(config_.server);
  online_ = std::make_unique<OnlineGames>(config_.server, std::move(http), *dispatcher_, std::move(hooks));
}

// Runs halt() again after a stop(), so halt() has to bear being repeated.
GamesService::~GamesService() { halt(); }

void GamesService::halt() {
  // The network first: an answer arriving later would reach a dispatcher that is gone.
  if (online_) online_->stop();
  dispatcher_.reset();
}

// The flag changes before the call is recorded, so switching on logs itself and switching off does
// not. The lock must be gone by then, since record() takes mutex_ through debug().
void GamesService::setDebugLog(bool on) {
  {
    std::lock_guard lock(mutex_);
    debugLog_ = on;
  }
  record("setDebugLog", {{"on", on}});
}

void GamesService::activate() {
  {
    std::lock_guard lock(mutex_);
    active_ = true;
  }
  record("activate");
}

// Success is settled at the time of the call: an activate() that comes later does not rescue it. A
// refused sign-in goes through the dispatcher even with a server, and after halt() no callback
// comes.
void GamesService::signIn(Done done) {
  record("signIn");
  bool ok = false;
  {
    std::lock_guard lock(mutex_);
    ok = active_ && config_.signInSucceeds;
  }
  if (!dispatcher_) return;
  if (online_ && ok) return online_->signIn(std::move(done));
  // signedIn_ turns true only when this job runs, so a score posted straight after signIn() is
  // still refused.
  dispatcher_->schedule(config_.callSeconds, [this, ok, done = std::move(done)] {
    {
      std::lock_guard lock(mutex_);
      if (ok) signedIn_ = true;
    }
    complete("signInResult", ok, done);
  });
}

// With a server signedIn_ is never set; the online part holds the answer.
bool GamesService::isSignedIn() const {
  if (online_) return online_->signedIn();
  std::lock_guard lock(mutex_);
  return signedIn_;
}

// `ok` is fixed here and only reported after callSeconds, so signing out in between does not
// change the result. When not signed in, nothing is stored and `done` gets false.
void GamesService::postScore(std::int64_t score, const std::string& leaderboard, Done done) {
  record("postScore", {{"score", score}, {"leaderboard", leaderboard}});
  // With a server the post sends nothing: it counts only the replays it re-ran.
  bool ok = false;
  {
    std::lock_guard lock(mutex_);
    ok = online_ ? online_->signedIn() : signedIn_;
    if (ok) book_->postScore(leaderboard, score);  // at once: a kill after the call keeps it
  }
  if (dispatcher_)
    dispatcher_->schedule(config_.callSeconds, [this, ok, done = std::move(done)] { complete("postScoreResult", ok, done); });
}

void GamesService::reportProgress(const std::string& achievement, double percent, Done done) {
  // The percentage is recorded, but with a server only the achievement's id is passed on and the
  // book is not touched here.
  record("reportProgress", {{"achievement", achievement}, {"progress", percent}});
  // With a server the answer is whether the server has it: it grants them from verified wins.
  if (online_) return online_->achievement(achievement, std::move(done));
  bool ok = false;
  {
    std::lock_guard lock(mutex_);
    ok = signedIn_;
    if (ok) book_->reportProgress(achievement, percent);
  }
  if (dispatcher_)
    dispatcher_->schedule(config_.callSeconds,
                          [this, ok, done = std::move(done)] { complete("reportProgressResult", ok, done); });
}

// The board counts as open at once, signed in or not; with a server the screen shows what board()
// holds while the refresh is under way.
void GamesService::showLeaderboard(const std::string& leaderboard) {
  {
    std::lock_guard lock(mutex_);
    shownBoard_ = leaderboard;
  }
  record("showLeaderboard", {{"leaderboard", leaderboard}});
  if (online_) online_->refreshBoard();
}

void GamesService::signOut() {
  {
    std::lock_guard lock(mutex_);
    signedIn_ = false;
  }
  record("signOut");
  if (online_) online_->signOut();
}

// Without a server the replay is dropped and nothing is recorded.
void GamesService::uploadReplay(std::string replay) {
  if (online_) online_->upload(std::move(replay));
}

void GamesService::rename(const std::string& name) {
  if (online_) online_->rename(name);
}

void GamesService::advance(double now) {
  // Jobs come before the relay, so events recorded by jobs run in this step go out in the same
  // call.
  if (dispatcher_) dispatcher_->advance(now);
  relay_.deliver();
}

std::optional<LeaderboardScreen> GamesService::leaderboardScreen() const {
  std::lock_guard lock(mutex_);
  if (!shownBoard_) return std::nullopt;
  LeaderboardScreen screen;
  screen.leaderboard = *shownBoard_;
  if (online_) {
    // Called with mutex_ held, the same mutex the online part was given as bookMutex. `entries`
    // stays empty on this path.
    screen.online = online_->board();
    screen.best = screen.online->total;
    return screen;
  }
  screen.best = book_->best(*shownBoard_);
  screen.entries.assign(std::begin(kLocalEntries), std::end(kLocalEntries));
  if (screen.best) screen.entries.push_back({"You", *screen.best, true});
  // The player is appended last and the sort is stable, so a tie ranks below the local entry: a
  // best of 7000 comes third, after Tomas, while 6000 comes fourth, after Ines.
  std::stable_sort(screen.entries.begin(), screen.entries.end(),
                   [](const auto& a, const auto& b) { return a.score > b.score; });
  return screen;
}

// False, with nothing recorded, when no board was open.
bool GamesService::closeLeaderboard() {
  {
    std::lock_guard lock(mutex_);
    if (!shownBoard_) return false;
    shownBoard_.reset();
  }
  record("closeLeaderboard");
  return true;
}

// Reads the book even with a server, so it can differ from the server's total on the leaderboard
// screen.
std::optional<std::int64_t> GamesService::best(const std::string& leaderboard) const {
  std::lock_guard lock(mutex_);
  return book_->best(leaderboard);
}

double GamesService::progress(const std::string& achievement) const {
  // The server's side knows only granted or not, so there is no partial progress here.
  if (online_) return online_->has(achievement) ? 100.0 : 0.0;
  std::lock_guard lock(mutex_);
  return book_->progress(achievement);
}

// Must be called without mutex_, which debug() locks. The debug line comes first because `call` is
// moved away in the next step.
void GamesService::record(std::string call, std::vector<std::pair<std::string, GamesEvent::Value>> args) {
  debug(call);
  relay_.record({std::move(call), std::move(args)});
}

// The result is recorded before the callback, so calls made from inside `done` appear after it in
// the record.
void GamesService::complete(const char* resultCall, bool ok, Done done) {
  record(resultCall, {{"ok", ok}});
  if (done) done(ok);
}

// The flag is copied out so that config_.debug runs unlocked and may call back into the service.
void GamesService::debug(const std::string& line) const {
  bool on = false;
  {
    std::lock_guard lock(mutex_);
    on = debugLog_;
  }
  if (on && config_.debug) config_.debug("games: " + line);
}

}  // namespace games
