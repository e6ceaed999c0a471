// AdMobRun: placements are owned here; the interstitial's loaded event only
// raises a flag that the frame step turns into the show, on the main thread.
#include "game/services/AdMobRun.h"

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/services/ConsentRequest.h"
#include "game/services/GameSettings.h"
#include "game/state/PrefKeys.h"
#include "sdk/ads/Banner.h"
#include "sdk/ads/Interstitial.h"

// Holds at most one banner and one interstitial, replacing the old placement on each new request.
// An interstitial usually takes two passes through showInterstialOnce: the first finds nothing
// loaded and requests one, the loaded event sets loadedPending_, and the next onUpdate calls the
// method again to show it.
void AdMobRun::describe(engine::ClassBuilder<AdMobRun>& b) {
  b.handler("RequestAds", &AdMobRun::RequestAds)
      .handler("showBanner", &AdMobRun::showBanner)
      .handler("hiddeBanner", &AdMobRun::hiddeBanner)
      .handler("showInterstialOnce", &AdMobRun::showInterstialOnce);
}

bool AdMobRun::consentAnswered() const { return ConsentRequest::answered(engine().store()); }

void AdMobRun::onCreate() {
  if (consentAnswered()) RequestBanner();
}

void AdMobRun::onUpdate() {
  // exchange reads and clears the flag in one step, so an event raised on the worker thread cannot
  // be lost between a test and a separate reset.
  if (loadedPending_.exchange(false)) showInterstialOnce();
}

void AdMobRun::onRemove() {
  loadedSubscription_.reset();  // first: no late loaded event may reach this component
  if (!consentAnswered()) return;
  if (banner) banner->destroy();
  if (interstitial) interstitial->destroy();
}

void AdMobRun::RequestAds() { RequestBanner(); }

void AdMobRun::showBanner() {
  if (banner) banner->show();
}

void AdMobRun::hiddeBanner() {
  if (banner) banner->hide();
}

void AdMobRun::showInterstialOnce() {
  if (interstitial && interstitial->isLoaded()) {
    interstitial->show();
    return;
  }
  RequestInterstitial();
}

void AdMobRun::HandleOnAdLoaded() { loadedPending_ = true; }

ads::AdRequest AdMobRun::CreateAdRequest() const {
  const auto& units = GameSettings::of(engine()).services.ads;
  return ConsentRequest::build(engine().store(), units ? units->testDeviceId : std::string());
}

void AdMobRun::RequestBanner() {
  const auto& units = GameSettings::of(engine()).services.ads;
  if (!units) return;  // no ads in this build
  // A repeated request replaces the banner, so the old one does not stay at the top beside the new
  // one.
  if (banner) banner->destroy();
  banner = std::make_shared<ads::Banner>(units->bannerUnitId, ads::AdSize::FullWidth, ads::AdPosition::Top);
  banner->load(CreateAdRequest());
}

void AdMobRun::RequestInterstitial() {
  const auto& units = GameSettings::of(engine()).services.ads;
  if (!units) return;
  // Unsubscribing before the old interstitial is destroyed keeps its loaded event from raising the
  // flag on behalf of the new one.
  loadedSubscription_.reset();
  if (interstitial) interstitial->destroy();
  interstitial = std::make_shared<ads::Interstitial>(units->interstitialUnitId);
  // Subscribed before load starts, so the loaded event cannot fire with nobody listening.
  loadedSubscription_ =
      std::make_shared<sdk::Subscription>(interstitial->onLoaded([this] { HandleOnAdLoaded(); }));
  interstitial->load(CreateAdRequest());
}
