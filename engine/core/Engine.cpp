// Engine: service ownership, scene loading and the frame loop.
// Owns the services for the whole run; scenes come and go under it.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/audio/server/AudioDevice.h"
#include "engine/EngineClasses.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/store/PrefStore.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Runs the game frame by frame around one current scene. A frame ticks the clock, takes input,
// catches up on physics, updates and renders, then processes removals and last carries out a
// requested scene change. Loading by index or from text first passes the hook guard, then shares
// build() and install(). Sound clips and the press voice belong to the current audio device, while
// master volume is kept here and handed to each new one.
Engine::Engine(EngineConfig config, std::unique_ptr<PrefStore> store)
    : config_(std::move(config)),
      clock_(config_.virtualClock ? Clock::virtualClock(config_.fps) : Clock::realClock()),
      random_(config_.seed),
      effectsRandom_(config_.seed ^ 0x5EEDull),
      content_(config_.contentDir),
      store_(store ? std::move(store) : PrefStore::inMemory()) {
  registerEngineClasses(registry_);
}

Engine::~Engine() {
  // Components may reach the engine from onRemove: tear the scene down first.
  scene_.reset();
}

bool Engine::outsideHooks(const std::string& action, std::string& error) const {
  if (!inHooks()) return true;
  error = action + " refused: asked from inside a component hook or button handler, it would free the scene "
                   "while it runs; call Engine::loadScene(index), which loads at the end of the frame";
  return false;
}

// Null is accepted and leaves the engine silent. The press voice is reset along with the clips
// because its id also came from the old device.
void Engine::setAudio(std::unique_ptr<AudioDevice> audio) {
  audio_ = std::move(audio);
  clips_.clear();  // ids of the old device
  sounds_.pressVoice() = VoiceId{};
  if (audio_) audio_->setMasterVolume(masterVolume_);
}

void Engine::setMasterVolume(float volume) {
  // NaN has to be caught first: std::clamp would pass it through, since its comparisons are all
  // false.
  masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (audio_) audio_->setMasterVolume(masterVolume_);
}

bool Engine::loadSceneNow(int index, std::string& error) {
  if (!outsideHooks("loading scene " + std::to_string(index), error)) return false;
  if (index < 0 || index >= sceneCount()) {
    error = "scene index " + std::to_string(index) + " is not in the scene list (0 to " +
            std::to_string(sceneCount() - 1) + ")";
    return false;
  }
  const std::filesystem::path file = config_.scenes[static_cast<std::size_t>(index)];
  return build(index, [&](SceneLoader& loader, Scene& scene) { return loader.load(file, scene); }, error);
}

bool Engine::loadSceneText(const std::string& json, std::string& error) {
  if (!outsideHooks("loading a scene", error)) return false;
  const std::filesystem::path file = config_.contentDir / "scenes" / "inline.json";
  // Scene listeners are told index 0 here, whatever the scene list holds.
  return build(0, [&](SceneLoader& loader, Scene& scene) { return loader.loadText(json, file, scene); }, error);
}

bool Engine::build(int index, const std::function<bool(SceneLoader&, Scene&)>& fill, std::string& error) {
  // Nothing but the store survives a load: the old scene goes entirely first.
  scene_.reset();
  auto next = std::make_unique<Scene>(*this, index);
  SceneLoader loader(registry_);
  if (!config_.contentDir.empty()) loader.setContentRoot(config_.contentDir);
  // Until the fill succeeds the engine has no scene, so a failed load leaves hasScene() false
  // rather than the old scene in place.
  if (!fill(loader, *next)) {
    error = loader.errorText();
    return false;
  }
  return install(std::move(next), index);
}

bool Engine::install(std::unique_ptr<Scene> next, int index) {
  scene_ = std::move(next);
  // scene_ is already set, so code run from here that asks for scene() gets the new one; listeners
  // follow once creation is done.
  scene_->createPending();
  for (auto& listener : sceneListeners_) listener(index);
  return true;
}

bool Engine::frame(const FrameHooks& hooks) {
  clock_.tick();
  log_.deliverPending();  // lines an SDK's worker wrote since the last frame
  input_.beginFrame();
  if (hooks.input) hooks.input();
  if (scene_) {
    // Placed before input, so clicks meet widgets where they are now; the layout after update()
    // catches what this frame moved before rendering.
    widgetsPlaced_ += UiSystem::layout(*scene_, screen_.width(), screen_.height());
    UiSystem::handleInput(*scene_, input_, screen_.width(), screen_.height());
    scene_->startPending();
    runFixedSteps();
    // Repeated so that whatever the physics steps left pending starts before update().
    scene_->startPending();
    scene_->update();
  }
  if (scene_) widgetsPlaced_ += UiSystem::layout(*scene_, screen_.width(), screen_.height());
  if (hooks.render) hooks.render();
  if (scene_) scene_->processRemovals(clock_.nowPrecise());
  if (hooks.afterRemovals) hooks.afterRemovals();
  if (pendingScene_ >= 0) {
    int index = pendingScene_;
    // Cleared before loading, so a request made while the new scene is created survives to the
    // next frame.
    pendingScene_ = -1;
    if (!loadSceneNow(index, error_)) return false;
  }
  return !quitRequested_;
}

// With 0.02 s steps, 0.05 s on the clock gives 2.5, so 2 steps are due. The 1e-6 keeps a quotient
// such as 4.9999999 from losing a step to rounding.
void Engine::runFixedSteps() {
  // Steps are counted from the clock, not accumulated, so they never drift.
  auto due = static_cast<std::uint64_t>(std::floor(clock_.nowPrecise() / PhysicsScene::kStep + 1e-6));
  if (due <= stepsTaken_) return;
  // After a 2 s stall from zero, 100 steps are due: the count jumps to 90 and ten run. The skipped
  // ones still count in physicsSteps().
  if (due - stepsTaken_ > kMaxStepsPerFrame) stepsTaken_ = due - kMaxStepsPerFrame;
  while (stepsTaken_ < due) {
    ++stepsTaken_;
    fixedStep();
  }
}

void Engine::fixedStep() {
  HookScope hooks(*this);  // trigger enters run inside the step
  scene_->fixedUpdate();
  scene_->physics().step();
}

ClipId Engine::soundClip(const std::string& name, float pitch) {
  if (!audio_ || name.empty()) return ClipId{};
  // Pitches a thousandth apart share a clip: no two are told apart by ear.
  const long thousandths = std::isfinite(pitch) ? std::lround(pitch * 1000.0f) : 0;
  // Pitch 1.0004 rounds to 1000 and uses the plain name; 1.5 gets the suffix @1500.
  const std::string key = thousandths == 1000 ? name : name + "@" + std::to_string(thousandths);
  auto it = clips_.find(key);
  if (it != clips_.end()) return it->second;
  std::filesystem::path file;
  std::string problem;
  ClipId id;
  if (content_.find(ContentResolver::Kind::Sound, name, file, problem))
    id = audio_->loadClip(file, problem, static_cast<float>(thousandths) / 1000.0f);
  else problem = "audio: cannot load '" + file.string() + "': " + problem;
  if (id.isNull()) errors() << config_.programName << ": sound: " << problem << "\n";  // not the game log
  // A failed load is cached as null too, so it is neither retried nor reported again until
  // setAudio() empties the map.
  clips_[key] = id;
  return id;
}

void Engine::playPressSound() {
  const std::string& clip = sounds_.pressClip();
  if (clip.empty()) return;
  if (audio_) {
    const ClipId id = soundClip(clip);
    if (id.isNull()) return;  // named once on the error stream
    VoiceId& voice = sounds_.pressVoice();
    // Made on first use and then reused, so presses share one voice.
    if (voice.isNull()) voice = audio_->createVoice();
    audio_->play(voice, id);
  }
  // Reached without a device as well, so listeners hear of the press in a silent run.
  sounds_.tell(clip, 1.0f, masterVolume_ <= 0.0f);
}

std::ostream& Engine::errors() {
  static std::ostream nowhere(nullptr);  // no buffer: writes go nowhere
  return config_.errors ? *config_.errors : nowhere;
}

void Engine::openLink(const std::string& url) {
  links_.push_back(url);
  if (linkOpener_) linkOpener_(url);
  else warn("open link " + url);
}

void Engine::warn(const std::string& message) {
  warnings_.push_back(message);
  errors() << config_.programName << ": warning: " << message << "\n";
  for (const auto& listener : warningListeners_) listener(message);
}

}  // namespace engine
