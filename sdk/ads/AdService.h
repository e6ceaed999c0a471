// AdService: the in-process ad network behind every placement: load latency
// and fill, what is on the screen (banners, interstitial, video countdown),
// and the record of every request and call. One runs per process.
//
// Placements made while no service runs do nothing. The app advances the
// service with its clock every frame, draws screen() and forwards the
// player's close buttons.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/ads/AdEvent.h"
#include "sdk/ads/AdState.h"
#include "sdk/runtime/Dispatcher.h"
#include "sdk/runtime/Relay.h"

namespace ads {

class AdRequest;
class RewardedVideo;

struct AdConfig {
  sdk::Dispatcher::Mode delivery = sdk::Dispatcher::Mode::Inline;
  bool fill = true;            // false: every load fails
  double loadSeconds = 1.5;    // from load() to the loaded event
  double videoSeconds = 5.0;   // a rewarded video's length
  std::function<void(const AdEvent&)> recorder;  // called on the app thread
};

// What the player sees, for the app to draw.
struct AdScreen {
  std::vector<std::string> banners;  // units of visible banners, oldest first
  bool interstitial = false;
  bool video = false;
  double videoLeft = 0.0;  // seconds of the video still to run
};

class AdService {
 public:
  // Fixed start of every ad-unit id of this network (11 characters).
  static constexpr const char* kPublisherPrefix = "sim-ad-pub-";
  // "<prefix><16 digits>/<10 digits>".
  static bool isAdUnitId(const std::string& id);
  // 32 upper-case hexadecimal digits.
  static bool isTestDeviceId(const std::string& id);

  // Starts the service (stopping one that runs); the calling thread is the
  // app thread.
  static void start(AdConfig config);
  // Stops the worker and drops pending loads. Placements stay harmless.
  static void stop();
  // Delivers nothing more (before what the callbacks reach goes away).
  void halt() { dispatcher_.reset(); }
  static std::shared_ptr<AdService> current();

  explicit AdService(AdConfig config);
  ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // App thread, every frame: delivers due loads and records.
  void advance(double now);
  AdScreen screen() const;
  // The player's close buttons; false when nothing of that kind is shown.
  bool closeInterstitial();
  bool closeVideo();
  RewardedVideo& rewardedVideo() { return *rewarded_; }

  // Everything that decides what the service delivers from here on.
  AdState state() const;
  // Puts a fresh service (nothing loaded or scheduled yet) where `state` was:
  // its pending loads and video end fall due at the same times. A restored
  // load raises its events but calls no completion: the placement that asked
  // for it belonged to the scene before. A restored video still rewards.
  void restore(const AdState& state);

  // For the placements.
  int addSlot(AdEvent::Placement kind, std::string unit);
  void load(int slot, AdEvent::Placement kind, const AdRequest& request, std::function<void(bool)> done);
  bool isLoaded(int slot) const;
  void setVisible(int slot, bool visible, AdEvent::Placement kind);
  void destroy(int slot, AdEvent::Placement kind);
  // Interstitial and video: shows a loaded one; false (and nothing shown) otherwise.
  bool showFullScreen(int slot, AdEvent::Placement kind, std::function<void()> rewarded);
  void record(AdEvent event);

 private:
  struct Slot {
    AdEvent::Placement kind = AdEvent::Placement::Banner;
    std::string unit;
    bool loaded = false;
    bool visible = true;
    bool destroyed = false;
    std::uint64_t loads = 0;  // only the latest load may finish
    bool pending = false;     // the latest load has not finished
    double due = 0.0;
    std::uint64_t order = 0;  // when it was scheduled, among loads and video ends
  };
  void finishLoad(int slot, std::uint64_t load, AdEvent::Placement kind, const std::function<void(bool)>& done);
  void finishVideo(std::uint64_t play, const std::function<void()>& rewarded);
  void restoreDue(const AdState::Due& due);

  AdConfig config_;
  sdk::Relay<AdEvent> relay_;
  std::unique_ptr<sdk::Dispatcher> dispatcher_;
  mutable std::mutex mutex_;
  std::map<int, Slot> slots_;
  int nextSlot_ = 0;
  int interstitialShown_ = -1;
  bool videoShown_ = false;
  double videoEnds_ = 0.0;
  std::uint64_t plays_ = 0;
  std::uint64_t videoOrder_ = 0;
  std::uint64_t scheduled_ = 0;  // loads and video ends scheduled so far
  std::unique_ptr<RewardedVideo> rewarded_;
};

}  // namespace ads
