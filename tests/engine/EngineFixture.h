// EngineFixture: a bare engine for the engine's own tests (scenes, physics,
// widgets, the loader): in-memory store, virtual clock, scenes from JSON text.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"

class EngineFixture : public ::testing::Test {
 protected:
  // 50 frames a second: exactly one physics step per frame after the first.
  static engine::EngineConfig stepPerFrame() {
    engine::EngineConfig c;
    c.fps = 50;
    return c;
  }

  explicit EngineFixture(engine::EngineConfig config = stepPerFrame()) { restart(std::move(config)); }

  // A fresh engine (the old one goes first, its scene with it), with every
  // class declared so far.
  void restart(engine::EngineConfig config = stepPerFrame()) {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(std::move(config), engine::PrefStore::inMemory());
    for (const auto& d : declarations_) d(engine_->registry());
  }

  // Declares a component class for scene files, now and after each restart.
  template <class T>
  void declare(std::string name) {
    use([name = std::move(name)](engine::Registry& r) { r.declare<T>(name); });
  }
  // The same for a whole set of classes (the game's registerClasses).
  void use(std::function<void(engine::Registry&)> declarations) {
    declarations(engine_->registry());
    declarations_.push_back(std::move(declarations));
  }

  // Loads a scene from JSON text; the test fails with the loader's message.
  void load(const std::string& json) {
    std::string error;
    ASSERT_TRUE(engine_->loadSceneText(json, error)) << error;
  }
  // The loader's message for a scene, "" when it loads.
  std::string errorsOf(const std::string& json) {
    std::string error;
    return engine_->loadSceneText(json, error) ? "" : error;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame();
  }

  engine::Engine& engine() { return *engine_; }
  engine::Scene& scene() { return engine_->scene(); }
  engine::GameObject& obj(const char* name) {
    engine::GameObject* o = scene().find(name);
    if (!o) ADD_FAILURE() << "no object " << name;
    return *o;
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::vector<std::function<void(engine::Registry&)>> declarations_;
};
