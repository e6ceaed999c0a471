// ApiFixture: limits high enough that only the rate tests meet them.
#include "ApiFixture.h"

namespace onlinetest {

void ApiFixture::SetUp() {
  ONLINE_NEED(backend);
  store = backend.open();
  online::ApiLimits limits;
  // The chained assignment sets all three bursts to 1000; limits not named here keep their
  // defaults.
  limits.signupBurst = limits.addressBurst = limits.accountBurst = 1000;
  limits.maxReplayBytes = 1000;
  makeApi(limits);
}

// Separate from SetUp so that a test can replace the API with one under other limits while store
// and clock stay the same.
void ApiFixture::makeApi(online::ApiLimits limits) {
  api = std::make_unique<online::GamesApi>(*store, limits, [this] { return now; });
}

online::ApiResponse ApiFixture::call(const std::string& method, const std::string& path, const std::string& token,
                                     const std::string& body, std::map<std::string, std::string> headers) {
  online::ApiRequest r{method, path, std::move(headers), body, address};
  // The header name is in lower case, like the keys that upload passes, as the request is handed
  // straight to the API without an HTTP layer.
  if (!token.empty()) r.headers["authorization"] = "Bearer " + token;
  return api->handle(r);
}

Player ApiFixture::signUp() {
  const online::ApiResponse r = call("POST", "/v1/accounts");
  // EXPECT and not ASSERT, because gtest's fatal checks work only in functions that return void.
  EXPECT_EQ(r.status, 201) << r.body;
  const nlohmann::json j = json(r);
  return Player{j["id"], j["token"]};
}

std::string ApiFixture::upload(const Player& p, const std::string& key, const std::string& bytes) {
  const online::ApiResponse r = call("POST", "/v1/games", p.token, bytes,
                                     {{"idempotency-key", key}, {"content-type", "application/octet-stream"}});
  // 202 is a new job and 200 a repeated key; both replies carry a job id.
  if (r.status != 202 && r.status != 200) return "";
  return json(r)["job"];
}

}  // namespace onlinetest
