// ContinueVideo: the app-wide rewarded video as a map scene uses it: requested
// when the component is made and after each reward; a reward continues the
// lost game for free on the next frame.
#pragma once

#include <atomic>
#include <memory>

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "sdk/runtime/Subscription.h"

namespace ads {
class RewardedVideo;
}

namespace game {

class ContinueVideo : public engine::ComponentOf<ContinueVideo> {
 public:
  static void describe(engine::ClassBuilder<ContinueVideo>& b);

  ContinueVideo() = default;
  // A copy starts unsubscribed; its onCreate subscribes it.
  ContinueVideo(const ContinueVideo& other) : ComponentOf(other) {}

  void onCreate() override;
  void onUpdate() override;
  void onRemove() override;

  void ShowRewardedAd();
  // Whether a video is loaded and would play now: false while it loads,
  // after a failed fill and once one was shown (closed early included).
  bool VideoReady() const;
  // Loads the app-wide video with the stored answers, once they exist.
  void RequestRewardBasedVideo();
  // Runs on the SDK's worker thread: only raises the flag.
  void HandleRewardBasedVideoRewarded();

 private:
  void continueTheOffer();

  ads::RewardedVideo* rewardBasedVideo = nullptr;  // not owned; null without ads
  std::atomic<bool> rewarded{false};
  // The continue offer (its count in the scene visit) that asked for the
  // video: a reward continues that lost game only, never one moved on since.
  int offer = 0;
  // Ends with the component, so a late reward never reaches a removed one.
  std::shared_ptr<sdk::Subscription> subscription_;
};

}  // namespace game
