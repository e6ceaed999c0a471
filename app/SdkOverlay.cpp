// SdkOverlay: each close button tells its service; the view drops the
// widgets on the next frame.
#include "app/SdkOverlay.h"

#include "sdk/ads/AdService.h"
#include "sdk/games/GamesService.h"

namespace app {

void SdkOverlay::describe(engine::ClassBuilder<SdkOverlay>& b) {
  b.handler("OnCloseInterstitial", &SdkOverlay::OnCloseInterstitial)
      .handler("OnCloseVideo", &SdkOverlay::OnCloseVideo)
      .handler("OnCloseLeaderboard", &SdkOverlay::OnCloseLeaderboard);
}

void SdkOverlay::OnCloseInterstitial() {
  if (auto s = ads::AdService::current()) s->closeInterstitial();
}

void SdkOverlay::OnCloseVideo() {
  if (auto s = ads::AdService::current()) s->closeVideo();
}

void SdkOverlay::OnCloseLeaderboard() {
  if (auto s = games::GamesService::current()) s->closeLeaderboard();
}

}  // namespace app
