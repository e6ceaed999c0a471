// AdMobReward: the worker sets `rewarded`; the frame loop does the rest,
// through the same steps as a paid continue, without the payment.
#include "game/services/AdMobReward.h"

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/SceneLookup.h"
#include "game/gameplay/PlayerManager.h"
#include "game/hud/GamePlayControls.h"
#include "game/services/ConsentRequest.h"
#include "game/services/GameSettings.h"
#include "game/state/PrefKeys.h"
#include "sdk/ads/RewardedVideo.h"

// The placement and the atomic flag are no field types a scene or dump knows.
void AdMobReward::describe(engine::ClassBuilder<AdMobReward>& b) {
  b.handler("ShowRewardedAd", &AdMobReward::ShowRewardedAd);
}

void AdMobReward::onCreate() {
  if (!GameSettings::of(engine()).services.ads) return;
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
  continueTheOffer();
  rewarded = false;
  RequestRewardBasedVideo();
}

// Paid, given up or restarted while the video ran: the reward is spent on nothing.
void AdMobReward::continueTheOffer() {
  const game::SceneLookup find(*this, "onUpdate");
  auto* player = find.getTagged<PlayerManager>("Player");
  if (!player || !player->IsContinueOffered() || engine().store().getInt(prefs::kEnemyPalieteKartu) != offer) return;
  player->DestroyEnemies();
  player->ResumeGame();
  if (auto* controls = find.get<GamePlayControls>("InternalServices")) controls->HideContinueDialog();
}

bool AdMobReward::VideoReady() const { return rewardBasedVideo && rewardBasedVideo->isLoaded(); }

void AdMobReward::ShowRewardedAd() {
  if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) return;
  offer = engine().store().getInt(prefs::kEnemyPalieteKartu);
  rewardBasedVideo->show();
}

// Not before the age gate is answered: a request for a player of unknown age
// would go out with no rating and no under-age tag. Age asks again once it is.
void AdMobReward::RequestRewardBasedVideo() {
  if (!rewardBasedVideo || !ConsentRequest::answered(engine().store())) return;
  const AdUnits& units = *GameSettings::of(engine()).services.ads;
  rewardBasedVideo->load(ConsentRequest::build(engine().store(), units.testDeviceId), units.rewardedVideoUnitId);
}
