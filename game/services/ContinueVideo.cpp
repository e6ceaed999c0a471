// ContinueVideo: the worker sets `rewarded`; the frame loop does the rest,
// through the same steps as a paid continue, without the payment.
#include "game/services/ContinueVideo.h"

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/SceneLookup.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/RoundEvents.h"
#include "game/services/ConsentRequest.h"
#include "game/services/GameSettings.h"
#include "game/state/PrefKeys.h"
#include "sdk/ads/RewardedVideo.h"

namespace game {

// The placement and the atomic flag are no field types a scene or dump knows.
void ContinueVideo::describe(engine::ClassBuilder<ContinueVideo>& b) {
  b.handler("ShowRewardedAd", &ContinueVideo::ShowRewardedAd);
}

void ContinueVideo::onCreate() {
  if (!GameSettings::of(engine()).services.ads) return;
  rewardBasedVideo = ads::RewardedVideo::instance();
  if (!rewardBasedVideo) return;
  subscription_ = std::make_shared<sdk::Subscription>(
      rewardBasedVideo->onRewarded([this] { HandleRewardBasedVideoRewarded(); }));
  RequestRewardBasedVideo();
}

void ContinueVideo::onRemove() { subscription_.reset(); }

void ContinueVideo::HandleRewardBasedVideoRewarded() { rewarded = true; }

void ContinueVideo::onUpdate() {
  if (!rewarded) return;
  continueTheOffer();
  rewarded = false;
  RequestRewardBasedVideo();
}

// Paid, given up or restarted while the video ran: the reward is spent on nothing.
void ContinueVideo::continueTheOffer() {
  RoundEvents& events = RoundEvents::of(scene());
  const GameController* player = events.controller();
  // The controller stands on the object tagged "Player": that is what the scene lacks.
  if (!player) game::SceneLookup(*this, "onUpdate").lacksTagged("Player");
  if (!player || !player->IsContinueOffered() || engine().store().getInt(prefs::kContinueOffers) != offer) return;
  events.continued();
}

bool ContinueVideo::VideoReady() const { return rewardBasedVideo && rewardBasedVideo->isLoaded(); }

void ContinueVideo::ShowRewardedAd() {
  if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) return;
  offer = engine().store().getInt(prefs::kContinueOffers);
  rewardBasedVideo->show();
}

// Not before the age gate is answered: a request for a player of unknown age
// would go out with no rating and no under-age tag. Age asks again once it is.
void ContinueVideo::RequestRewardBasedVideo() {
  if (!rewardBasedVideo || !ConsentRequest::answered(engine().store())) return;
  const AdUnits& units = *GameSettings::of(engine()).services.ads;
  rewardBasedVideo->load(ConsentRequest::build(engine().store(), units.testDeviceId), units.rewardedVideoUnitId);
}

}  // namespace game
