// HttpClient: how the games service's online half reaches its server: one
// request at a time off the game's thread, the answer handed to a callback.
// The native build speaks HTTP itself; the page asks the browser's fetch.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace games {

struct HttpRequest {
  std::string method;  // "GET", "POST", "PUT"
  std::string path;    // "/v1/me"
  std::string body;
  std::string contentType;  // empty: no body
  std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpReply {
  int status = 0;  // 0: no answer (no server, refused, timed out)
  std::string body;
  double retryAfter = 0;  // seconds a 429 asked for, 0 when it gave none
  std::string error;      // why there was no answer; never holds a header
};

class HttpClient {
 public:
  using Done = std::function<void(HttpReply)>;
  virtual ~HttpClient() = default;
  // Queues `request`; `done` runs once, on the client's own thread (native)
  // or the page's event loop; only a request refused at once (too many
  // waiting) is answered inside send(), as no answer.
  virtual void send(HttpRequest request, Done done) = 0;
  // Drops what has not gone yet and ends every request under way; no `done`
  // runs after it returns.
  virtual void stop() = 0;

  // The build's client for the server at `base` ("http://127.0.0.1:8080").
  static std::unique_ptr<HttpClient> make(const std::string& base);
};

}  // namespace games
