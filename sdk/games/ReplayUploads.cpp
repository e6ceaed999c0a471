// ReplayUploads: the file is the queue (a killed game resends with the same
// key); only the first replay without a job is sent, so the order the games
// were played in is the order the server sees.
#include "sdk/games/ReplayUploads.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>

#include "sdk/games/OnlineBook.h"

namespace games {

namespace {

using Json = nlohmann::json;

// Each replay moves through the book's queue: add() stores it without a job, pump() sends the
// oldest such one, sent() notes the job, poll() asks after the oldest replay with a job, and
// polled() removes it once counted or refused. The flags for a request under way and an armed
// retry keep pump() and poll() from overlapping themselves; they have no lock, so these steps must
// share one thread. The book mutex is released before recording or sending. field() gives strings
// and integers as text, and an empty string for the rest.
std::string field(const std::string& body, const char* key) {
  const Json j = Json::parse(body, nullptr, false);
  if (!j.is_object() || !j.contains(key)) return {};
  const Json& v = j[key];
  return v.is_string() ? v.get<std::string>() : v.is_number_integer() ? std::to_string(v.get<std::int64_t>()) : "";
}

}  // namespace

ReplayUploads::ReplayUploads(ServerApi& api, sdk::Dispatcher& dispatcher, std::mutex& bookMutex, OnlineBook& book,
                             Record record, std::function<void()> counted)
    : api_(api), dispatcher_(dispatcher), bookMutex_(bookMutex), book_(book), record_(std::move(record)),
      counted_(std::move(counted)) {}

std::string ReplayUploads::newKey() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // One generator per thread, since keys may be made away from the dispatcher's thread and the
  // generator has no lock.
  static thread_local std::mt19937_64 bits{std::random_device{}()};
  std::string key(32, 'A');
  // sizeof counts the closing zero, so the minus one leaves 62 characters; a draw of 64 gives
  // index 2, 'C'.
  for (char& c : key) c = kChars[bits() % (sizeof kChars - 1)];
  return key;
}

// poll() puts the job straight into a request path, so characters such as '/' or '?' must not
// pass.
bool ReplayUploads::wellFormedJob(const std::string& job) {
  return !job.empty() && job.size() <= 64 &&
         std::all_of(job.begin(), job.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
}

void ReplayUploads::add(const std::string& key, const std::string& replay) {
  std::string refused;
  {
    std::lock_guard lock(bookMutex_);
    if (replay.size() > kMaxReplayBytes) refused = "replay too large";
    else if (book_.uploads().size() >= kMaxWaiting) refused = "too many replays waiting";
    else book_.queue(key, replay);
  }
  if (!refused.empty()) return record_("uploadResult", {{"key", key}, {"state", std::string("refused")}, {"reason", refused}});
  pump();
}

void ReplayUploads::setActive(bool active) {
  active_ = active;
  if (!active_) return;
  // A fresh sign-in starts again from the shortest wait; a retry already armed still runs its
  // time.
  sendWait_ = pollWait_ = 0;
  pump();
  poll();
}

void ReplayUploads::pump() {
  if (!active_ || sending_ || sendArmed_ || !api_.hasToken()) return;
  HttpRequest request{"POST", "/v1/games", {}, "application/octet-stream", {}};
  std::string key;
  {
    std::lock_guard lock(bookMutex_);
    const auto& all = book_.uploads();
    auto next = std::find_if(all.begin(), all.end(), [](const OnlineBook::Upload& u) { return u.job.empty(); });
    if (next == all.end()) return;
    // Copied out because the reference into the book holds only under the lock.
    key = next->key;
    request.body = next->body;
  }
  request.headers.emplace_back("Idempotency-Key", key);
  // Set before the call, so that a reply delivered inside it finds the flag to clear.
  sending_ = true;
  api_.call(std::move(request), true, [this, key](const HttpReply& reply) { sent(key, reply); });
}

void ReplayUploads::sent(const std::string& key, const HttpReply& reply) {
  sending_ = false;
  const std::string job = ServerApi::ok(reply) ? field(reply.body, "job") : "";
  if (ServerApi::ok(reply) && wellFormedJob(job)) {
    sendWait_ = 0;
    {
      std::lock_guard lock(bookMutex_);
      book_.taken(key, job);
    }
    record_("uploadResult", {{"key", key}, {"state", std::string("taken")}, {"job", job}});
    pump();
    return poll();
  }
  // The replay stays queued without a timer; setActive(true) sends it again.
  if (reply.status == 401 || reply.status == 403) return;  // the account is refused: the next sign-in decides
  // A success without a usable job is also retried, under the same key.
  if (ServerApi::passing(reply) || ServerApi::ok(reply)) return later(sendArmed_, sendWait_, reply.retryAfter, &ReplayUploads::pump);
  // Refused for good (too large, malformed): sending it again changes nothing.
  {
    std::lock_guard lock(bookMutex_);
    book_.finished(key);
  }
  record_("uploadResult", {{"key", key}, {"state", std::string("refused")}, {"reason", ServerApi::reason(reply)}});
  pump();
}

void ReplayUploads::poll() {
  if (!active_ || polling_ || pollArmed_ || !api_.hasToken()) return;
  std::string key, job;
  {
    std::lock_guard lock(bookMutex_);
    for (const auto& u : book_.uploads())
      if (!u.job.empty()) {
        key = u.key;
        job = u.job;
        break;
      }
  }
  // Nothing is waiting on the server; sent() calls poll() again once a replay is taken.
  if (job.empty()) return;
  polling_ = true;
  api_.get("/v1/games/" + job, true, [this, key, job](const HttpReply& reply) { polled(key, job, reply); });
}

void ReplayUploads::polled(const std::string& key, const std::string& job, const HttpReply& reply) {
  polling_ = false;
  const std::string state = ServerApi::ok(reply) ? field(reply.body, "state") : "";
  if (state == "counted" || state == "refused") {
    pollWait_ = 0;
    {
      std::lock_guard lock(bookMutex_);
      book_.finished(key);
    }
    if (state == "counted") {
      // A missing coins field reads as an empty string and gives 0.
      record_("gameResult", {{"job", job}, {"state", state}, {"coins", std::int64_t{std::atoll(field(reply.body, "coins").c_str())}}});
      if (counted_) counted_();
    } else {
      record_("gameResult", {{"job", job}, {"state", state}, {"reason", field(reply.body, "reason")}});
    }
    return poll();
  }
  if (reply.status == 404) {
    // The server does not know the job: send the replay again under its key.
    {
      std::lock_guard lock(bookMutex_);
      // An empty job makes pump() pick the replay again, ahead of newer unsent ones.
      book_.taken(key, "");
    }
    return later(sendArmed_, sendWait_, 0, &ReplayUploads::pump);
  }
  // A job still in progress and a failed request both end here and are asked about again.
  later(pollArmed_, pollWait_, reply.retryAfter, &ReplayUploads::poll);
}

// The wait doubles from kFirstWait up to kLongestWait. A wait the server asked for replaces it for
// this once, at most an hour: 7200 becomes 3600. The job keeps a reference to armed, so that must
// be a member, not a local.
void ReplayUploads::later(bool& armed, double& wait, double asked, void (ReplayUploads::*step)()) {
  wait = wait <= 0 ? kFirstWait : std::min(wait * 2, kLongestWait);
  const double delay = asked > 0 ? std::min(asked, 3600.0) : wait;
  armed = true;
  dispatcher_.schedule(delay, [this, &armed, step] {
    armed = false;
    (this->*step)();
  });
}

}  // namespace games
