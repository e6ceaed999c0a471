// ApiLimits: the service's settings that a deployment tunes (rates, caps,
// the page's origin); the defaults suit one public server.
#pragma once

#include <cstddef>
#include <string>

namespace online {

struct ApiLimits {
  double addressPerMinute = 600;  // every request, per peer address
  double addressBurst = 120;
  double accountPerMinute = 120;  // authenticated requests, per account
  double accountBurst = 40;
  double signupPerHour = 30;      // new accounts, per peer address
  double signupBurst = 10;
  std::size_t maxReplayBytes = 1 << 20;
  std::size_t maxJsonBytes = 4096;
  std::string pageOrigin;  // the one origin CORS answers; empty: none
};

}  // namespace online
