// MenuFixture: the shipped menu scene on the virtual clock with an in-memory
// store and the ad and games stand-ins delivered in step with the frames;
// records the order of store writes, every log line and every SDK call.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Version.h"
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
#include "game/services/GameSettings.h"
#include "game/state/PrefKeys.h"
#include "sdk/ads/AdService.h"
#include "sdk/games/GamesService.h"

using namespace game;

class MenuFixture : public ::testing::Test {
 protected:
  ~MenuFixture() override {
    engine_.reset();  // components go while their services run
    ads::AdService::stop();
    games::GamesService::stop();
  }

  // Builds the engine; call before anything else when the defaults do not do.
  void boot(const engine::EngineConfig& tweak = defaults()) {
    engine_.reset();
    startServices();
    engine::EngineConfig config = tweak;
    config.contentDir = std::string(ZORVIKA_SOURCE_DIR) + "/content";
    // The menu and the first map, for the cases that play a shipped map scene.
    config.scenes = {config.contentDir / "scenes" / "menu.json", config.contentDir / "scenes" / "biohazard.json"};
    engine_ = std::make_unique<engine::Engine>(config, engine::PrefStore::inMemory());
    game::registerClasses(engine_->registry());
    std::vector<std::string> problems;
    GameSettings::of(*engine_).services =
        ServiceSettings::read(std::string(ZORVIKA_SOURCE_DIR) + "/content/settings.json", problems);
    engine_->store().setObserver([this](const std::string& key, const engine::PrefStore::Value&) { writes.push_back(key); },
                                 [] {});
    engine_->log().addSink([this](const std::string& line) { logs.push_back(line); });
    engine_->addWarningListener([this](const std::string& line) { warned.push_back(line); });
  }

  static engine::EngineConfig defaults() {
    engine::EngineConfig c;
    app::identify(c);  // the menu shows the product's name
    c.today = engine::Date{2024, 5, 1};
    return c;
  }

  void startServices() {
    ads::AdConfig a;
    a.recorder = [this](const ads::AdEvent& e) {
      sdkCalls.push_back(std::string(ads::AdEvent::name(e.placement)) + " " + ads::AdEvent::name(e.action));
    };
    ads::AdService::start(std::move(a));
    games::GamesConfig g;
    g.signInSucceeds = signInSucceeds;
    g.recorder = [this](const games::GamesEvent& e) {
      std::string line = e.call;
      for (const auto& arg : e.args)
        if (const auto* s = std::get_if<std::string>(&arg.second)) line.append(1, ' ').append(*s);
        else if (const auto* n = std::get_if<std::int64_t>(&arg.second)) line.append(1, ' ').append(std::to_string(*n));
      sdkCalls.push_back(line);
    };
    games::GamesService::start(std::move(g));
  }

  // Loads the menu scene and runs its first frame (the start-up).
  void start() {
    if (!engine_) boot();
    std::string error;
    ASSERT_TRUE(engine_->loadSceneNow(0, error)) << error;
    // The service's sign-in outlasts scenes; every case starts signed out.
    board()->OnLogOut();
    logs.clear();
    warned.clear();
    writes.clear();
    sdkCalls.clear();
    frames(1);
  }
  // Signs in, then starts the menu scene again as a return from a game would.
  void startSignedIn() {
    start();
    board()->LogIn();
    frames(60);
    std::string error;
    ASSERT_TRUE(engine_->loadSceneNow(0, error)) << error;
    logs.clear();
    warned.clear();
    sdkCalls.clear();
    frames(1);
  }
  void frames(int n) {
    engine::FrameHooks hooks;
    hooks.input = [this] {
      const double now = engine_->clock().nowPrecise();
      if (auto s = ads::AdService::current()) s->advance(now);
      if (auto s = games::GamesService::current()) s->advance(now);
    };
    for (int i = 0; i < n; ++i) ASSERT_TRUE(engine_->frame(hooks));
  }

  bool booted() const { return engine_ != nullptr; }
  engine::Engine& engine() { return *engine_; }
  engine::PrefStore& store() { return engine_->store(); }
  engine::GameObject* object(const char* name) { return engine_->scene().find(name); }
  game::Menu* menu() { return object("InternalServices")->getComponent<game::Menu>(); }
  Leaderboard* board() { return object("InternalServices")->getComponent<Leaderboard>(); }
  engine::Image* image(const char* name) { return object(name)->getComponent<engine::Image>(); }
  engine::Text* text(const char* name) { return object(name)->getComponent<engine::Text>(); }
  engine::Button* button(const char* name) { return object(name)->getComponent<engine::Button>(); }
  bool shown(const char* panel) { return image(panel)->enabled(); }
  // Runs the Menu handler a scene binds under `handler`, as its button would.
  void callMenu(const char* handler) {
    const engine::HandlerInfo* h = engine_->registry().find("Menu")->handler(handler);
    ASSERT_NE(h, nullptr) << handler;
    h->call(*menu());
  }

  // Log lines of the placeholder services that start with `prefix`.
  std::vector<std::string> calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : warned)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  // SDK calls whose first word is `prefix` ("banner", "interstitial", "postScore", ...).
  std::vector<std::string> sdk(const std::string& prefix = "") const {
    std::vector<std::string> out;
    for (const auto& c : sdkCalls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

  bool signInSucceeds = true;  // read by boot()
  std::vector<std::string> writes;
  std::vector<std::string> logs;
  std::vector<std::string> warned;  // the engine's warnings (links, missing objects)
  std::vector<std::string> sdkCalls;

 private:
  std::unique_ptr<engine::Engine> engine_;
};
