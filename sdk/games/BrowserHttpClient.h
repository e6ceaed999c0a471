// BrowserHttpClient: HttpClient for the page: each request goes to the
// browser's fetch, whose answer arrives on the page's event loop between
// frames. The page has no threads, so nothing here waits.
#pragma once

#include <map>
#include <string>

#include "sdk/games/HttpClient.h"

namespace games {

class BrowserHttpClient final : public HttpClient {
 public:
  explicit BrowserHttpClient(std::string base);
  ~BrowserHttpClient() override;

  void send(HttpRequest request, Done done) override;
  void stop() override;

  // From the page's fetch (fetch.js): the answer to request `id`.
  void answered(int id, HttpReply reply);

 private:
  std::string base_;
  std::map<int, Done> waiting_;
  bool stopped_ = false;
};

}  // namespace games
