// AdMobReward: the worker sets `rewarded`; the frame loop does the rest,
// through the same steps as a paid continue, without the payment.
#include "game/services/AdMobReward.h"

#include "engine/core/Engine.h"
#include "game/SceneLookup.h"
#include "game/gameplay/PlayerManager.h"
#include "game/hud/GamePlayControls.h"
#include "game/services/ConsentRequest.h"
#include "game/services/ServiceSettings.h"
#include "sdk/ads/RewardedVideo.h"

// The placement and the atomic flag are no field types a scene or dump knows.
void AdMobReward::describe(engine::ClassBuilder<AdMobReward>& b) {
  b.handler("ShowRewardedAd", &AdMobReward::ShowRewardedAd);
}

void AdMobReward::onCreate() {
  if (!ServiceSettings::current().ads) return;
  rewardBasedVideo = ads::RewardedVideo::instance();
  if (!rewardBasedVideo) return;
  subscription_ = std::make_shared<sdk::Subscription>(
      rewardBasedVideo->onRewarded([this] { HandleRewardBasedVideoRewarded(); }));
  RequestRewardBasedVideo();
}

void AdMobReward::onRemove() { subscription_.reset(); }

void AdMobReward::HandleRewardBasedVideoRewarded() { rewarded = true; }

void AdMobReward::onUpdate() {
  if (!rewarded) return;
  const game::SceneLookup find(*this, "onUpdate");
  if (auto* player = find.getTagged<PlayerManager>("Player")) {
    player->DestroyEnemies();
    player->ResumeGame();
  }
  if (auto* controls = find.get<GamePlayControls>("InternalServices")) controls->HideContinueDialog();
  rewarded = false;
  RequestRewardBasedVideo();
}

void AdMobReward::ShowRewardedAd() {
  if (rewardBasedVideo && rewardBasedVideo->isLoaded()) rewardBasedVideo->show();
}

void AdMobReward::RequestRewardBasedVideo() {
  if (!rewardBasedVideo) return;
  const AdUnits& units = *ServiceSettings::current().ads;
  rewardBasedVideo->load(ConsentRequest::build(engine().store(), units.testDeviceId), units.rewardedVideoUnitId);
}
