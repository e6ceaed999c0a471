// Interstitial: a full-screen placement, shown once per load until the
// player closes it. Its loaded event comes from the service's worker thread;
// destroying (or dropping) the placement ends every subscription first.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sdk/runtime/Signal.h"

namespace ads {

class AdRequest;
class AdService;

class Interstitial {
 public:
  explicit Interstitial(std::string unitId);
  ~Interstitial();
  Interstitial(const Interstitial&) = delete;
  Interstitial& operator=(const Interstitial&) = delete;

  [[nodiscard]] sdk::Subscription onLoaded(std::function<void()> handler);
  void load(const AdRequest& request);
  bool isLoaded() const;
  void show();
  void destroy();

  const std::string& unitId() const { return unit_; }

 private:
  std::shared_ptr<AdService> service_;
  std::string unit_;
  int slot_ = -1;
  // Shared with pending loads, which may finish after this object is gone.
  std::shared_ptr<sdk::Signal<>> loaded_ = std::make_shared<sdk::Signal<>>();
};

}  // namespace ads
