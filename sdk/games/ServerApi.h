// ServerApi: one call of the online games server's API at a time from the
// service's side: adds the account's token to the calls that need it (the
// only place it goes), sends through the HttpClient and runs the answer as a
// job of the service's dispatcher, so every step of the online half runs
// there, one after another.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/games/HttpClient.h"
#include "sdk/runtime/Dispatcher.h"

namespace games {

class ServerApi {
 public:
  using Then = std::function<void(const HttpReply&)>;
  using Debug = std::function<void(const std::string&)>;

  ServerApi(std::unique_ptr<HttpClient> http, sdk::Dispatcher& dispatcher, Debug debug);
  ~ServerApi() { stop(); }
  ServerApi(const ServerApi&) = delete;
  ServerApi& operator=(const ServerApi&) = delete;

  // Dispatcher jobs only, like everything below.
  void setToken(std::string token) { token_ = std::move(token); }
  bool hasToken() const { return !token_.empty(); }

  // `then` runs as a dispatcher job once the answer (or its absence) is in.
  void call(HttpRequest request, bool signedCall, Then then);
  void get(const std::string& path, bool signedCall, Then then);
  void send(const char* method, const std::string& path, std::string json, Then then);

  // Ends the traffic; no `then` runs after it. Before the dispatcher goes.
  void stop();

  // True for an answer in 200..299.
  static bool ok(const HttpReply& r) { return r.status >= 200 && r.status < 300; }
  // An answer that may change if sent again later: none, 429 or 5xx.
  static bool passing(const HttpReply& r) { return r.status == 0 || r.status == 429 || r.status >= 500; }
  // The "error" line of an error answer, or a line of our own naming the status.
  static std::string reason(const HttpReply& r);

 private:
  std::unique_ptr<HttpClient> http_;
  sdk::Dispatcher& dispatcher_;
  Debug debug_;
  std::string token_;
};

}  // namespace games
