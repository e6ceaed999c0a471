// MenuAds: placements are owned here; the interstitial's loaded event only
// raises a flag that the frame step turns into the show, on the main thread.
#include "game/services/MenuAds.h"

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/services/ConsentRequest.h"
#include "game/services/GameSettings.h"
#include "game/state/PrefKeys.h"
#include "sdk/ads/Banner.h"
#include "sdk/ads/Interstitial.h"

namespace game {

void MenuAds::describe(engine::ClassBuilder<MenuAds>& b) {
  b.handler("RequestAds", &MenuAds::RequestAds)
      .handler("showBanner", &MenuAds::showBanner)
      .handler("hiddeBanner", &MenuAds::hiddeBanner)
      .handler("showInterstialOnce", &MenuAds::showInterstialOnce);
}

bool MenuAds::consentAnswered() const { return ConsentRequest::answered(engine().store()); }

void MenuAds::onCreate() {
  if (consentAnswered()) RequestBanner();
}

void MenuAds::onUpdate() {
  // The exchange reads and clears the flag in one step, so an event raised meanwhile on the worker
  // thread is kept for the next frame.
  if (loadedPending_.exchange(false)) showInterstialOnce();
}

void MenuAds::onRemove() {
  loadedSubscription_.reset();  // first: no late loaded event may reach this component
  if (!consentAnswered()) return;
  if (banner) banner->destroy();
  if (interstitial) interstitial->destroy();
}

void MenuAds::RequestAds() { RequestBanner(); }

void MenuAds::showBanner() {
  if (banner) banner->show();
}

void MenuAds::hiddeBanner() {
  if (banner) banner->hide();
}

// It takes two passes: the first call finds nothing loaded and requests, then the loaded event
// makes onUpdate call again, and that call shows. A call while one is still loading drops it and
// starts a new request.
void MenuAds::showInterstialOnce() {
  if (interstitial && interstitial->isLoaded()) {
    interstitial->show();
    return;
  }
  RequestInterstitial();
}

void MenuAds::HandleOnAdLoaded() { loadedPending_ = true; }

ads::AdRequest MenuAds::CreateAdRequest() const {
  const auto& units = GameSettings::of(engine()).services.ads;
  // Without ad settings the test device id is empty; both request methods return before reaching
  // here in that case.
  return ConsentRequest::build(engine().store(), units ? units->testDeviceId : std::string());
}

void MenuAds::RequestBanner() {
  const auto& units = GameSettings::of(engine()).services.ads;
  if (!units) return;  // no ads in this build
  // The earlier banner is destroyed before its replacement is made, so the component holds one at
  // a time.
  if (banner) banner->destroy();
  banner = std::make_shared<ads::Banner>(units->bannerUnitId, ads::AdSize::FullWidth, ads::AdPosition::Top);
  banner->load(CreateAdRequest());
}

void MenuAds::RequestInterstitial() {
  const auto& units = GameSettings::of(engine()).services.ads;
  if (!units) return;
  // The old subscription ends before its placement is destroyed, and the new one is made before
  // load, so even an immediate loaded event finds its listener.
  loadedSubscription_.reset();
  if (interstitial) interstitial->destroy();
  interstitial = std::make_shared<ads::Interstitial>(units->interstitialUnitId);
  loadedSubscription_ =
      std::make_shared<sdk::Subscription>(interstitial->onLoaded([this] { HandleOnAdLoaded(); }));
  interstitial->load(CreateAdRequest());
}

}  // namespace game
