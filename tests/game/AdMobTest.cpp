// The game's ads: the consent extras of every request, the banner's life,
// one interstitial per call shown from the frame loop, and the rewarded
// video that continues a lost game for free.
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/ContinueVideo.h"
#include "game/services/MenuAds.h"
#include "game/services/ConsentRequest.h"
#include "sdk/ads/RewardedVideo.h"

using namespace game;

namespace {

using Extras = ads::AdRequest::Extras;

// Checks the ad components against a simulated ad service whose events are recorded in order, so
// most tests compare lists such as request, loaded, show. The first part tables how stored consent
// answers become request extras. The rest builds a scene with one ad component and steps frames
// while loads come back, ads show and videos end. Consent must be stored before the scene is made,
// because the components read it and send their first request at creation. Loaded ads and rewards
// take effect in a frame, not inside the service's own callback.
struct ConsentCase {
  const char* rating;  // null: key absent
  int npa;             // -1: key absent
  int underAge;        // -1: key absent
  Extras extras;
};

class ConsentRequestTable : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(ConsentRequestTable, ExtrasFollowTheStoredAnswers) {
  const ConsentCase& c = GetParam();
  auto store = engine::PrefStore::inMemory();
  // An absent answer is left out of the store altogether, so the builder meets a missing key and
  // not some default value.
  if (c.rating) store->setString(prefs::kMaxAdContentRating, c.rating);
  if (c.npa >= 0) store->setInt(prefs::kNpa, c.npa);
  if (c.underAge >= 0) store->setInt(prefs::kTagForUnderAgeOfConsent, c.underAge);
  ads::AdRequest r = ConsentRequest::build(*store, "0123456789ABCDEF0123456789ABCDEF");
  // The device id passed in is added after the simulator's entry, and the order is part of the
  // check.
  EXPECT_EQ(r.testDevices(), (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
  // The rating entry is expected in every case and comes first; the case lists only what follows
  // it.
  Extras expected = {{"max_ad_content_rating", c.rating ? c.rating : ""}};
  expected.insert(expected.end(), c.extras.begin(), c.extras.end());
  EXPECT_EQ(r.extras(), expected);
}

// An under-age answer of 1 decides alone: with npa 1 or 0 beside it, only the under-age tag is
// sent. Otherwise npa 1 adds its own extra. Any other value, such as 2, counts for neither, so 2
// and 2 together add nothing.
INSTANTIATE_TEST_SUITE_P(
    Ads, ConsentRequestTable,
    ::testing::Values(ConsentCase{nullptr, -1, -1, {}},                                    // before the age gate
                      ConsentCase{"T", -1, -1, {}},                                        // age given, no answer yet
                      ConsentCase{"G", 1, 1, {{"tag_for_under_age_of_consent", "true"}}},  // under age
                      ConsentCase{"PG", 0, 1, {{"tag_for_under_age_of_consent", "true"}}},  // under age, later yes
                      ConsentCase{"MA", 1, 0, {{"npa", "1"}}},                             // refused
                      ConsentCase{"MA", 1, -1, {{"npa", "1"}}},
                      ConsentCase{"MA", 0, 0, {}},                                         // given
                      ConsentCase{"MA", 2, 0, {}},                                         // 2 is not set
                      ConsentCase{"T", 1, 2, {{"npa", "1"}}},                              // 2: npa decides
                      ConsentCase{"T", 2, 2, {}}));

class AdMobRunTest : public ServiceFixture {
 protected:
  MenuAds& run() { return *scene().find("InternalServices")->getComponent<MenuAds>(); }
  // Stores both keys that the ads wait for. Call it before loadServices, since the banner is
  // requested while the component is being created. The default npa of 0 adds no extra to the
  // requests; 1 does.
  void consent(int npa = 0) {
    store().setString(prefs::kMaxAdContentRating, "MA");
    store().setInt(prefs::kNpa, npa);
  }
  // Counts the banners visible on the simulated screen, not the ones requested: a hidden banner is
  // not counted.
  std::size_t banners() { return ads::AdService::current()->screen().banners.size(); }
};

TEST_F(AdMobRunTest, NoBannerBeforeBothConsentKeysAndShowHideDoNothingWithoutOne) {
  store().setString(prefs::kMaxAdContentRating, "T");  // age given, consent not answered
  loadServices(R"({"type": "AdMobRun"})");
  // Neither call may create a banner by itself, and the frames after them leave time for a late
  // request to turn up.
  run().showBanner();
  run().hiddeBanner();
  frames(120);
  EXPECT_TRUE(adActions(Placement::Banner).empty());
}

TEST_F(AdMobRunTest, BannerRequestedAtCreationWithTheStoredExtrasAndShowsItself) {
  consent(1);
  loadServices(R"({"type": "AdMobRun"})");
  // Checked before any frame has run, so the request must come from the creation itself.
  ASSERT_EQ(requests(Placement::Banner).size(), 1u);
  EXPECT_EQ(requests(Placement::Banner)[0]->extras, (Extras{{"max_ad_content_rating", "MA"}, {"npa", "1"}}));
  frames(100);
  EXPECT_EQ(banners(), 1u);
  run().hiddeBanner();
  EXPECT_EQ(banners(), 0u);
  run().showBanner();
  EXPECT_EQ(banners(), 1u);
}

TEST_F(AdMobRunTest, SecondRequestDestroysTheFirstBannerBeforeMakingTheNext) {
  consent();
  loadServices(R"({"type": "AdMobRun"})");
  run().RequestAds();
  frames(100);
  // Creation makes the first banner and RequestAds replaces it before it has loaded. Only one
  // loaded event follows, so the destroyed banner never reports back, and at no time are there
  // two.
  EXPECT_EQ(adActions(Placement::Banner), (std::vector<std::string>{"request", "destroy", "request", "loaded"}));
  EXPECT_EQ(banners(), 1u);
}

TEST_F(AdMobRunTest, RemovalWithBothConsentKeysDestroysBannerThenInterstitial) {
  consent();
  loadServices(R"({"type": "AdMobRun"})");
  run().showInterstialOnce();
  // Drops the events of the requests, so that what is left comes from the removal alone.
  adEvents.clear();
  loadServices("");
  // The interstitial was requested but has not loaded yet, and it is destroyed all the same. The
  // size is asserted first because the lines below index into the list.
  ASSERT_EQ(adEvents.size(), 2u);
  EXPECT_EQ(adEvents[0].placement, Placement::Banner);
  EXPECT_EQ(adEvents[1].placement, Placement::Interstitial);
  EXPECT_EQ(adEvents[1].action, ads::AdEvent::Action::Destroy);

}

TEST_F(AdMobRunTest, NothingIsDestroyedWhenAConsentKeyIsMissingAtRemoval) {
  // Only the rating is stored and npa stays absent, which is enough to turn off the clean-up at
  // removal, even though ads were asked for in the meantime.
  store().setString(prefs::kMaxAdContentRating, "T");
  loadServices(R"({"type": "AdMobRun"})");
  run().RequestAds();  // the consent path requests without the creation test
  run().showInterstialOnce();
  loadServices("");
  for (const auto& e : adEvents) EXPECT_NE(e.action, ads::AdEvent::Action::Destroy);
}

TEST_F(AdMobRunTest, OneInterstitialPerCallShownFromTheFrameAfterItLoads) {
  consent();
  loadServices(R"({"type": "AdMobRun"})");
  run().showInterstialOnce();
  EXPECT_EQ(adActions(Placement::Interstitial), (std::vector<std::string>{"request"}));
  // The loaded event, delivered between frames, shows nothing: the next frame does.
  ads::AdService::current()->advance(now() + 2.0);
  EXPECT_EQ(adActions(Placement::Interstitial), (std::vector<std::string>{"request", "loaded"}));
  frame();
  EXPECT_EQ(adActions(Placement::Interstitial), (std::vector<std::string>{"request", "loaded", "show"}));
  EXPECT_TRUE(ads::AdService::current()->screen().interstitial);
  ads::AdService::current()->closeInterstitial();
  frames(200);
  // Request, loaded, show and close make four. The 200 frames after the close add nothing, so one
  // call leads to one showing and the component does not ask again on its own.
  EXPECT_EQ(adActions(Placement::Interstitial).size(), 4u);  // no second show
}

TEST_F(AdMobRunTest, LoadedInterstitialIsShownAtOnceWithoutARequest) {
  consent();
  loadServices(R"({"type": "AdMobRun"})");
  run().showInterstialOnce();
  frames(120);
  ads::AdService::current()->closeInterstitial();
  // Loaded again by a fresh request, then shown at once.
  run().showInterstialOnce();
  frames(120);
  ads::AdService::current()->closeInterstitial();
  const auto before = adEvents.size();
  // Two full rounds. Closing leaves the used interstitial in place; it is the second call that
  // destroys it, just before requesting the next.
  EXPECT_EQ(adActions(Placement::Interstitial),
            (std::vector<std::string>{"request", "loaded", "show", "close", "destroy", "request", "loaded", "show",
                                      "close"}));
  EXPECT_EQ(adEvents.size(), before);
}

class AdMobRewardTest : public ServiceFixture {
 protected:
  // Virtual, so that the classes below can start the same game with other answers or other
  // services.
  void SetUp() override { startWith(true); }
  void startWith(bool answered) {
    // The answers go into the store before start() builds the scene, since the component requests
    // its video at creation only if both are there.
    if (answered) {
      store().setString(prefs::kMaxAdContentRating, "MA");
      store().setInt(prefs::kNpa, 1);
    }
    SceneOptions o;
    o.serviceComponents = R"(, {"type": "AdMobReward"})";
    start(1, 5000, o);
  }
  ContinueVideo& reward() { return *scene().find("InternalServices")->getComponent<ContinueVideo>(); }
  // The image's enabled flag stands for the whole offer: on while the player is asked, off once
  // the game goes on.
  bool continueShown() { return object("ContinueDialog").getComponent<engine::Image>()->enabled(); }
  // Enough frames for the load asked for at creation to come back. Tests that want the video still
  // loading leave this out.
  void videoLoaded() { frames(100); }
};

TEST_F(AdMobRewardTest, RequestedAtCreationOnceTheAgeGateIsAnswered) {
  ASSERT_EQ(requests(Placement::Rewarded).size(), 1u);
  EXPECT_EQ(requests(Placement::Rewarded)[0]->extras, (Extras{{"max_ad_content_rating", "MA"}, {"npa", "1"}}));
}

class AdMobRewardBeforeTheGateTest : public AdMobRewardTest {
 protected:
  void SetUp() override { startWith(false); }
};

// The same call is made with no key, with the rating alone and with both, and only the last one
// sends a request. An npa of 0 is an answer too: it opens the gate but adds no extra.
TEST_F(AdMobRewardBeforeTheGateTest, NothingIsRequestedUntilBothAnswersAreStored) {
  frames(100);
  reward().RequestRewardBasedVideo();
  EXPECT_TRUE(requests(Placement::Rewarded).empty()) << "age unknown";
  store().setString(prefs::kMaxAdContentRating, "T");
  reward().RequestRewardBasedVideo();
  EXPECT_TRUE(requests(Placement::Rewarded).empty()) << "consent not answered";
  store().setInt(prefs::kNpa, 0);
  reward().RequestRewardBasedVideo();
  ASSERT_EQ(requests(Placement::Rewarded).size(), 1u);
  EXPECT_EQ(requests(Placement::Rewarded)[0]->extras, (Extras{{"max_ad_content_rating", "T"}}));
}

TEST_F(AdMobRewardTest, WatchedVideoContinuesOnTheNextFrameForFreeAndRequestsTheNext) {
  videoLoaded();
  reachPlayer();
  ASSERT_TRUE(continueShown());
  // The score is what a continue could be paid from, so it is noted before the video and must be
  // the same afterwards.
  const int coins = pm().GetScore();
  controls().OnClickWatchVideo();
  EXPECT_EQ(adActions(Placement::Rewarded).back(), "show");
  // The worker's handler only raises the flag: nothing changes until a frame runs.
  frames(60);
  // Called by hand while the video is still playing, in place of the service's own reward. The
  // offer must still be up right after it, and the single frame that follows closes the offer,
  // clears the balls and requests the next video.
  reward().HandleRewardBasedVideoRewarded();
  EXPECT_TRUE(continueShown());
  frame();
  EXPECT_FALSE(continueShown());
  EXPECT_EQ(allBalls(), 0);
  EXPECT_EQ(pm().GetScore(), coins);
  EXPECT_EQ(requests(Placement::Rewarded).size(), 2u);
}

TEST_F(AdMobRewardTest, VideoThatRunsToItsEndContinuesTheGame) {
  videoLoaded();
  reachPlayer();
  controls().OnClickWatchVideo();
  // Here the reward comes from the video itself. The wait ends as soon as the offer closes, and -1
  // means that this did not happen within 400 frames.
  const int took = framesUntil([&] { return !continueShown(); }, 400);
  ASSERT_NE(took, -1);
  EXPECT_EQ(adActions(Placement::Rewarded),
            (std::vector<std::string>{"request", "loaded", "show", "rewarded", "request"}));
}

TEST_F(AdMobRewardTest, ButtonDoesNothingWithoutALoadedVideo) {
  reachPlayer();  // before the load has come back
  // Guards the premise: had reaching the offer taken longer, the video could be loaded by now and
  // the click would rightly show it.
  ASSERT_LT(now(), 1.5f);
  controls().OnClickWatchVideo();
  frames(30);
  EXPECT_TRUE(continueShown());
  // The click is not remembered either: no show follows in the frames after it.
  EXPECT_EQ(adActions(Placement::Rewarded), (std::vector<std::string>{"request"}));
}

TEST_F(AdMobRewardTest, VideoClosedEarlyGrantsNothingAndIsNotReloaded) {
  videoLoaded();
  reachPlayer();
  controls().OnClickWatchVideo();
  frames(60);
  ads::AdService::current()->closeVideo();
  // Long enough for a reward or a new request to appear, if closing early led to one.
  frames(400);
  EXPECT_TRUE(continueShown());
  EXPECT_EQ(requests(Placement::Rewarded).size(), 1u);
  controls().OnClickWatchVideo();  // nothing loaded any more
  // A show would have added an event after the close, so the close still being last means the
  // click did nothing.
  EXPECT_EQ(adActions(Placement::Rewarded).back(), "close");
}

// The offer's video button is live only while a video is loaded; otherwise
// it is greyed with a note, and it comes alive when a load comes back.
TEST_F(AdMobRewardTest, VideoButtonFollowsTheVideo) {
  // Button and note are opposites while the offer is up: either the button can be pressed or the
  // note says why not. Once the offer is cancelled the note goes as well.
  auto live = [&] { return object("WatchVideoButton").getComponent<engine::Button>()->interactable; };
  auto note = [&] { return object("WatchVideoNote").getComponent<engine::Text>()->enabled(); };
  reachPlayer();  // still loading
  ASSERT_LT(now(), 1.5f);
  EXPECT_FALSE(live());
  EXPECT_TRUE(note());
  EXPECT_EQ(object("WatchVideoNote").getComponent<engine::Text>()->content, "no video right now");
  frames(100);  // loaded while the offer shows
  EXPECT_TRUE(live());
  EXPECT_FALSE(note());
  controls().OnClickWatchVideo();
  frames(60);
  ads::AdService::current()->closeVideo();  // closed early: nothing loaded any more
  // The button follows the video's state from frame to frame, so the early close needs a frame to
  // reach it.
  frames(2);
  EXPECT_FALSE(live());
  EXPECT_TRUE(note());
  controls().OnClickCancelContinue();
  EXPECT_FALSE(note()) << "hidden with the offer";
}

class AdMobRewardUnfilledTest : public AdMobRewardTest {
 protected:
  void SetUp() override {
    // The services the fixture began with are stopped and started again so that loads fail. This
    // comes before startWith, because the component sends its request as soon as it is created.
    ads::AdService::stop();
    games::GamesService::stop();
    startServices(false);
    startWith(true);
  }
};

TEST_F(AdMobRewardUnfilledTest, FailedFillLeavesTheVideoButtonGreyed) {
  frames(100);
  // The failure is not followed by another request, so the button has nothing to wait for.
  ASSERT_EQ(adActions(Placement::Rewarded), (std::vector<std::string>{"request", "failed"}));
  reachPlayer();
  frames(30);
  EXPECT_FALSE(object("WatchVideoButton").getComponent<engine::Button>()->interactable);
  EXPECT_TRUE(object("WatchVideoNote").getComponent<engine::Text>()->enabled());
}

TEST_F(AdMobRewardTest, RemovedComponentDropsItsSubscription) {
  ads::RewardedVideo& video = *ads::RewardedVideo::instance();
  // Exactly one, taken by the component in the scene. It has to be given back when the component
  // goes, or the video would call into an object that no longer exists.
  EXPECT_EQ(video.subscribers(), 1u);
  videoLoaded();
  // Started directly on the video, without the offer, since only the subscription matters here.
  video.show();
  loadServices("");  // the scene goes while the video plays
  EXPECT_EQ(video.subscribers(), 0u);
  frames(400);  // the reward arrives with no component to take it
  // A component that was still listening would have requested the next video after the reward, so
  // the reward being last shows that nobody reacted to it.
  EXPECT_EQ(adActions(Placement::Rewarded).back(), "rewarded");
}

}  // namespace
