// NativeHttpClient: HttpClient for the desktop and headless builds: one
// worker thread that sends the queued requests in order, each bounded in
// time and in the size of its answer.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "sdk/games/HttpClient.h"

namespace httplib {
class Client;
}

namespace games {

class NativeHttpClient final : public HttpClient {
 public:
  static constexpr std::size_t kMaxQueued = 64;            // more waits in the caller's own queue
  static constexpr std::size_t kMaxAnswerBytes = 1 << 20;  // a board is a few kilobytes

  explicit NativeHttpClient(const std::string& base);
  ~NativeHttpClient() override;

  void send(HttpRequest request, Done done) override;
  void stop() override;

 private:
  void workerLoop();
  HttpReply perform(const HttpRequest& request);

  std::unique_ptr<httplib::Client> client_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<HttpRequest, Done>> queue_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace games
