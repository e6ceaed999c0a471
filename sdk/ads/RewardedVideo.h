// RewardedVideo: the one rewarded-video placement of the app. The rewarded
// event comes from the service's worker thread when a video has run to its
// end; a video closed early grants nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sdk/runtime/Signal.h"

namespace ads {

class AdRequest;
class AdService;

class RewardedVideo {
 public:
  // The running service's placement; null while no service runs. Valid until
  // the service stops.
  static RewardedVideo* instance();

  RewardedVideo(const RewardedVideo&) = delete;
  RewardedVideo& operator=(const RewardedVideo&) = delete;

  [[nodiscard]] sdk::Subscription onRewarded(std::function<void()> handler);
  void load(const AdRequest& request, const std::string& unitId);
  bool isLoaded() const;
  void show();
  std::size_t subscribers() const { return rewarded_->size(); }

 private:
  friend class AdService;
  explicit RewardedVideo(AdService& service);

  AdService& service_;
  int slot_ = -1;
  std::shared_ptr<sdk::Signal<>> rewarded_ = std::make_shared<sdk::Signal<>>();
};

}  // namespace ads
