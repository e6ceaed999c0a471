// HttpFront: the HTTP listener (cpp-httplib) in front of GamesApi: turns
// each request into an ApiRequest, caps bodies and times out slow peers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "online/GamesApi.h"

namespace httplib {
class Server;
}

namespace online {

struct HttpSettings {
  std::string host = "127.0.0.1";
  int port = 8470;  // 0: any free port
  int threads = 32;
  std::size_t maxBodyBytes = (1 << 20) + 4096;
};

class HttpFront {
 public:
  HttpFront(GamesApi& api, HttpSettings settings);
  ~HttpFront();
  // Binds, calls `ready` with the port, serves until stop(); false if the
  // address could not be bound.
  bool serve(const std::function<void(int)>& ready);
  void stop();

 private:
  GamesApi& api_;
  HttpSettings settings_;
  std::unique_ptr<httplib::Server> server_;
};

}  // namespace online
