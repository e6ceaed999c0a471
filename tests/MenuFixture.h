// MenuFixture: the shipped menu scene on the virtual clock with an in-memory
// store; records the order of store writes and every log line.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "game/menu/Menu.h"
#include "game/services/Leaderboard.h"
#include "game/services/ServiceSettings.h"
#include "game/state/PrefKeys.h"

class MenuFixture : public ::testing::Test {
 protected:
  // Builds the engine; call before anything else when the defaults do not do.
  void boot(const engine::EngineConfig& tweak = defaults()) {
    ServiceSettings settings;
    settings.storeApplicationId = "com.zorvika.arcade";
    ServiceSettings::install(settings);
    engine::EngineConfig config = tweak;
    config.contentDir = std::string(ZORVIKA_SOURCE_DIR) + "/content";
    config.scenes = {config.contentDir / "scenes" / "menu.json"};
    engine_ = std::make_unique<engine::Engine>(config, engine::PrefStore::inMemory());
    game::registerClasses(engine_->registry());
    engine_->store().setObserver([this](const std::string& key, const engine::PrefStore::Value&) { writes.push_back(key); },
                                 [] {});
    engine_->log().addSink([this](const std::string& line) { logs.push_back(line); });
  }

  static engine::EngineConfig defaults() {
    engine::EngineConfig c;
    c.today = engine::Date{2024, 5, 1};
    return c;
  }

  // Loads the menu scene and runs its first frame (the start-up).
  void start() {
    if (!engine_) boot();
    std::string error;
    ASSERT_TRUE(engine_->loadSceneNow(0, error)) << error;
    // The stand-in's sign-in outlasts scenes; every case starts signed out.
    board()->OnLogOut();
    logs.clear();
    writes.clear();
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(engine_->frame());
  }

  engine::Engine& engine() { return *engine_; }
  engine::PrefStore& store() { return engine_->store(); }
  engine::GameObject* object(const char* name) { return engine_->scene().find(name); }
  Zorvika::Menu* menu() { return object("InternalServices")->getComponent<Zorvika::Menu>(); }
  Leaderboard* board() { return object("InternalServices")->getComponent<Leaderboard>(); }
  engine::Image* image(const char* name) { return object(name)->getComponent<engine::Image>(); }
  engine::Text* text(const char* name) { return object(name)->getComponent<engine::Text>(); }
  engine::Button* button(const char* name) { return object(name)->getComponent<engine::Button>(); }
  bool shown(const char* panel) { return image(panel)->enabled(); }

  // Log lines of the placeholder services that start with `prefix`.
  std::vector<std::string> calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : logs)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  std::vector<std::string> writes;
  std::vector<std::string> logs;

 private:
  std::unique_ptr<engine::Engine> engine_;
};
