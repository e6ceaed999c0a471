// The ad stand-in: requests recorded as built, loads on the service clock,
// banners that show themselves, one-shot interstitials, and rewarded videos
// that pay only when watched to the end.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdService.h"
#include "sdk/ads/Banner.h"
#include "sdk/ads/Interstitial.h"
#include "sdk/ads/RewardedVideo.h"

namespace {

using Action = ads::AdEvent::Action;
using Placement = ads::AdEvent::Placement;

// Drives the ad service with a hand-set clock, so nothing comes due until a test moves the time
// on. The fixture starts a service before each test, its recorder appends to events, and the tests
// compare that list and the screen with what they expect. In these tests a load lands 1.5 s after
// it is asked for and a rewarded video runs 5 s. The state test at the end does without the
// fixture: it restores one service's state into a second and runs both on over the same time
// steps.
class AdsSdk : public ::testing::Test {
 protected:
  // SetUp has already started a filling, inline service, so a test that wants another kind calls
  // stop() and then this again. events is not cleared here: records from before a restart would
  // stay in the list.
  void start(bool fill = true, sdk::Dispatcher::Mode mode = sdk::Dispatcher::Mode::Inline) {
    ads::AdConfig c;
    c.delivery = mode;
    c.fill = fill;
    // The recorder holds the fixture's address, so the service must be stopped before events is
    // gone; TearDown does that.
    c.recorder = [this](const ads::AdEvent& e) { events.push_back(e); };
    ads::AdService::start(std::move(c));
  }
  void SetUp() override { start(); }
  void TearDown() override { ads::AdService::stop(); }

  // t is a point on the service clock, not a step: at(1.5) and then at(3.5) moves it on by 2 s.
  void at(double t) { ads::AdService::current()->advance(t); }
  ads::AdScreen screen() { return ads::AdService::current()->screen(); }
  static ads::AdRequest request() {
    return ads::AdRequest::Builder().addTestDevice("SIMULATOR").addExtra("npa", "1").build();
  }
  // Keeps the recorded order but drops the other placements, so a test may use several at once and
  // still compare an exact list.
  std::vector<std::string> actions(Placement p) {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.placement == p) out.push_back(ads::AdEvent::name(e.action));
    return out;
  }

  std::vector<ads::AdEvent> events;
};

TEST_F(AdsSdk, RequestIsRecordedWithItsEntriesInOrder) {
  ads::Banner banner("sim-ad-pub-1234567890123456/0000000001", ads::AdSize::FullWidth, ads::AdPosition::Top);
  banner.load(ads::AdRequest::Builder()
                  .addTestDevice("SIMULATOR")
                  .addTestDevice("0123456789ABCDEF0123456789ABCDEF")
                  .addExtra("max_ad_content_rating", "")
                  .addExtra("npa", "1")
                  .build());
  // The clock has not moved, so the request is recorded by load() itself. ASSERT rather than
  // EXPECT, because the lines below index events[0].
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].placement, Placement::Banner);
  EXPECT_EQ(events[0].action, Action::Request);
  EXPECT_EQ(events[0].testDevices, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
  // An extra with an empty value still counts as an entry and must not be dropped.
  EXPECT_EQ(events[0].extras, (ads::AdRequest::Extras{{"max_ad_content_rating", ""}, {"npa", "1"}}));
}

TEST_F(AdsSdk, BannerShowsItselfOnceLoadedHidesAndGoesOnDestroy) {
  ads::Banner banner("unit-b", ads::AdSize::FullWidth, ads::AdPosition::Top);
  banner.load(request());
  // Asked for at 0, the load is due at 1.5: 1.4 is just short of it, and 1.5 itself is enough.
  at(1.4);
  EXPECT_TRUE(screen().banners.empty());
  at(1.5);
  EXPECT_EQ(screen().banners, (std::vector<std::string>{"unit-b"}));
  banner.hide();
  EXPECT_TRUE(screen().banners.empty());
  banner.show();
  EXPECT_EQ(screen().banners.size(), 1u);
  banner.destroy();
  banner.show();  // a destroyed banner stays gone
  EXPECT_TRUE(screen().banners.empty());
  // Appearing on load is recorded as "loaded" alone. The one "show" comes from the call after
  // hide(); the call after destroy() adds nothing.
  EXPECT_EQ(actions(Placement::Banner), (std::vector<std::string>{"request", "loaded", "hide", "show", "destroy"}));
}

TEST_F(AdsSdk, NoFillLeavesEveryPlacementEmpty) {
  ads::AdService::stop();
  start(false);
  ads::Banner banner("unit-b", ads::AdSize::FullWidth, ads::AdPosition::Top);
  ads::Interstitial inter("unit-i");
  int loaded = 0;
  sdk::Subscription s = inter.onLoaded([&] { ++loaded; });
  banner.load(request());
  inter.load(request());
  ads::RewardedVideo::instance()->load(request(), "unit-r");
  at(10);
  EXPECT_TRUE(screen().banners.empty());
  EXPECT_FALSE(inter.isLoaded());
  EXPECT_FALSE(ads::RewardedVideo::instance()->isLoaded());
  EXPECT_EQ(loaded, 0);
  // The missing ad still ends in an event, "failed", while the onLoaded handler stays silent.
  EXPECT_EQ(actions(Placement::Interstitial), (std::vector<std::string>{"request", "failed"}));
}

TEST_F(AdsSdk, InterstitialRaisesLoadedThenShowsOnceUntilClosed) {
  ads::Interstitial inter("unit-i");
  bool loadedSeen = false;
  // The handler asks isLoaded() from inside the callback, so the ad must already count as loaded
  // when the event is raised.
  sdk::Subscription s = inter.onLoaded([&] { loadedSeen = inter.isLoaded(); });
  inter.show();  // not loaded: nothing
  EXPECT_FALSE(screen().interstitial);
  inter.load(request());
  at(1.5);
  EXPECT_TRUE(loadedSeen);
  inter.show();
  // The first show() uses up the load, so this one does nothing: one "show" in the list below, and
  // isLoaded() is false while the ad is still on screen.
  inter.show();
  EXPECT_TRUE(screen().interstitial);
  EXPECT_FALSE(inter.isLoaded());
  EXPECT_TRUE(ads::AdService::current()->closeInterstitial());
  EXPECT_FALSE(screen().interstitial);
  // With nothing left to close the call returns false and records no second "close".
  EXPECT_FALSE(ads::AdService::current()->closeInterstitial());
  EXPECT_EQ(actions(Placement::Interstitial), (std::vector<std::string>{"request", "loaded", "show", "close"}));
}

TEST_F(AdsSdk, DestroyedInterstitialsLateLoadReachesNoHandler) {
  int loaded = 0;
  sdk::Subscription s;
  {
    ads::Interstitial inter("unit-i");
    s = inter.onLoaded([&] { ++loaded; });
    inter.load(request());
    inter.destroy();
  }
  {
    // The second way to go: no destroy() call, just the end of the scope. s outlives the block, so
    // it is not the subscription's own scope ending that keeps the handler quiet.
    ads::Interstitial dropped("unit-i");
    s = dropped.onLoaded([&] { ++loaded; });
    dropped.load(request());
  }
  at(5);
  EXPECT_EQ(loaded, 0);
}

TEST_F(AdsSdk, RewardedVideoPaysAtItsEndAndNotWhenClosedEarly) {
  ads::RewardedVideo& video = *ads::RewardedVideo::instance();
  int rewards = 0;
  sdk::Subscription s = video.onRewarded([&] { ++rewards; });
  video.load(request(), "unit-r");
  at(1.5);
  ASSERT_TRUE(video.isLoaded());
  video.show();
  EXPECT_FALSE(video.isLoaded());
  at(3.5);
  EXPECT_TRUE(screen().video);
  // Shown at 1.5 and now at 3.5, the video has run 2 of its 5 s, which leaves 3. It ends at 6.5,
  // the next step.
  EXPECT_DOUBLE_EQ(screen().videoLeft, 3.0);
  at(6.5);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(screen().video);

  video.load(request(), "unit-r");
  // The used-up video needs a new load: asked for at 6.5, it lands at 8.0.
  at(8.0);
  video.show();
  at(10.0);
  EXPECT_TRUE(ads::AdService::current()->closeVideo());
  // Left alone, the video shown at 8.0 would have ended at 13.0. The clock goes well past that to
  // show that closing it at 10.0 cancelled the reward for good.
  at(20.0);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(actions(Placement::Rewarded), (std::vector<std::string>{"request", "loaded", "show", "rewarded", "request",
                                                                     "loaded", "show", "close"}));
}

TEST_F(AdsSdk, WorkerEventsAreRecordedOnTheAppThread) {
  ads::AdService::stop();
  start(true, sdk::Dispatcher::Mode::WorkerInStep);
  ads::RewardedVideo& video = *ads::RewardedVideo::instance();
  std::atomic<bool> rewarded{false};
  std::thread::id rewardThread;
  sdk::Subscription s = video.onRewarded([&] {
    // The thread id is a plain variable, so it is written before the atomic flag; the test reads
    // the flag first and only then the id.
    rewardThread = std::this_thread::get_id();
    rewarded = true;
  });
  video.load(request(), "unit-r");
  at(1.5);
  video.show();
  at(6.5);
  // Nothing waits here: in this mode the worker's handler has to be done by the time at() returns.
  EXPECT_TRUE(rewarded);
  EXPECT_NE(rewardThread, std::this_thread::get_id());
  EXPECT_EQ(actions(Placement::Rewarded), (std::vector<std::string>{"request", "loaded", "show", "rewarded"}));
}

TEST_F(AdsSdk, PlacementsWithoutARunningServiceDoNothing) {
  ads::AdService::stop();
  // Callers have to expect null here, while banners and interstitials can still be built and
  // called without a service.
  EXPECT_EQ(ads::RewardedVideo::instance(), nullptr);
  ads::Banner banner("unit-b", ads::AdSize::FullWidth, ads::AdPosition::Top);
  banner.load(request());
  banner.show();
  ads::Interstitial inter("unit-i");
  inter.load(request());
  EXPECT_FALSE(inter.isLoaded());
  EXPECT_TRUE(events.empty());
}

TEST(AdsSdkIds, UnitAndTestDeviceForms) {
  EXPECT_TRUE(ads::AdService::isAdUnitId("sim-ad-pub-1234567890123456/0123456789"));
  // Each form breaks one thing: empty, 15 digits instead of 16 before the slash, a dash for the
  // slash, a letter among the last ten digits, a wrong prefix.
  for (const char* bad : {"", "sim-ad-pub-123456789012345/0123456789", "sim-ad-pub-1234567890123456-0123456789",
                          "sim-ad-pub-1234567890123456/012345678x", "xim-ad-pub-1234567890123456/0123456789"})
    EXPECT_FALSE(ads::AdService::isAdUnitId(bad)) << bad;
  EXPECT_TRUE(ads::AdService::isTestDeviceId("0123456789ABCDEF0123456789ABCDEF"));
  EXPECT_FALSE(ads::AdService::isTestDeviceId("0123456789abcdef0123456789ABCDEF"));
  EXPECT_FALSE(ads::AdService::isTestDeviceId("0123456789ABCDEF"));
}

}  // namespace

// A replay starts its scene from the state the scene before left behind:
// the restored service must deliver what was on its way at the same times,
// in the same order, and show what was shown.
TEST(AdsSdkState, ARestoredServiceDeliversWhatWasOnItsWayAtTheSameTimes) {
  // Times are compared as exact doubles. That works because both runs reach them by the same
  // additions from the same starting value. t is the step at which an event came, not the moment
  // it was due.
  struct Timed {
    double t;
    Placement placement;
    Action action;
    bool operator==(const Timed&) const = default;
  };
  struct Run {
    std::vector<Timed> events;
    double now = 0.0;
    int rewards = 0;
    // The callbacks hold this Run's address, so a Run must stay where it was built. Members go in
    // reverse order: first the subscription, then the service, and only then the events its
    // recorder writes to.
    std::unique_ptr<ads::AdService> service;
    sdk::Subscription reward;
    explicit Run(sdk::Dispatcher::Mode mode) {
      ads::AdConfig c;
      c.delivery = mode;
      c.recorder = [this](const ads::AdEvent& e) { events.push_back({now, e.placement, e.action}); };
      service = std::make_unique<ads::AdService>(std::move(c));
      reward = service->rewardedVideo().onRewarded([this] { ++rewards; });
    }
    void to(double t) {
      // Stops with now at t or up to one step past it, and that last value is not yet passed to
      // advance(); the next call of to() begins with it.
      for (; now < t; now += 0.05) service->advance(now);
    }
  };
  const ads::AdRequest req = ads::AdRequest::Builder().build();
  struct Case {
    const char* name;
    std::function<void(ads::AdService&, Run&)> before;  // what the scene before did, up to its end
  };
  const std::vector<Case> cases = {
      {"a banner's load on its way",
       [&](ads::AdService& s, Run& r) {
         s.load(s.addSlot(Placement::Banner, "b"), Placement::Banner, req, {});
         r.to(0.4);
       }},
      {"loads due together, the later slot asked first",
       [&](ads::AdService& s, Run& r) {
         // Slot 0 is the rewarded video's, so the banner gets a later number but asks first. Both
         // loads fall due at the same moment, and the ordered event lists show whether the
         // restored service breaks the tie the same way.
         const int banner = s.addSlot(Placement::Banner, "b");
         r.to(0.3);
         s.load(banner, Placement::Banner, req, {});
         s.load(0, Placement::Rewarded, req, {});
         r.to(0.5);
       }},
      {"a loaded banner hidden, a reload superseding a load",
       [&](ads::AdService& s, Run& r) {
         const int banner = s.addSlot(Placement::Banner, "b");
         s.load(banner, Placement::Banner, req, {});
         s.load(0, Placement::Rewarded, req, {});
         r.to(1.0);
         // Asked for again at about 1.0, before the first load lands at 1.5, so the due time moves
         // to about 2.5. At the snapshot near 2.0 the banner has loaded and this load is still on
         // its way.
         s.load(0, Placement::Rewarded, req, {});
         r.to(2.0);
         s.setVisible(banner, false, Placement::Banner);
       }},
      {"a long session: slots made and destroyed by the hundred",
       [&](ads::AdService& s, Run& r) {
         for (int i = 0; i < 300; ++i) {
           const int banner = s.addSlot(Placement::Banner, "b");
           s.load(banner, Placement::Banner, req, {});
           s.destroy(banner, Placement::Banner);
         }
         s.load(0, Placement::Rewarded, req, {});
         r.to(0.4);
         EXPECT_EQ(s.state().slots.size(), 1u) << "destroyed slots are no state";
       }},
      {"a video half watched",
       [&](ads::AdService& s, Run& r) {
         s.load(0, Placement::Rewarded, req, {});
         r.to(2.0);
         // A failed ASSERT leaves only this lambda; the test itself goes on with the state reached
         // so far.
         ASSERT_TRUE(s.rewardedVideo().isLoaded());
         s.rewardedVideo().show();
         r.to(4.0);
       }},
  };
  for (sdk::Dispatcher::Mode mode : {sdk::Dispatcher::Mode::Inline, sdk::Dispatcher::Mode::WorkerInStep}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Run recorded(mode);
      c.before(*recorded.service, recorded);
      const ads::AdState state = recorded.service->state();
      // Drops what came before the snapshot, which the restored service cannot repeat. rewards
      // needs no reset: no video has reached its end by then in these cases.
      recorded.events.clear();
      Run again(mode);
      // Both runs must step from the very same value, or the times in their events would differ.
      again.now = recorded.now;
      again.service->restore(state);
      EXPECT_EQ(again.service->state(), state);
      for (Run* run : {&recorded, &again}) {
        run->to(12.0);
        // A slot made after the restore must behave alike in both too. Two more seconds are enough
        // for its load to land.
        run->service->load(run->service->addSlot(Placement::Interstitial, "i"), Placement::Interstitial, req, {});
        run->to(14.0);
      }
      EXPECT_EQ(again.events, recorded.events);
      EXPECT_EQ(again.rewards, recorded.rewards);
      EXPECT_EQ(again.service->screen().banners, recorded.service->screen().banners);
      EXPECT_EQ(again.service->state(), recorded.service->state());
    }
  }
}
