// AdService: slot bookkeeping under one lock; loads and video ends are
// dispatcher jobs, and no lock is held while a placement's event is raised.
#include "sdk/ads/AdService.h"

#include <algorithm>
#include <cctype>

#include "sdk/ads/AdRequest.h"
#include "sdk/ads/RewardedVideo.h"

namespace ads {

namespace {

// Plays the part of an ad network on a clock the app moves forward. Each placement owns a numbered
// slot; load() schedules finishLoad, and showing a video schedules finishVideo. Both jobs carry
// the number of the load or play they belong to and do nothing if a newer one has replaced it.
// Events go to the relay, which advance() empties after running what is due. state() and restore()
// carry the slots and pending jobs over to a fresh service.
std::mutex currentMutex;
std::shared_ptr<AdService> running;

// Reads s without a bounds check, so the caller must have checked the length first.
bool digits(const std::string& s, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

using Placement = AdEvent::Placement;
using Action = AdEvent::Action;

}  // namespace

bool AdService::isAdUnitId(const std::string& id) {
  const std::string prefix = kPublisherPrefix;
  const std::size_t n = prefix.size();
  // 27 is 16 digits, the slash and 10 digits; with the 11-character prefix an id has 38
  // characters. The size test must stay first, as the fixed positions after it rely on it.
  return id.size() == n + 27 && id.compare(0, n, prefix) == 0 && digits(id, n, 16) && id[n + 16] == '/' &&
         digits(id, n + 17, 10);
}

bool AdService::isTestDeviceId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'A' || c > 'F')) return false;
  return true;
}

void AdService::start(AdConfig config) {
  // stop() locks currentMutex itself, so it has to run before the lock below; the mutex is not
  // recursive.
  stop();
  auto service = std::make_shared<AdService>(std::move(config));
  std::lock_guard lock(currentMutex);
  running = std::move(service);
}

void AdService::stop() {
  std::shared_ptr<AdService> old;
  {
    std::lock_guard lock(currentMutex);
    // Only the pointer is taken under the lock. The join happens outside it, because a job still
    // running may call current(), which would wait for this same lock.
    old = std::move(running);
  }
  if (old) old->dispatcher_.reset();  // joins the worker; the object lives on for its placements
}

std::shared_ptr<AdService> AdService::current() {
  std::lock_guard lock(currentMutex);
  return running;
}

AdService::AdService(AdConfig config)
    : config_(std::move(config)),
      relay_(config_.recorder),
      dispatcher_(std::make_unique<sdk::Dispatcher>(config_.delivery)),
      rewarded_(std::unique_ptr<RewardedVideo>(new RewardedVideo(*this))) {}

// Jobs hold a plain this. Left to member order, mutex_ and slots_ would be destroyed before
// dispatcher_, while a job could still use them, so the dispatcher goes first.
AdService::~AdService() { dispatcher_.reset(); }

void AdService::advance(double now) {
  if (dispatcher_) dispatcher_->advance(now);
  // Delivering after the clock has moved lets records from jobs run just above go out in the same
  // frame. It also works without a dispatcher, so records left over after stop() still arrive.
  relay_.deliver();
}

AdScreen AdService::screen() const {
  AdScreen out;
  std::lock_guard lock(mutex_);
  for (const auto& entry : slots_) {
    const Slot& slot = entry.second;
    if (slot.kind == Placement::Banner && slot.loaded && slot.visible && !slot.destroyed)
      out.banners.push_back(slot.unit);
  }
  out.interstitial = interstitialShown_ >= 0;
  out.video = videoShown_;
  // The clock may already be past the end while finishVideo has yet to run, so the rest is held at
  // zero. An end at 12.0 and a clock at 9.5 leave 2.5.
  if (videoShown_ && dispatcher_) out.videoLeft = std::max(0.0, videoEnds_ - dispatcher_->now());
  return out;
}

bool AdService::closeInterstitial() {
  {
    std::lock_guard lock(mutex_);
    if (interstitialShown_ < 0) return false;
    interstitialShown_ = -1;
  }
  record({Placement::Interstitial, Action::Close, {}, {}});
  return true;
}

bool AdService::closeVideo() {
  {
    std::lock_guard lock(mutex_);
    if (!videoShown_) return false;
    videoShown_ = false;
    ++plays_;  // the pending end of this play will find it gone: no reward
  }
  record({Placement::Rewarded, Action::Close, {}, {}});
  return true;
}

int AdService::addSlot(Placement kind, std::string unit) {
  std::lock_guard lock(mutex_);
  const int id = nextSlot_++;
  slots_[id].kind = kind;
  slots_[id].unit = std::move(unit);
  return id;
}

void AdService::load(int slot, Placement kind, const AdRequest& request, std::function<void(bool)> done) {
  std::uint64_t load = 0;
  double due = 0.0;
  {
    std::lock_guard lock(mutex_);
    Slot& s = slots_[slot];
    if (s.destroyed) return;
    // A new load gives up the ad the slot held, so nothing can be shown from it until this load
    // succeeds.
    s.loaded = false;
    // If load 2 starts while load 1 is on its way, loads becomes 2 and the job carrying 1 finds a
    // mismatch in finishLoad: no event, and its done is not called.
    load = ++s.loads;
    s.pending = dispatcher_ != nullptr;
    if (dispatcher_) {
      // At clock 10.0 with loadSeconds 1.5 the load falls due at 11.5; a negative setting counts
      // as no delay.
      due = dispatcher_->now() + std::max(0.0, config_.loadSeconds);
      s.due = due;
      // Loads and video ends draw from one counter, so state() can tell which of two jobs due at
      // the same time was scheduled first.
      s.order = ++scheduled_;
    }
  }
  record({kind, Action::Request, request.testDevices(), request.extras()});
  // With the dispatcher gone the request is still recorded, but done is not called.
  if (!dispatcher_) return;
  dispatcher_->scheduleAt(due, [this, slot, load, kind, done = std::move(done)] { finishLoad(slot, load, kind, done); });
}

void AdService::finishLoad(int slot, std::uint64_t load, Placement kind, const std::function<void(bool)>& done) {
  {
    std::lock_guard lock(mutex_);
    Slot& s = slots_[slot];
    if (s.destroyed || s.loads != load) return;
    s.loaded = config_.fill;
    s.pending = false;
  }
  record({kind, config_.fill ? Action::Loaded : Action::Failed, {}, {}});
  if (done) done(config_.fill);
}

bool AdService::isLoaded(int slot) const {
  std::lock_guard lock(mutex_);
  auto it = slots_.find(slot);
  return it != slots_.end() && it->second.loaded && !it->second.destroyed;
}

void AdService::setVisible(int slot, bool visible, Placement kind) {
  {
    std::lock_guard lock(mutex_);
    Slot& s = slots_[slot];
    if (s.destroyed) return;
    s.visible = visible;
  }
  record({kind, visible ? Action::Show : Action::Hide, {}, {}});
}

void AdService::destroy(int slot, Placement kind) {
  {
    std::lock_guard lock(mutex_);
    Slot& s = slots_[slot];
    if (s.destroyed) return;
    s.destroyed = true;
    s.pending = false;
    // Destroying the slot on the screen also takes the interstitial down, with a Destroy record
    // but no Close.
    if (interstitialShown_ == slot) interstitialShown_ = -1;
  }
  record({kind, Action::Destroy, {}, {}});
}

bool AdService::showFullScreen(int slot, Placement kind, std::function<void()> rewarded) {
  std::uint64_t play = 0;
  {
    std::lock_guard lock(mutex_);
    Slot& s = slots_[slot];
    const bool ready = s.loaded && !s.destroyed;
    if (ready) {
      s.loaded = false;  // a full-screen ad is shown once
      if (kind == Placement::Interstitial) {
        interstitialShown_ = slot;
      } else {
        videoShown_ = true;
        videoEnds_ = (dispatcher_ ? dispatcher_->now() : 0.0) + std::max(0.0, config_.videoSeconds);
        play = ++plays_;
        videoOrder_ = ++scheduled_;
      }
    }
    if (!ready) return false;
  }
  record({kind, Action::Show, {}, {}});
  if (kind == Placement::Rewarded && dispatcher_)
    dispatcher_->scheduleAt(videoEnds_, [this, play, rewarded = std::move(rewarded)] { finishVideo(play, rewarded); });
  return true;
}

void AdService::finishVideo(std::uint64_t play, const std::function<void()>& rewarded) {
  {
    std::lock_guard lock(mutex_);
    // Closing play 1 early raises plays_ to 2, so the next video is play 3. The old end job still
    // carries 1 and cannot reward or close the newer video.
    if (!videoShown_ || plays_ != play) return;
    videoShown_ = false;  // a video that ran to its end closes itself
  }
  record({Placement::Rewarded, Action::Rewarded, {}, {}});
  if (rewarded) rewarded();
}

AdState AdService::state() const {
  AdState out;
  if (dispatcher_) out.now = dispatcher_->now();
  std::lock_guard lock(mutex_);
  // The order number is paired with each entry only for sorting; it is not part of AdState.
  std::vector<std::pair<std::uint64_t, AdState::Due>> due;
  for (const auto& [id, s] : slots_) {
    // A destroyed slot shows and delivers nothing again: a long session's
    // menu visits leave hundreds of them.
    if (s.destroyed) continue;
    out.slots.push_back({id, s.kind, s.unit, s.loaded, s.visible, s.destroyed});
    if (s.pending) due.push_back({s.order, {id, s.due}});
  }
  if (videoShown_ && dispatcher_) due.push_back({videoOrder_, {-1, videoEnds_}});
  // The dispatcher runs what is due first, then what was scheduled first.
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    // Two loads due at 11.5 with orders 4 and 5 come out as 4, then 5; a job due at 11.0 precedes
    // both, whatever its order.
    return a.second.at != b.second.at ? a.second.at < b.second.at : a.first < b.first;
  });
  for (const auto& entry : due) out.pending.push_back(entry.second);
  out.nextSlot = nextSlot_;
  out.interstitialShown = interstitialShown_;
  out.video = videoShown_;
  out.videoEnds = videoEnds_;
  return out;
}

void AdService::restore(const AdState& state) {
  if (!dispatcher_) return;
  // The clock is set first, since the due times and the video's end in the state are points on it.
  dispatcher_->advance(state.now);
  {
    std::lock_guard lock(mutex_);
    slots_.clear();
    for (const AdState::Slot& s : state.slots) {
      Slot& slot = slots_[s.id];
      slot.kind = s.kind;
      slot.unit = s.unit;
      slot.loaded = s.loaded;
      slot.visible = s.visible;
      slot.destroyed = s.destroyed;
    }
    nextSlot_ = state.nextSlot;
    interstitialShown_ = state.interstitialShown;
    videoShown_ = state.video;
    videoEnds_ = state.videoEnds;
  }
  // Runs after the lock is released, because restoreDue takes mutex_ itself. Going through the
  // list in order gives rising order numbers, which keeps ties as they were.
  for (const AdState::Due& d : state.pending) restoreDue(d);
}

void AdService::restoreDue(const AdState::Due& d) {
  std::uint64_t ticket = 0;
  Placement kind = Placement::Rewarded;
  {
    std::lock_guard lock(mutex_);
    if (d.slot < 0) {
      // The state carries no play or load numbers, so each restored job draws a new one here, and
      // its finish method then finds a match.
      ticket = ++plays_;
      videoOrder_ = ++scheduled_;
    } else {
      Slot& s = slots_[d.slot];
      ticket = ++s.loads;
      kind = s.kind;
      s.pending = true;
      s.due = d.at;
      s.order = ++scheduled_;
    }
  }
  // The restored load gets an empty done, which finishLoad tests before calling.
  if (d.slot < 0)
    dispatcher_->scheduleAt(d.at, [this, ticket, signal = rewarded_->rewarded_] {
      // The callback given to showFullScreen is not in the state, so the reward is raised through
      // the signal of this service's own RewardedVideo.
      finishVideo(ticket, [signal] { signal->raise(); });
    });
  else
    dispatcher_->scheduleAt(d.at, [this, slot = d.slot, ticket, kind] { finishLoad(slot, ticket, kind, {}); });
}

void AdService::record(AdEvent event) { relay_.record(std::move(event)); }

}  // namespace ads
