// RateLimiter: full buckets are dropped now and then, so a flood of new
// addresses costs memory only for as long as it lasts.
#include "online/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace online {

RateLimiter::RateLimiter(double perMinute, double burst)
    : perMs_(std::max(perMinute, 0.001) / 60000.0), burst_(std::max(burst, 1.0)) {}

int RateLimiter::take(const std::string& key, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  forgetIdle(nowMs);
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, nowMs});
  Bucket& b = it->second;
  if (!fresh && nowMs > b.at) b.tokens = std::min(burst_, b.tokens + double(nowMs - b.at) * perMs_);
  b.at = std::max(b.at, nowMs);
  if (b.tokens >= 1.0) {
    b.tokens -= 1.0;
    return 0;
  }
  return std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / perMs_ / 1000.0)));
}

void RateLimiter::forgetIdle(std::int64_t nowMs) {
  if (nowMs - lastSweep_ < 60000) return;
  lastSweep_ = nowMs;
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    const bool full = it->second.tokens + double(nowMs - it->second.at) * perMs_ >= burst_;
    it = full ? buckets_.erase(it) : std::next(it);
  }
}

}  // namespace online
