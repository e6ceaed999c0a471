// Interstitial: a load's completion raises the shared loaded signal, which
// destroy() empties, so a late load reaches no handler.
#include "sdk/ads/Interstitial.h"

#include "sdk/ads/AdService.h"

namespace ads {

using Placement = AdEvent::Placement;

Interstitial::Interstitial(std::string unitId) : service_(AdService::current()), unit_(std::move(unitId)) {
  if (service_) slot_ = service_->addSlot(Placement::Interstitial, unit_);
}

Interstitial::~Interstitial() { loaded_->clear(); }

sdk::Subscription Interstitial::onLoaded(std::function<void()> handler) {
  return loaded_->subscribe([h = std::move(handler)] { h(); });
}

void Interstitial::load(const AdRequest& request) {
  if (!service_) return;
  service_->load(slot_, Placement::Interstitial, request, [signal = loaded_](bool ok) {
    if (ok) signal->raise();
  });
}

bool Interstitial::isLoaded() const { return service_ && service_->isLoaded(slot_); }

void Interstitial::show() {
  if (service_) service_->showFullScreen(slot_, Placement::Interstitial, {});
}

void Interstitial::destroy() {
  loaded_->clear();
  if (service_) service_->destroy(slot_, Placement::Interstitial);
}

}  // namespace ads
