// GamesApiFuzz: arbitrary requests to the online service's API over an
// in-memory store: a method line, a path line, header lines up to a blank
// one, then the body. "TOKEN" in a header stands for a signed-in player's
// token, so the signed-in routes are reached too. Any answer must be a
// status from 200 to 599 with a JSON body (or none), and never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "online/GamesApi.h"
#include "online/SqliteGamesStore.h"

namespace {

struct Service {
  online::SqliteGamesStore store{":memory:"};
  std::int64_t now = 0;
  online::GamesApi api{store, online::ApiLimits{}, [this] { return now; }};
  std::string token;
  Service() {
    online::ApiRequest signUp{"POST", "/v1/accounts", {}, "", "127.0.0.1"};
    token = nlohmann::json::parse(api.handle(signUp).body)["token"];
  }
};

std::string nextLine(const std::string& text, std::size_t& at) {
  const std::size_t end = text.find('\n', at);
  std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  at = end == std::string::npos ? text.size() : end + 1;
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Service service;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  online::ApiRequest r;
  r.method = nextLine(text, at);
  r.path = nextLine(text, at);
  r.address = "127.0.0.1";
  for (std::string line = nextLine(text, at); !line.empty() && at < text.size(); line = nextLine(text, at)) {
    const std::size_t colon = line.find(':');
    std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
    if (const std::size_t t = value.find("TOKEN"); t != std::string::npos) value.replace(t, 5, service.token);
    r.headers.emplace(line.substr(0, colon), value);
  }
  r.body = text.substr(std::min(at, text.size()));
  service.now += 1000;  // the rate limits refill, so later inputs are not all 429
  const online::ApiResponse a = service.api.handle(r);
  if (a.status < 200 || a.status > 599) std::abort();
  if (!a.body.empty() && nlohmann::json::parse(a.body, nullptr, false).is_discarded()) std::abort();
  return 0;
}
