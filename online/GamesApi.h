// GamesApi: the service's HTTP API as a function from request to answer:
// routes, sign-in, the Authorization check, rate limits, caps and CORS.
// Verification is not here: uploads become jobs the workers take.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "online/ApiLimits.h"
#include "online/ApiMessage.h"
#include "online/GamesStore.h"
#include "online/RateLimiter.h"

namespace online {

class GamesApi {
 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds
  GamesApi(GamesStore& store, ApiLimits limits, Clock clock);
  ApiResponse handle(const ApiRequest& request);

 private:
  ApiResponse route(const ApiRequest& request);
  ApiResponse preflight(const ApiRequest& request) const;
  void addCors(const ApiRequest& request, ApiResponse& response) const;
  // The signed-in account, or nothing with `refusal` set to the answer.
  std::optional<AccountRow> signedIn(const ApiRequest& request, ApiResponse& refusal);
  ApiResponse createAccount(const ApiRequest& request);
  ApiResponse me(const AccountRow& account);
  ApiResponse rename(const AccountRow& account, const ApiRequest& request);
  ApiResponse upload(const AccountRow& account, const ApiRequest& request);
  ApiResponse jobState(const AccountRow& account, const std::string& jobId);
  ApiResponse board(const ApiRequest& request);

  GamesStore& store_;
  ApiLimits limits_;
  Clock clock_;
  RateLimiter perAddress_;
  RateLimiter perAccount_;
  RateLimiter signups_;
};

}  // namespace online
