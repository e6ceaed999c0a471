// RewardedVideo: one slot of the service, reloaded under whatever unit the
// latest load names.
#include "sdk/ads/RewardedVideo.h"

#include "sdk/ads/AdService.h"

namespace ads {

using Placement = AdEvent::Placement;

// Null when no service runs. The service owns the object and the pointer does not keep that
// service alive, so fetch it again rather than hold it across a stop or restart.
RewardedVideo* RewardedVideo::instance() {
  auto service = AdService::current();
  return service ? &service->rewardedVideo() : nullptr;
}

// A plain reference, because the service owns this object and a shared pointer back would keep
// both alive forever.
RewardedVideo::RewardedVideo(AdService& service)
    : service_(service), slot_(service.addSlot(Placement::Rewarded, "")) {}

sdk::Subscription RewardedVideo::onRewarded(std::function<void()> handler) {
  return rewarded_->subscribe([h = std::move(handler)] { h(); });
}

void RewardedVideo::load(const AdRequest& request, const std::string& /*unitId*/) {
  service_.load(slot_, Placement::Rewarded, request, {});
}

bool RewardedVideo::isLoaded() const { return service_.isLoaded(slot_); }

void RewardedVideo::show() {
  // The callback carries its own hold on the signal and is run only if the video plays to its end.
  service_.showFullScreen(slot_, Placement::Rewarded, [signal = rewarded_] { signal->raise(); });
}

}  // namespace ads
