// ServerApi: the answer crosses from the HTTP thread to the dispatcher; the
// debug line names method, path and status, never a header.
#include "sdk/games/ServerApi.h"

#include <nlohmann/json.hpp>

namespace games {

ServerApi::ServerApi(std::unique_ptr<HttpClient> http, sdk::Dispatcher& dispatcher, Debug debug)
    : http_(std::move(http)), dispatcher_(dispatcher), debug_(std::move(debug)) {}

// Without an HttpClient the call is dropped and `then` never runs. A signed call made while no
// token is set still goes out, just without the header.
void ServerApi::call(HttpRequest request, bool signedCall, Then then) {
  if (!http_) return;
  if (signedCall && !token_.empty()) request.headers.emplace_back("Authorization", "Bearer " + token_);
  // Built before the request is moved away, for the debug line after the answer.
  const std::string line = request.method + " " + request.path;
  http_->send(std::move(request), [this, line, then = std::move(then)](HttpReply reply) {
    // Zero delay: due at once on the dispatcher's clock. The job takes its own copy of `then`, as
    // the enclosing lambda's captures are const.
    dispatcher_.schedule(0, [this, line, then, reply = std::move(reply)] {
      if (debug_) debug_(line + " -> " + (reply.status ? std::to_string(reply.status) : "no answer: " + reply.error));
      then(reply);
    });
  });
}

void ServerApi::get(const std::string& path, bool signedCall, Then then) {
  call(HttpRequest{"GET", path, {}, {}, {}}, signedCall, std::move(then));
}

void ServerApi::send(const char* method, const std::string& path, std::string json, Then then) {
  call(HttpRequest{method, path, std::move(json), "application/json", {}}, true, std::move(then));
}

void ServerApi::stop() {
  if (http_) http_->stop();
}

std::string ServerApi::reason(const HttpReply& r) {
  if (r.status == 0) return "no answer (" + r.error + ")";
  // Parsing with exceptions off gives a discarded value for a body that is not JSON, so a 502 with
  // an HTML page ends as "status 502".
  const auto body = nlohmann::json::parse(r.body, nullptr, false);
  if (body.is_object() && body.contains("error") && body["error"].is_string()) return body["error"].get<std::string>();
  return "status " + std::to_string(r.status);
}

}  // namespace games
