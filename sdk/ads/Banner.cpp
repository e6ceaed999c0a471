// Banner: forwards to the running service's slot for this placement.
// Without a running service every call is a no-op.
#include "sdk/ads/Banner.h"

#include "sdk/ads/AdService.h"

namespace ads {

using Placement = AdEvent::Placement;

Banner::Banner(std::string unitId, AdSize size, AdPosition position)
    : service_(AdService::current()), unit_(std::move(unitId)), size_(size), position_(position) {
  if (service_) slot_ = service_->addSlot(Placement::Banner, unit_);
}

void Banner::load(const AdRequest& request) {
  if (service_) service_->load(slot_, Placement::Banner, request, {});
}

void Banner::show() {
  if (service_) service_->setVisible(slot_, true, Placement::Banner);
}

void Banner::hide() {
  if (service_) service_->setVisible(slot_, false, Placement::Banner);
}

void Banner::destroy() {
  if (service_) service_->destroy(slot_, Placement::Banner);
}

}  // namespace ads
