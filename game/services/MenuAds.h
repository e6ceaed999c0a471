// MenuAds: the banner and the interstitial of the menu scene: a banner once
// the consent answers exist, shown and hidden on request; one interstitial
// per showInterstialOnce, shown on the frame after it has loaded.
#pragma once

#include <atomic>
#include <memory>

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "sdk/runtime/Subscription.h"

namespace ads {
class AdRequest;
class Banner;
class Interstitial;
}  // namespace ads

namespace game {

class MenuAds : public engine::ComponentOf<MenuAds> {
 public:
  static void describe(engine::ClassBuilder<MenuAds>& b);

  MenuAds() = default;
  // A copy owns no placements; its onCreate makes its own.
  MenuAds(const MenuAds& other) : ComponentOf(other) {}

  void onCreate() override;
  void onUpdate() override;
  void onRemove() override;

  void RequestAds();
  void showBanner();
  void hiddeBanner();
  void showInterstialOnce();
  // Runs on the SDK's worker thread: hands the event to the next frame.
  void HandleOnAdLoaded();

 private:
  bool consentAnswered() const;
  ads::AdRequest CreateAdRequest() const;
  void RequestBanner();
  void RequestInterstitial();

  std::shared_ptr<ads::Banner> banner;
  std::shared_ptr<ads::Interstitial> interstitial;
  std::shared_ptr<sdk::Subscription> loadedSubscription_;
  std::atomic<bool> loadedPending_{false};
};

}  // namespace game
