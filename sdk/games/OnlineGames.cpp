// OnlineGames: the account's id and token live in the games file under the
// server's address, so another server never sees this one's token; the
// board, name and achievements kept there are what the screen shows while
// the server does not answer.
#include "sdk/games/OnlineGames.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "sdk/games/DisplayName.h"
#include "sdk/games/ReplayUploads.h"
#include "sdk/games/ScoreBook.h"

namespace games {

namespace {

using Json = nlohmann::json;

// Public calls hand their work to the dispatcher, and the replies from api_ carry it on: sign-in
// checks or creates the account, then starts the uploads and answers waiting achievement reports.
// id_, meInFlight_, meAt_ and the waiters have no lock, so code that touches them must run as a
// dispatcher job. What the app reads, view_ and achievements_, is guarded by viewMutex_, and the
// book by the service's own mutex. The two mutexes are taken one after the other, not nested; keep
// it so.
constexpr double kMeFreshSeconds = 10.0;  // the scene start's eight reports share one answer

// An id or token as the server may send it: printable ASCII, no spaces.
bool plainToken(const Json& j, const char* key) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return false;
  const std::string& s = j[key].get_ref<const std::string&>();
  // Bytes from 0x80 up fail whether char is signed or not: as negative numbers they miss the first
  // test, as 128 or more the second.
  return !s.empty() && s.size() <= 512 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

std::string text(const Json& j, const char* key) {
  return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
}

}  // namespace

// hooks_ is declared before api_ in the class, so hooks_.debug is already in place when api_ is
// built from it.
OnlineGames::OnlineGames(std::string server, std::unique_ptr<HttpClient> http, sdk::Dispatcher& dispatcher, Hooks hooks)
    : server_(std::move(server)), dispatcher_(dispatcher), hooks_(std::move(hooks)),
      api_(std::move(http), dispatcher, hooks_.debug) {
  std::lock_guard lock(*hooks_.bookMutex);
  OnlineBook& book = hooks_.book->online();
  // Read before the board, because BoardView::parse takes the id.
  id_ = book.value(server_, "id");
  api_.setToken(book.value(server_, "token"));
  view_.name = book.value(server_, "name");
  const std::string board = book.value(server_, "board");
  if (!board.empty() && BoardView::parse(board, id_, view_)) {
    view_.asOf = std::atoll(book.value(server_, "boardAt").c_str());
    view_.offline = true;  // until the server answers
  }
  // The false turns exceptions off: empty or broken text gives a value that is not an array, and
  // the list stays empty.
  const Json list = Json::parse(book.value(server_, "achievements"), nullptr, false);
  if (list.is_array())
    for (const Json& a : list)
      if (a.is_string()) achievements_.push_back(a.get<std::string>());
  // The book mutex is still held here and is not recursive, so the ReplayUploads constructor must
  // only keep the reference, not lock it.
  uploads_ = std::make_unique<ReplayUploads>(api_, dispatcher_, *hooks_.bookMutex, book, hooks_.record,
                                             [this] { fetchMe(); });
}

// Replies and queued steps capture this, so the traffic has to end before the members go, and the
// dispatcher must run none of those steps afterwards.
OnlineGames::~OnlineGames() { stop(); }

void OnlineGames::stop() { api_.stop(); }

void OnlineGames::onThread(std::function<void()> step) { dispatcher_.schedule(0, std::move(step)); }

void OnlineGames::store(const char* key, const std::string& value) {
  std::lock_guard lock(*hooks_.bookMutex);
  hooks_.book->online().setValue(server_, key, value);
}

// ---------------------------------------------------------------- sign-in

void OnlineGames::signIn(Done done) {
  onThread([this, done = std::move(done)] {
    if (api_.hasToken()) checkAccount(done);
    else createAccount(done);
  });
}

// Only a 401 or 403 gives up the kept account. A 200 refreshes the player's data; other results,
// such as status 0 or 500, still sign in with what the file holds, so a player with a token can
// sign in offline.
void OnlineGames::checkAccount(Done done) {
  // Counted like fetchMe()'s call, so achievement reports made meanwhile wait for this answer
  // instead of asking again.
  ++meInFlight_;
  api_.get("/v1/me", true, [this, done](const HttpReply& reply) {
    --meInFlight_;
    if (reply.status == 401 || reply.status == 403) {
      // The server no longer knows the token: a new account, as on first use.
      forgetAccount();
      return createAccount(done);
    }
    if (reply.status == 200) takeMe(reply.body);
    // Not answering: still the player's account, with the last board kept.
    signedInNow(done);
    answerAchievements();
  });
}

void OnlineGames::createAccount(Done done) {
  api_.call(HttpRequest{"POST", "/v1/accounts", {}, {}, {}}, false, [this, done](const HttpReply& reply) {
    // Any other status leaves a null value, which fails the plainToken checks below; the sign-in
    // is then reported as failed and nothing is stored.
    const Json j = reply.status == 201 || reply.status == 200 ? Json::parse(reply.body, nullptr, false) : Json();
    if (!plainToken(j, "id") || !plainToken(j, "token")) return hooks_.complete("signInResult", false, done);
    id_ = j["id"].get<std::string>();
    api_.setToken(j["token"].get<std::string>());
    {
      std::lock_guard lock(*hooks_.bookMutex);
      OnlineBook& book = hooks_.book->online();
      book.setValue(server_, "id", id_);
      book.setValue(server_, "token", j["token"].get<std::string>());
      book.setValue(server_, "name", text(j, "name"));
    }
    {
      std::lock_guard lock(viewMutex_);
      view_.name = text(j, "name");
    }
    signedInNow(done);
    // A new account has no achievement list here yet; the sign-in result does not wait for it.
    fetchMe();
  });
}

void OnlineGames::signedInNow(Done done) {
  // Set before the result goes out, so a callback that asks signedIn() sees true. The uploads come
  // last because they need the token set earlier.
  signedIn_ = true;
  hooks_.complete("signInResult", true, done);
  uploads_->setActive(true);
}

void OnlineGames::signOut() {
  // The flag drops at once for the caller; the account itself is cleared in the job, after the
  // uploads are paused. Replays still queued stay in the book.
  signedIn_ = false;
  onThread([this] {
    uploads_->setActive(false);
    forgetAccount();
  });
}

void OnlineGames::forgetAccount() {
  id_.clear();
  api_.setToken({});
  {
    std::lock_guard lock(*hooks_.bookMutex);
    OnlineBook& book = hooks_.book->online();
    // These are the keys this class stores under the server's address. A new one must be added
    // here, or the next account would inherit its value.
    for (const char* key : {"id", "token", "name", "achievements", "board", "boardAt"}) book.erase(server_, key);
  }
  std::lock_guard lock(viewMutex_);
  view_ = BoardView{};
  achievements_.clear();
}

// ---------------------------------------------------------------- the player

void OnlineGames::fetchMe() {
  // One call at a time: a call under way already answers the waiting reports when it returns.
  if (!api_.hasToken() || meInFlight_ > 0) return;
  ++meInFlight_;
  api_.get("/v1/me", true, [this](const HttpReply& reply) {
    --meInFlight_;
    if (reply.status == 200) takeMe(reply.body);
    // Runs on failure too, so waiting reports are answered from the last list instead of hanging.
    answerAchievements();
  });
}

void OnlineGames::takeMe(const std::string& json) {
  const Json j = Json::parse(json, nullptr, false);
  // An unreadable answer leaves meAt_ alone, so the next report asks the server again.
  if (!j.is_object()) return;
  meAt_ = dispatcher_.now();
  std::vector<std::string> list;
  if (j.contains("achievements") && j["achievements"].is_array())
    for (const Json& a : j["achievements"])
      if (a.is_string()) list.push_back(a.get<std::string>());
  const std::string name = text(j, "name");
  {
    std::lock_guard lock(*hooks_.bookMutex);
    OnlineBook& book = hooks_.book->online();
    // Saved as a JSON array, the form the constructor reads back. An answer without a list is
    // stored as an empty one.
    book.setValue(server_, "achievements", Json(list).dump());
    if (!name.empty()) book.setValue(server_, "name", name);
  }
  std::lock_guard lock(viewMutex_);
  achievements_ = std::move(list);
  if (!name.empty()) view_.name = name;
  if (j.contains("total") && j["total"].is_number_integer()) view_.total = j["total"].get<std::int64_t>();
}

void OnlineGames::achievement(const std::string& id, Done done) {
  onThread([this, id, done = std::move(done)] {
    if (!signedIn_) return hooks_.complete("reportProgressResult", false, done);
    achievementWaiters_.emplace_back(id, done);
    if (meInFlight_ > 0) return;  // its answer serves these too
    // With an answer at clock 100, a report at 104 is served from the list and one at 111 fetches
    // again. meAt_ starts far in the past, so the first report asks.
    if (dispatcher_.now() - meAt_ < kMeFreshSeconds) return answerAchievements();
    fetchMe();
  });
}

void OnlineGames::answerAchievements() {
  // The list is moved out first, so a callback that reports another achievement adds to the
  // emptied member, not to the list being walked.
  auto waiting = std::move(achievementWaiters_);
  achievementWaiters_.clear();
  for (auto& [id, done] : waiting) hooks_.complete("reportProgressResult", has(id), done);
}

bool OnlineGames::has(const std::string& id) const {
  const auto named = hooks_.achievementNames.find(id);
  const std::string& name = named == hooks_.achievementNames.end() ? id : named->second;
  std::lock_guard lock(viewMutex_);
  return std::find(achievements_.begin(), achievements_.end(), name) != achievements_.end();
}

std::vector<std::string> OnlineGames::achievements() const {
  std::lock_guard lock(viewMutex_);
  return achievements_;
}

// ---------------------------------------------------------------- the board and the name

void OnlineGames::refreshBoard() {
  onThread([this] {
    api_.get("/v1/board", true, [this](const HttpReply& reply) { boardAnswered(reply); });
  });
}

// The answer is tried on a scratch view first, so a bad one cannot leave view_ half changed: the
// old board and its time stay, marked offline. The second parse goes into view_ itself, which
// keeps whatever parse() does not set.
void OnlineGames::boardAnswered(const HttpReply& reply) {
  BoardView fresh;
  if (reply.status == 200 && BoardView::parse(reply.body, id_, fresh)) {
    const std::int64_t now = hooks_.wallClock ? hooks_.wallClock() : 0;
    store("board", reply.body);
    store("boardAt", std::to_string(now));
    std::lock_guard lock(viewMutex_);
    BoardView::parse(reply.body, id_, view_);
    view_.offline = false;
    view_.asOf = now;
    return;
  }
  std::lock_guard lock(viewMutex_);
  view_.offline = true;
}

void OnlineGames::rename(const std::string& raw) {
  std::string name, why;
  // A name that fails the check here causes no traffic; only a failed result is recorded, without
  // a setName call.
  if (!DisplayName::check(raw, name, why)) {
    setNameStatus(why);
    return hooks_.record("setNameResult", {{"ok", false}});
  }
  hooks_.record("setName", {{"name", name}});
  onThread([this, name] {
    if (!signedIn_ || !api_.hasToken()) {
      setNameStatus("sign in to change the name");
      return hooks_.record("setNameResult", {{"ok", false}});
    }
    api_.send("PUT", "/v1/me/name", Json{{"name", name}}.dump(), [this, name](const HttpReply& r) { renamed(r, name); });
  });
}

void OnlineGames::renamed(const HttpReply& reply, const std::string& name) {
  const bool ok = reply.status == 200;
  if (ok) {
    const std::string given = text(Json::parse(reply.body, nullptr, false), "name");
    // The server's spelling wins: if "Fox" was sent and the reply names "Fox2", "Fox2" is kept; a
    // reply without a name keeps "Fox".
    const std::string now = given.empty() ? name : given;
    store("name", now);
    {
      std::lock_guard lock(viewMutex_);
      view_.name = now;
    }
    setNameStatus({});
    api_.get("/v1/board", true, [this](const HttpReply& r) { boardAnswered(r); });
  } else {
    setNameStatus(reply.status == 0 ? "offline: the name is unchanged" : ServerApi::reason(reply));
  }
  hooks_.record("setNameResult", {{"ok", ok}});
}

void OnlineGames::setNameStatus(std::string status) {
  std::lock_guard lock(viewMutex_);
  view_.nameStatus = DisplayName::shown(status, 80);
}

BoardView OnlineGames::board() const {
  std::lock_guard lock(viewMutex_);
  return view_;
}

// ---------------------------------------------------------------- uploads

void OnlineGames::upload(std::string replay) {
  // Chosen before queueing, so this record and the later uploadResult carry the same key.
  const std::string key = ReplayUploads::newKey();
  hooks_.record("uploadReplay", {{"key", key}, {"bytes", static_cast<std::int64_t>(replay.size())}});
  onThread([this, key, replay = std::move(replay)] { uploads_->add(key, replay); });
}

}  // namespace games
