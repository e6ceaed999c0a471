// The services with a free-running SDK worker, as in the window: rewards,
// loaded events and results cross threads only through the flag, the frame
// step and the log's hand-off (run under ThreadSanitizer by tools/test).
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "engine/ui/Image.h"
#include "game/services/AdMobRun.h"
#include "game/services/Leaderboard.h"
#include "sdk/ads/RewardedVideo.h"

namespace {

constexpr int kPatience = 1000000;  // frames; the worker runs beside them

class ServiceThreads : public ServiceFixture {
 protected:
  ServiceThreads() { startServices(true, true, sdk::Dispatcher::Mode::Worker); }
};

TEST_F(ServiceThreads, RewardFromTheWorkerContinuesTheGame) {
  SceneOptions o;
  o.serviceComponents = R"(, {"type": "AdMobReward"})";
  start(1, 3000, o);
  ads::RewardedVideo& video = *ads::RewardedVideo::instance();
  ASSERT_NE(framesUntil([&] { return video.isLoaded(); }, kPatience), -1);
  reachPlayer();
  const int coins = pm().GetScore();
  controls().OnClickWatchVideo();
  auto* dialog = object("ContinueDialog").getComponent<engine::Image>();
  ASSERT_NE(framesUntil([&] { return !dialog->enabled(); }, kPatience), -1);
  EXPECT_EQ(pm().GetScore(), coins);
}

TEST_F(ServiceThreads, InterstitialAndSignInFromTheWorker) {
  store().setString(prefs::kMaxAdContentRating, "MA");
  store().setInt(prefs::kNpa, 0);
  store().setInt(prefs::kSignedGooglePlay, 1);
  loadServices(R"({"type": "AdMobRun"}, {"type": "Leaderboard"})");
  scene().find("InternalServices")->getComponent<AdMobRun>()->showInterstialOnce();
  ASSERT_NE(framesUntil([&] { return ads::AdService::current()->screen().interstitial; }, kPatience), -1);
  ASSERT_NE(framesUntil([&] { return !logLines().empty(); }, kPatience), -1);
  EXPECT_EQ(logLines(), (std::vector<std::string>{"Login Sucess"}));
}

TEST_F(ServiceThreads, SceneGoingWhileEventsAreDueIsSafe) {
  store().setString(prefs::kMaxAdContentRating, "MA");
  store().setInt(prefs::kNpa, 0);
  for (int round = 0; round < 50; ++round) {
    loadServices(R"({"type": "AdMobRun"}, {"type": "Leaderboard"})");
    scene().find("InternalServices")->getComponent<AdMobRun>()->showInterstialOnce();
    scene().find("InternalServices")->getComponent<Leaderboard>()->LogIn();
    frames(round % 7 * 15);  // some loads land before the scene goes, some after
  }
  loadServices("");
  frames(200);
  SUCCEED();
}

}  // namespace
