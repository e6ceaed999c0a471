// Engine: the scene host on top of the services it hands out
// (EngineServices): the current scene, scene loading by index and the frame
// loop: fixed physics steps, per-frame hooks, rendering, end-of-frame
// removals, then a pending scene load.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineServices.h"

namespace engine {

class Scene;
class SceneLoader;

// Points in a frame where the app (window, script runner) steps in.
struct FrameHooks {
  std::function<void()> input;          // after the clock ticks, before physics
  std::function<void()> render;         // after the per-frame hooks
  std::function<void()> afterRemovals;  // after removals, before a scene load
};

class Engine : public EngineServices {
 public:
  Engine(EngineConfig config, std::unique_ptr<PrefStore> store);
  ~Engine();

  bool hasScene() const { return scene_ != nullptr; }
  Scene& scene() { return *scene_; }
  int sceneCount() const { return static_cast<int>(config().scenes.size()); }
  // Replaces the current scene at once; false with a message when the file is
  // bad, or when asked from inside a hook (see HookScope).
  bool loadSceneNow(int index, std::string& error);
  // Replaces the current scene with one built from JSON text (tests, tools).
  bool loadSceneText(const std::string& json, std::string& error);
  // Replaces the current scene at the end of this frame: the way game code
  // changes scenes.
  void loadScene(int index) { pendingScene_ = index; }
  // A scene load is asked for and happens at the end of this frame.
  bool leavingScene() const { return pendingScene_ >= 0; }

  // Marks component code running (hooks, button handlers): the scene is being
  // walked, so loading or clearing it now would free what is in use.
  class HookScope {
   public:
    explicit HookScope(Engine& engine) : engine_(engine) { ++engine_.hookDepth_; }
    ~HookScope() { --engine_.hookDepth_; }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

   private:
    Engine& engine_;
  };
  bool inHooks() const { return hookDepth_ > 0; }
  // True outside hooks; inside, false with `error` saying that `action` is
  // refused and that loadScene() is the way.
  bool outsideHooks(const std::string& action, std::string& error) const;
  void addSceneListener(std::function<void(int)> listener) { sceneListeners_.push_back(std::move(listener)); }
  // Called once the old scene is gone and before the next one's objects are
  // made (a replay takes the state the new scene starts from here).
  void addSceneBuildListener(std::function<void(int)> listener) { buildListeners_.push_back(std::move(listener)); }

  // Runs one frame. False once the app should stop (quit, or a scene failed to load).
  bool frame(const FrameHooks& hooks = {});
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  const std::string& error() const { return error_; }

  // Fixed physics steps taken since start (0.02 s each).
  std::uint64_t physicsSteps() const { return stepsTaken_; }
  // A replay's run takes up the recorded game's count, with its clock.
  void restorePhysicsSteps(std::uint64_t steps) { stepsTaken_ = steps; }
  // Widgets the layout had to place again since start: a widget moved or
  // resized, or the screen changed (the benches watch that play moves none).
  std::uint64_t widgetsPlaced() const { return widgetsPlaced_; }
  static constexpr int kMaxStepsPerFrame = 10;

 private:
  bool build(int index, const std::function<bool(SceneLoader&, Scene&)>& fill, std::string& error);
  bool install(std::unique_ptr<Scene> next, int index);
  void runFixedSteps();
  void fixedStep();

  std::unique_ptr<Scene> scene_;
  std::vector<std::function<void(int)>> sceneListeners_;
  int pendingScene_ = -1;
  int hookDepth_ = 0;
  bool quitRequested_ = false;
  std::string error_;
  std::uint64_t stepsTaken_ = 0;
  std::vector<std::function<void(int)>> buildListeners_;
  std::uint64_t widgetsPlaced_ = 0;
};

}  // namespace engine
