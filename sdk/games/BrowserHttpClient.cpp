// BrowserHttpClient: requests are numbered; the JavaScript side hands the
// number back with the answer, and an answer for a stopped client or an
// unknown number is dropped.
#include "sdk/games/BrowserHttpClient.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <utility>

extern "C" {
// fetch.js
void zorvika_fetch(int id, const char* method, const char* url, const char* headersJson, const char* body, int bodyLength);
}

namespace games {

namespace {

BrowserHttpClient* live = nullptr;  // the page runs one service at a time
int nextId = 1;
std::string answerBody;

}  // namespace

BrowserHttpClient::BrowserHttpClient(std::string base) : base_(std::move(base)) { live = this; }

BrowserHttpClient::~BrowserHttpClient() {
  if (live == this) live = nullptr;
}

void BrowserHttpClient::send(HttpRequest request, Done done) {
  if (stopped_) return;
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [key, value] : request.headers) headers[key] = value;
  if (!request.contentType.empty()) headers["Content-Type"] = request.contentType;
  const int id = nextId++;
  waiting_[id] = std::move(done);
  const std::string url = base_ + request.path;
  zorvika_fetch(id, request.method.c_str(), url.c_str(), headers.dump().c_str(), request.body.data(),
                static_cast<int>(request.body.size()));
}

void BrowserHttpClient::stop() {
  stopped_ = true;
  waiting_.clear();
}

void BrowserHttpClient::answered(int id, HttpReply reply) {
  auto it = waiting_.find(id);
  if (stopped_ || it == waiting_.end()) return;
  Done done = std::move(it->second);
  waiting_.erase(it);
  if (done) done(std::move(reply));
}

std::unique_ptr<HttpClient> HttpClient::make(const std::string& base) { return std::make_unique<BrowserHttpClient>(base); }

}  // namespace games

extern "C" {

// The answer's body is written here first (fetch.js asks for room), then told.
EMSCRIPTEN_KEEPALIVE char* zorvika_fetch_room(int bytes) {
  games::answerBody.assign(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  return games::answerBody.data();
}

EMSCRIPTEN_KEEPALIVE void zorvika_fetch_done(int id, int status, double retryAfter, const char* error) {
  games::HttpReply reply;
  reply.status = status;
  reply.body = std::move(games::answerBody);
  games::answerBody.clear();
  reply.retryAfter = retryAfter;
  reply.error = error ? error : "";
  if (games::live) games::live->answered(id, std::move(reply));
}
}
