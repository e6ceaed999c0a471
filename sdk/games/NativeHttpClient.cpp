// NativeHttpClient: cpp-httplib's blocking client on a thread of its own, so
// a slow or absent server never holds a frame. Short timeouts: an answer
// that comes late is worth less than trying again later.
#include "sdk/games/NativeHttpClient.h"

#include <httplib.h>

#include <cstdlib>

namespace games {

namespace {

// Requests go into a bounded queue that send() fills and one worker thread empties from the front,
// one at a time. The mutex guards the queue and the stop flag; the worker lets go of it during the
// network call and the callback, so send() does not wait for the server and a callback may queue
// another request. stop() raises the flag, breaks off the current call and joins the worker.
constexpr int kConnectSeconds = 3;
constexpr int kReadSeconds = 10;

// Reads the header as a number of seconds: "120" gives 120. A date does not parse as a number and
// gives 0, as do negative values and a day or more.
double retryAfterOf(const httplib::Response& res) {
  if (!res.has_header("Retry-After")) return 0;
  const std::string v = res.get_header_value("Retry-After");
  char* end = nullptr;
  const double s = std::strtod(v.c_str(), &end);
  return end != v.c_str() && s > 0 && s < 86400 ? s : 0;
}

}  // namespace

NativeHttpClient::NativeHttpClient(const std::string& base) : client_(std::make_unique<httplib::Client>(base)) {
  client_->set_connection_timeout(kConnectSeconds, 0);
  client_->set_read_timeout(kReadSeconds, 0);
  client_->set_write_timeout(kReadSeconds, 0);
  client_->set_keep_alive(true);
  // Started last, because the worker uses client_ as soon as a request arrives.
  worker_ = std::thread([this] { workerLoop(); });
}

NativeHttpClient::~NativeHttpClient() { stop(); }

void NativeHttpClient::send(HttpRequest request, Done done) {
  {
    std::lock_guard lock(mutex_);
    if (!stop_ && queue_.size() < kMaxQueued) {
      queue_.emplace_back(std::move(request), std::move(done));
      wake_.notify_all();
      return;
    }
  }
  // Full or stopped: said at once, on this thread, as no answer.
  if (done && !stop_) done(HttpReply{0, {}, 0, "too many requests waiting"});
}

void NativeHttpClient::stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  client_->stop();  // ends a request under way
  // A callback may call stop() on the worker itself, and a thread cannot join itself.
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void NativeHttpClient::workerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    auto [request, done] = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    HttpReply reply = perform(request);
    lock.lock();
    // The stop may have come during perform(); the reply is then dropped, so no callback starts
    // after the join.
    if (stop_) return;
    lock.unlock();
    if (done) done(std::move(reply));
    lock.lock();
  }
}

HttpReply NativeHttpClient::perform(const HttpRequest& request) {
  httplib::Request req;
  req.method = request.method;
  req.path = request.path;
  for (const auto& [key, value] : request.headers) req.set_header(key, value);
  if (!request.contentType.empty()) {
    req.set_header("Content-Type", request.contentType);
    req.body = request.body;
  }
  std::string body;
  bool tooBig = false;
  req.content_receiver = [&](const char* data, std::size_t n, std::uint64_t, std::uint64_t) {
    // The assignment yields true, so this returns false, which makes httplib abort the transfer.
    if (body.size() + n > kMaxAnswerBytes) return !(tooBig = true);
    body.append(data, n);
    return true;
  };
  httplib::Response res;
  httplib::Error error = httplib::Error::Success;
  HttpReply reply;
  // False means no complete answer, and status stays 0. A 404 or 500 is an answer and goes on
  // below.
  if (!client_->send(req, res, error)) {
    reply.error = tooBig ? "answer too large" : httplib::to_string(error);
    return reply;
  }
  reply.status = res.status;
  reply.body = std::move(body);
  reply.retryAfter = retryAfterOf(res);
  return reply;
}

std::unique_ptr<HttpClient> HttpClient::make(const std::string& base) { return std::make_unique<NativeHttpClient>(base); }

}  // namespace games
