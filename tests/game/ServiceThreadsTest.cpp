// The services with a free-running SDK worker, as in the window: rewards,
// loaded events and results cross threads only through the flag, the frame
// step and the log's hand-off (run under ThreadSanitizer by tools/test).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ServiceFixture.h"
#include "engine/ui/Image.h"
#include "game/services/MenuAds.h"
#include "game/services/Leaderboard.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/Interstitial.h"
#include "sdk/ads/RewardedVideo.h"

using namespace game;

namespace {

constexpr int kPatience = 1000000;  // frames; the worker runs beside them

// Loaded events counted outside the components they were for, so a late one
// is seen without touching what was removed.
struct LoadedCounts {
  std::atomic<int> heard{0};         // reached a component still in its scene
  std::atomic<int> late{0};          // reached a component after its onRemove
  std::atomic<int> afterRemoval{0};  // raised once the component had gone
};

// A probe's placement, with the test's own ear on it, outliving the probe.
struct KeptPlacement {
  std::shared_ptr<ads::Interstitial> placement;
  sdk::Subscription witness;
};
using Placements = std::vector<KeptPlacement>;

// Takes an interstitial's loaded event as MenuAds does (a handler on the
// worker, its subscription ended in onRemove), but its placement outlives it
// in the test's hands, so loads keep landing after the component went.
class LoadedProbe : public engine::ComponentOf<LoadedProbe> {
 public:
  LoadedProbe(std::shared_ptr<LoadedCounts> counts, Placements& keep) : counts_(std::move(counts)), keep_(&keep) {}
  LoadedProbe(const LoadedProbe& o) : ComponentOf(o), counts_(o.counts_), keep_(o.keep_) {}

  void onCreate() override {
    auto placement = std::make_shared<ads::Interstitial>("probe");
    subscription_ = placement->onLoaded([counts = counts_, gone = gone_] {
      // Lingers on the worker so that a removal in the same moment finds the
      // call running: it must wait for it, and no call may outlast it.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ++(*gone ? counts->late : counts->heard);
    });
    sdk::Subscription witness = placement->onLoaded([counts = counts_, gone = gone_] {
      if (*gone) ++counts->afterRemoval;
    });
    placement->load(ads::AdRequest::Builder().build());
    keep_->push_back({std::move(placement), std::move(witness)});
  }
  void onRemove() override {
    subscription_.reset();  // from here on no call of the handler runs or starts
    *gone_ = true;
  }

 private:
  std::shared_ptr<LoadedCounts> counts_;
  Placements* keep_;
  std::shared_ptr<std::atomic<bool>> gone_ = std::make_shared<std::atomic<bool>>(false);
  sdk::Subscription subscription_;
};

class ServiceThreads : public ServiceFixture {
 protected:
  ServiceThreads() { startServices(true, true, sdk::Dispatcher::Mode::Worker); }
};

TEST_F(ServiceThreads, RewardFromTheWorkerContinuesTheGame) {
  store().setString(prefs::kMaxAdContentRating, "MA");
  store().setInt(prefs::kNpa, 0);
  SceneOptions o;
  o.serviceComponents = R"(, {"type": "AdMobReward"})";
  start(1, 3000, o);
  ads::RewardedVideo& video = *ads::RewardedVideo::instance();
  ASSERT_NE(framesUntil([&] { return video.isLoaded(); }, kPatience), -1);
  // A loaded event the busy worker delivers late lets frames run on, and a
  // ball of the game's own may reach the player first: the offer is up either way.
  if (!pm().IsContinueOffered()) reachPlayer();
  ASSERT_TRUE(pm().IsContinueOffered());
  const int coins = pm().GetScore();
  controls().OnClickWatchVideo();
  auto* dialog = object("ContinueDialog").getComponent<engine::Image>();
  ASSERT_NE(framesUntil([&] { return !dialog->enabled(); }, kPatience), -1);
  EXPECT_EQ(pm().GetScore(), coins);
}

TEST_F(ServiceThreads, InterstitialAndSignInFromTheWorker) {
  store().setString(prefs::kMaxAdContentRating, "MA");
  store().setInt(prefs::kNpa, 0);
  store().setInt(prefs::kSignedIn, 1);
  loadServices(R"({"type": "AdMobRun"}, {"type": "Leaderboard"})");
  scene().find("InternalServices")->getComponent<MenuAds>()->showInterstialOnce();
  ASSERT_NE(framesUntil([&] { return ads::AdService::current()->screen().interstitial; }, kPatience), -1);
  ASSERT_NE(framesUntil([&] { return !logLines().empty(); }, kPatience), -1);
  EXPECT_EQ(logLines(), (std::vector<std::string>{"Login Sucess"}));
}

// ThreadSanitizer and AddressSanitizer watch the real components; the probe
// beside them counts what reached a component once it had gone.
TEST_F(ServiceThreads, SceneGoingWhileEventsAreDueIsSafe) {
  store().setString(prefs::kMaxAdContentRating, "MA");
  store().setInt(prefs::kNpa, 0);
  auto counts = std::make_shared<LoadedCounts>();
  Placements placements;
  for (int round = 0; round < 50; ++round) {
    loadServices(R"({"type": "AdMobRun"}, {"type": "Leaderboard"})");
    engine::GameObject& services = *scene().find("InternalServices");
    services.addComponent(std::make_unique<LoadedProbe>(counts, placements));
    scene().createPending();
    services.getComponent<MenuAds>()->showInterstialOnce();
    services.getComponent<Leaderboard>()->LogIn();
    frames(round % 7 * 15);  // some loads land before the scene goes, some after
  }
  loadServices("");
  // The last round's load lands after its scene went.
  ASSERT_NE(framesUntil([&] { return counts->afterRemoval > 0; }, kPatience), -1);
  frames(200);
  EXPECT_EQ(counts->late, 0) << counts->heard << " loaded events were heard in time, " << counts->afterRemoval
                             << " came after their component went";
}

}  // namespace
