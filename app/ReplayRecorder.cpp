// ReplayRecorder: the start is taken before the scene's objects are made,
// because making them already draws numbers and writes the store; a re-run
// makes them again from the same state.
#include "app/ReplayRecorder.h"

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/store/PrefStore.h"
#include "sdk/ads/AdService.h"

namespace app {

ReplayRecorder::ReplayRecorder(engine::Engine& engine, GameModule& game, const Options& options, std::string build,
                               std::uint64_t contentHash, Keep keep)
    : engine_(engine), game_(game), options_(options), build_(std::move(build)), contentHash_(contentHash),
      keep_(std::move(keep)) {}

void ReplayRecorder::sceneBuilding() {
  finish();
  Replay r;
  r.build = build_;
  r.contentHash = contentHash_;
  r.seed = engine_.seed();
  r.random = engine_.random().state();
  r.effectsRandom = engine_.effectsRandom().state();
  r.screenWidth = engine_.screen().width();
  r.screenHeight = engine_.screen().height();
  r.orientation = static_cast<std::uint8_t>(engine_.screen().orientation());
  r.clock = engine_.clock().state();
  r.physicsSteps = engine_.physicsSteps();
  r.adFill = options_.adFill;
  r.gamesSignIn = options_.gamesSignIn;
  // The menu may have left loads on their way that end during the game.
  if (auto ads = ads::AdService::current()) r.ads = ads->state();
  const engine::Date today = engine_.today();
  r.year = today.year;
  r.month = today.month;
  r.day = today.day;
  for (const auto& [key, value] : engine_.store().all()) r.store.emplace_back(key, value);
  next_ = std::move(r);
}

void ReplayRecorder::sceneLoaded() {
  const std::optional<GameModule::Result> result = game_.result(engine_);
  if (!result) return;
  replay_ = std::move(next_);
  replay_.scene = engine_.scene().index();
  replay_.claim = Replay::Claim::of(*result);
  // A whole game at 60 frames a second, so steady play never grows the list.
  replay_.frames.reserve(12'000);
  recording_ = true;
  over_ = result->over;
  full_ = false;
  row_ = 0;
  width_ = replay_.screenWidth;
  height_ = replay_.screenHeight;
}

void ReplayRecorder::frameInput() {
  if (!recording_ || full_) return;
  if (replay_.frames.size() >= Replay::kMaxFrames) {
    full_ = true;
    return;
  }
  noteResize();
  engine::Input& input = engine_.input();
  input.roundPointer();
  Replay::Frame f;
  f.stepMillis = replay_.clock.virtualClock ? 0 : engine_.clock().lastStepMillis();
  f.down = input.touchCount() > 0;
  if (f.down) {
    f.x = static_cast<int>(input.pointerPosition().x);
    f.y = static_cast<int>(input.pointerPosition().y);
  }
  for (engine::Key k : input.keysDown()) f.keys.push_back(static_cast<std::uint8_t>(k));
  if (f.keys.size() > 16) f.keys.resize(16);
  replay_.frames.push_back(std::move(f));
}

void ReplayRecorder::frameEnd() {
  if (!recording_ || full_) return;
  const std::optional<GameModule::Result> result = game_.result(engine_);
  if (!result) return;
  replay_.claim = Replay::Claim::of(*result);
  const bool ended = result->over && !over_;
  over_ = result->over;
  if (!ended) return;
  std::string bytes = replay_.encode();
  engine_.replays().finished(bytes);
  if (keep_) row_ = keep_(replay_, bytes, row_);
}

void ReplayRecorder::delivery(std::uint8_t placement, std::uint8_t action) {
  if (!recording_ || full_) return;
  // Frames are taken at the end of the input phase, after the SDK's turn.
  replay_.deliveries.push_back({static_cast<std::uint32_t>(replay_.frames.size()), placement, action});
}

// A window or page resized changes the layout and where a touch lands.
void ReplayRecorder::noteResize() {
  const engine::Screen& screen = engine_.screen();
  if (screen.width() == width_ && screen.height() == height_) return;
  width_ = screen.width();
  height_ = screen.height();
  replay_.resizes.push_back({static_cast<std::uint32_t>(replay_.frames.size()), width_, height_});
}

void ReplayRecorder::uiAction(Replay::UiAction::Kind kind, const std::string& name, const std::string& text) {
  if (!recording_ || full_) return;
  // Past what a reader takes: a record that could not re-run is not kept.
  if (name.size() > Replay::kMaxText || text.size() > Replay::kMaxText) {
    full_ = true;
    return;
  }
  replay_.uiActions.push_back({static_cast<std::uint32_t>(replay_.frames.size()), kind, name, text});
}

void ReplayRecorder::finish() {
  if (!recording_) return;
  recording_ = false;
  if (full_ || replay_.frames.empty()) return;
  if (keep_) keep_(replay_, replay_.encode(), row_);
}

}  // namespace app
