// Engine: scene loading and the frame loop; scenes come and go on top of
// the services, which last the whole run.
#include "engine/core/Engine.h"

#include <cmath>

#include "engine/physics/PhysicsScene.h"
#include "engine/store/PrefStore.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Engine::Engine(EngineConfig config, std::unique_ptr<PrefStore> store)
    : EngineServices(std::move(config), std::move(store)) {}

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

bool Engine::loadSceneNow(int index, std::string& error) {
  if (!outsideHooks("loading scene " + std::to_string(index), error)) return false;
  if (index < 0 || index >= sceneCount()) {
    error = "scene index " + std::to_string(index) + " is not in the scene list (0 to " +
            std::to_string(sceneCount() - 1) + ")";
    return false;
  }
  const std::filesystem::path file = config().scenes[static_cast<std::size_t>(index)];
  return build(index, [&](SceneLoader& loader, Scene& scene) { return loader.load(file, scene); }, error);
}

bool Engine::loadSceneText(const std::string& json, std::string& error) {
  if (!outsideHooks("loading a scene", error)) return false;
  const std::filesystem::path file = config().contentDir / "scenes" / "inline.json";
  return build(0, [&](SceneLoader& loader, Scene& scene) { return loader.loadText(json, file, scene); }, error);
}

bool Engine::build(int index, const std::function<bool(SceneLoader&, Scene&)>& fill, std::string& error) {
  // Nothing but the store survives a load: the old scene goes entirely first.
  scene_.reset();
  for (auto& listener : buildListeners_) listener(index);
  auto next = std::make_unique<Scene>(*this, index);
  SceneLoader loader(registry());
  if (!config().contentDir.empty()) loader.setContentRoot(config().contentDir);
  if (!fill(loader, *next)) {
    error = loader.errorText();
    return false;
  }
  return install(std::move(next), index);
}

bool Engine::install(std::unique_ptr<Scene> next, int index) {
  scene_ = std::move(next);
  scene_->setLoadedAt(clock().now());
  scene_->createPending();
  for (auto& listener : sceneListeners_) listener(index);
  return true;
}

bool Engine::frame(const FrameHooks& hooks) {
  clock().tick();
  log().deliverPending();  // lines an SDK's worker wrote since the last frame
  input().beginFrame();
  if (hooks.input) hooks.input();
  if (scene_) {
    widgetsPlaced_ += UiSystem::layout(*scene_, screen().width(), screen().height());
    UiSystem::handleInput(*scene_, input(), screen().width(), screen().height());
    scene_->startPending();
    runFixedSteps();
    scene_->startPending();
    scene_->update();
  }
  if (scene_) widgetsPlaced_ += UiSystem::layout(*scene_, screen().width(), screen().height());
  if (hooks.render) hooks.render();
  if (scene_) scene_->processRemovals(clock().nowPrecise());
  if (hooks.afterRemovals) hooks.afterRemovals();
  if (pendingScene_ >= 0) {
    int index = pendingScene_;
    pendingScene_ = -1;
    if (!loadSceneNow(index, error_)) return false;
  }
  return !quitRequested_;
}

void Engine::runFixedSteps() {
  // Steps are counted from the clock, not accumulated, so they never drift.
  auto due = static_cast<std::uint64_t>(std::floor(clock().nowPrecise() / PhysicsScene::kStep + 1e-6));
  if (due <= stepsTaken_) return;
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

}  // namespace engine
