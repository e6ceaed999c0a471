// ReplayPlayer: the next frame's clock step is handed over at the end of the
// one before, because the clock ticks before any input is fed.
#include "app/ReplayPlayer.h"

#include "app/UiActions.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "sdk/ads/AdService.h"

namespace app {

namespace {

// With more than this many touches held, frameInput drops the oldest for each new one.
constexpr std::size_t kTrail = 24;  // frames of finger drawn behind it

}  // namespace

// Order matters: the clock's saved state goes in before the first step, which would otherwise be
// overwritten.
void ReplayPlayer::restore(engine::Engine& engine) {
  engine.clock().restore(replay_.clock);
  engine.restorePhysicsSteps(replay_.physicsSteps);
  engine.random().reseed(replay_.random);
  engine.effectsRandom().reseed(replay_.effectsRandom);
  width_ = replay_.screenWidth;
  height_ = replay_.screenHeight;
  engine.screen().setSize(width_, height_);
  engine.screen().setOrientation(static_cast<engine::Orientation>(replay_.orientation));
  for (const auto& [key, value] : replay_.store) {
    if (const int* n = std::get_if<int>(&value)) engine.store().setInt(key, *n);
    else engine.store().setString(key, std::get<std::string>(value));
  }
  if (auto ads = ads::AdService::current(); ads && replay_.ads) ads->restore(*replay_.ads);
  // Frame 0 has no frameEnd before it, so its step is handed over here; frameEnd of frame 0 then
  // gives frame 1's, and so on.
  if (!replay_.frames.empty()) engine.clock().stepBy(replay_.frames.front().stepMillis);
}

// Walks the resizes once, so they must stand in frame order. One per frame is enough, as the
// recorder notes at most one before it adds each frame.
void ReplayPlayer::frameStart(engine::Engine& engine) {
  const std::vector<Replay::Resize>& resizes = replay_.resizes;
  if (nextResize_ < resizes.size() && resizes[nextResize_].frame == next_) {
    width_ = resizes[nextResize_].width;
    height_ = resizes[nextResize_].height;
    ++nextResize_;
  }
  // Set on each frame, not just at a resize, so a size set from elsewhere in between does not last
  // into this frame's layout.
  engine.screen().setSize(width_, height_);
}

// Several actions may carry the same frame number; they run in recorded order, before this frame's
// touch and keys are set.
void ReplayPlayer::frameInput(engine::Engine& engine) {
  if (next_ >= replay_.frames.size()) return;
  // After the SDKs' turn, as the script's own commands ran.
  while (nextUi_ < replay_.uiActions.size() && replay_.uiActions[nextUi_].frame == next_)
    carryOut(engine, replay_.uiActions[nextUi_++]);
  const Replay::Frame& f = replay_.frames[next_];
  engine.input().setTouch(f.down, static_cast<float>(f.x), static_cast<float>(f.y));
  for (std::uint8_t k : f.keys) engine.input().pressKey(static_cast<engine::Key>(k));
  if (f.down) trail_.push_back(f);
  // A lifted finger's trail shrinks by one position a frame: 24 positions are gone after 24 frames
  // without a touch.
  if (trail_.size() > kTrail || (!f.down && !trail_.empty())) trail_.erase(trail_.begin());
}

// With 3 frames, the ends of frames 0 and 1 hand over the steps of 1 and 2, and the end of frame 2
// runs check. Later calls return at once, so check runs a single time.
void ReplayPlayer::frameEnd(engine::Engine& engine) {
  if (next_ >= replay_.frames.size()) return;
  ++next_;
  if (next_ < replay_.frames.size()) engine.clock().stepBy(replay_.frames[next_].stepMillis);
  else check(engine);
}

// next_ moves only in frameEnd, so an ad event in the SDKs' turn gets the number the recorder gave
// it: the count of frames already taken.
void ReplayPlayer::delivery(std::uint8_t placement, std::uint8_t action) {
  if (next_ < replay_.frames.size()) seen_.push_back({static_cast<std::uint32_t>(next_), placement, action});
}

// An empty problem means the action worked. Only the first failure is kept, and the re-run goes
// on; check reports it at the end.
void ReplayPlayer::carryOut(engine::Engine& engine, const Replay::UiAction& action) {
  using Kind = Replay::UiAction::Kind;
  const std::string problem = action.kind == Kind::Click  ? UiActions::click(engine, action.name)
                              : action.kind == Kind::Press ? UiActions::press(engine, action.name)
                                                           : UiActions::type(engine, action.name, action.text);
  if (problem.empty() || !uiProblem_.empty()) return;
  const char* what = action.kind == Kind::Click ? "click" : action.kind == Kind::Press ? "press" : "type";
  uiProblem_ = std::string("re-run ends differently: the recorded ") + what + " of '" + action.name + "' at frame " +
               std::to_string(action.frame) + " did nothing (" + problem + ")";
}

// The first difference found becomes the refusal. A failed button comes first, since a differing
// result may just follow from it.
void ReplayPlayer::check(engine::Engine& engine) {
  checked_ = true;
  const std::optional<GameModule::Result> result = game_ ? game_->result(engine) : std::nullopt;
  // Taken before the early returns, so a refused re-run still has its report line.
  if (game_) report_ = game_->report(engine);
  if (!uiProblem_.empty()) {
    refusal_ = uiProblem_;
    return;
  }
  if (!result) {
    refusal_ = "re-run ends differently: it claims " + replay_.claim.text() + ", the re-run has no game";
    return;
  }
  const Replay::Claim got = Replay::Claim::of(*result);
  if (!(got == replay_.claim)) {
    refusal_ = "re-run ends differently: it claims " + replay_.claim.text() + ", the re-run gives " + got.text();
    return;
  }
  // Frame, placement and action are compared in order, so the two counts in the message can be
  // equal and the deliveries still differ.
  if (seen_ != replay_.deliveries)
    refusal_ = "re-run ends differently: " + std::to_string(replay_.deliveries.size()) + " ad deliveries recorded, " +
               std::to_string(seen_.size()) + " in the re-run or at other frames";
}

}  // namespace app
