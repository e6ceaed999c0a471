// RateLimiter: a token bucket per key (an address or an account), refilled
// at a steady rate. Time comes from the caller, so tests step it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace online {

class RateLimiter {
 public:
  // `perMinute` requests a minute on average, up to `burst` at once.
  RateLimiter(double perMinute, double burst);
  // 0 when `key` may go on now; otherwise the whole seconds to wait.
  int take(const std::string& key, std::int64_t nowMs);

 private:
  struct Bucket {
    double tokens;
    std::int64_t at;
  };
  void forgetIdle(std::int64_t nowMs);

  double perMs_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::int64_t lastSweep_ = 0;
};

}  // namespace online
