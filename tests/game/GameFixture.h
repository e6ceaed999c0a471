// GameFixture: a minimal map scene (floor, five ball templates, player with
// trigger, three cameras, HUD, dialogs, gates) on the virtual clock, seed 7.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>

#include "engine/render/Camera.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "game/actors/Ball.h"
#include "game/tools/AutoPlayer.h"
#include "game/gameplay/GameController.h"
#include "game/hud/MapDialogs.h"
#include "game/state/PrefKeys.h"

using namespace game;

struct SceneOptions {
  bool playerTrigger = true;
  std::string extraObjects;  // appended to the object list, each with a leading comma
  std::string serviceComponents;  // appended to the service object's components, each with a leading comma
};

inline std::string templateJson(int n) {
  const std::string id = std::to_string(n);
  const std::string other = std::to_string(n % 5 + 1);
  const std::string x = std::to_string(-12 + 4 * n);
  return R"({"name": "Ball)" + id + R"(", "tag": "Enemy)" + id + R"(Orig", "position": [)" + x +
         R"(, 0.5, 10],
     "components": [{"type": "RigidBody"}, {"type": "SphereCollider"}, {"type": "MeshRenderer"},
                    {"type": "EnemyManager2"}],
     "children": [{"name": "Enemy)" + id + R"(Particle", "components": [{"type": "ParticleSystem"}]},
                  {"name": "Enemy)" + other + R"(Particle", "components": [{"type": "ParticleSystem"}]}]})";
}

inline std::string textJson(const char* name, const char* tag = nullptr, bool enabled = true) {
  std::string t = tag ? std::string(R"(, "tag": ")") + tag + "\"" : "";
  return std::string(R"({"name": ")") + name + "\"" + t + R"(, "components": [{"type": "Text", "enabled": )" +
         (enabled ? "true" : "false") + "}]}";
}

inline std::string widgetJson(const char* name, bool button) {
  std::string c = R"({"type": "Image", "enabled": false})";
  if (button) c = R"({"type": "Button", "enabled": false}, )" + c;
  return std::string(R"({"name": ")") + name + R"(", "components": [)" + c + "]}";
}

inline std::string gateJson(int n) {
  return R"({"name": "Cube.00)" + std::to_string(n) + R"(", "position": [)" + std::to_string(3 * n) +
         R"(, 0, 30], "rotation": [-90, 0, 0], "components": [{"type": "GateManager"}]})";
}

// The scene: balls roll from z = 8 towards the player's trigger at z = -20;
// the play camera looks straight down on the floor.
inline std::string mapSceneJson(const SceneOptions& o = {}) {
  std::string trigger = o.playerTrigger ? R"({"type": "BoxCollider", "isTrigger": true, "size": [40, 4, 1]}, )" : "";
  std::string s = R"({"materials": [{"name": "green"}, {"name": "red"}, {"name": "blue"}, {"name": "pink"},
                   {"name": "orange"}, {"name": "yellow"}],
    "objects": [
    {"name": "Floor", "position": [0, -0.5, -10], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
    {"name": "PlayCamera", "id": "play", "position": [0, 30, -5], "rotation": [-90, 0, 0],
     "components": [{"type": "Camera"}]},
    {"name": "PauseCamera", "id": "pause", "components": [{"type": "Camera"}]},
    {"name": "EndCamera", "id": "end", "components": [{"type": "Camera"}]},
    {"name": "Player", "tag": "Player", "position": [0, 1, -20],
     "components": [)" + trigger + R"({"type": "AudioSource", "clip": "gameover"},
       {"type": "PlayerManager", "cameraPause": "pause", "camera": "play", "cameraEnd": "end",
        "greenBallMat": "green", "redBallMat": "red", "blueBallMat": "blue", "pinkBallMat": "pink",
        "orangeBallMat": "orange", "yellowBallMat": "yellow"}]},
    {"name": "InternalServices", "id": "services", "tag": "Internal",
     "components": [{"type": "GamePlayControls"}, {"type": "AudioSource", "clip": "pop"})" + o.serviceComponents + R"(]},
    {"name": "TextPoints", "tag": "RewTxt", "components": [{"type": "Text"}, {"type": "TextManager"}]},
    {"name": "DifficultyText", "tag": "DifText",
     "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "RewardTextAnimator"}]},
    {"name": "SpeedGauge", "tag": "SpeedInd", "components": [{"type": "Slider"}, {"type": "SpeedIndicatorAnim"}]})";
  s += R"(,
    {"name": "WinBurst"})";
  for (int n = 1; n <= 5; ++n) s += ",\n" + templateJson(n);
  s += ",\n" + textJson("ScoreText", "Score");
  for (const char* name : {"CoinsLastText", "TimeLastText", "DifficultyLastText", "CoinsBestText", "TimeBestText",
                           "DifficultyBestText", "StatsGreenText", "StatsRedText", "StatsBlueText", "StatsPinkText",
                           "StatsOrangeText", "StatsYellowText"})
    s += ",\n" + textJson(name);
  for (const char* name : {"ContinueDim", "ContinueDialog", "GoldRequiredImage", "SuccessDim", "SuccessDialog",
                           "SuccessCoinsImage"})
    s += ",\n" + widgetJson(name, false);
  for (const char* name : {"UseGoldButton", "WatchVideoButton", "CancelContinueButton", "CancelSuccessButton"})
    s += ",\n" + widgetJson(name, true);
  for (const char* name : {"ContinueText", "GoldRequiredText", "GoldShortText", "WatchVideoNote", "SuccessText", "SuccessUnlockText",
                           "SuccessCoinsText", "SuccessTimeLabel", "SuccessTimeText"})
    s += ",\n" + textJson(name, nullptr, false);
  for (int n = 1; n <= 5; ++n) s += ",\n" + gateJson(n);
  return s + o.extraObjects + "]}";
}

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() : menuFile_(writeMenuScene()), engine_(config(menuFile_), engine::PrefStore::inMemory()) {
    game::registerClasses(engine_.registry());
    engine_.addSceneListener([this](int index) { loadedScenes_.push_back(index); });
  }
  ~GameFixture() override { std::filesystem::remove(menuFile_); }

  // Writes the map number and coins, then loads the scene; its set-up runs in the first frame.
  void load(int map, int coins = 0, const SceneOptions& o = {}) {
    store().setInt(prefs::kCurrentMap, map);
    store().setInt(prefs::kCoinBalance, coins);
    std::string error;
    ASSERT_TRUE(engine_.loadSceneText(mapSceneJson(o), error)) << error;
    loadedScenes_.clear();  // only loads the game asks for count
  }
  void start(int map, int coins = 0, const SceneOptions& o = {}) {
    load(map, coins, o);
    frames(1);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void frame() {
    engine::FrameHooks hooks;
    hooks.input = [this] {
      if (eachFrame) eachFrame();
      feedInput();
    };
    engine_.frame(hooks);
  }
  // Runs up to frame `k` of the engine (frame 1 is the set-up frame, clock 0).
  void runToFrame(std::uint64_t k) {
    while (engine_.clock().frameCount() < k) frame();
  }
  // Runs frames until `done` holds or `limit` frames have run; the frames run.
  int framesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      frame();
      if (done()) return i;
    }
    return -1;
  }

  // Input of the next frames: a finger held at a point, or lifted; one key press.
  void touch(float x, float y) {
    touching_ = true;
    touchX_ = x;
    touchY_ = y;
  }
  void lift() { touching_ = false; }
  void pressEscape() { escape_ = true; }
  // Holds the finger on the screen point of a world position, as the play camera sees it.
  void touchWorld(const engine::Vec3& world) {
    engine::Vec3 p = pm().camera->getComponent<engine::Camera>()->worldToScreenPoint(
        world, engine_.screen().width(), engine_.screen().height());
    touch(p.x, p.y);
  }

  engine::Engine& engine() { return engine_; }
  engine::Scene& scene() { return engine_.scene(); }
  engine::PrefStore& store() { return engine_.store(); }
  float now() { return engine_.clock().now(); }
  GameController& pm() { return *scene().findWithTag("Player")->getComponent<GameController>(); }
  MapDialogs& controls() { return *scene().find("InternalServices")->getComponent<MapDialogs>(); }
  engine::GameObject& object(const char* name) {
    engine::GameObject* o = scene().find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  std::string text(const char* name) { return object(name).getComponent<engine::Text>()->content; }
  int balls(int n) { return static_cast<int>(scene().findAllWithTag("Enemy" + std::to_string(n)).size()); }
  int allBalls() {
    int sum = 0;
    for (int n = 1; n <= 5; ++n) sum += balls(n);
    return sum;
  }
  bool alive(std::uint64_t id) {
    for (const auto& o : scene().objects())
      if (o->id() == id) return true;
    return false;
  }

  // A ball copied from template `n` the way the spawner makes one, resting on the floor.
  engine::GameObject& placeBall(int n, const engine::Vec3& at, int colour = 0) {
    engine::GameObject& original = *scene().findWithTag("Enemy" + std::to_string(n) + "Orig");
    engine::GameObject& ball = scene().instantiate(original, at, {});
    ball.setLayer(8);
    ball.setTag("Enemy" + std::to_string(n));
    ball.getComponent<Ball>()->matNo = colour;
    return ball;
  }

  // Rolls one ball into the player's trigger and waits for the continue offer.
  void reachPlayer() {
    int before = store().getInt(prefs::kContinueOffers);
    engine::GameObject& ball = placeBall(3, {0.0f, 0.5f, -18.0f});
    ball.getComponent<engine::RigidBody>()->setVelocity({0.0f, 0.0f, -6.0f});
    int took = framesUntil([&] { return store().getInt(prefs::kContinueOffers) > before; }, 120);
    ASSERT_NE(took, -1) << "the ball never reached the player";
  }

  // Reads and writes declared fields, private ones included, by their scene names.
  template <class T>
  static T get(const engine::Component& c, const char* name) {
    const engine::FieldInfo* f = c.classInfo()->field(name);
    if (!f) ADD_FAILURE() << "no field " << name;
    return f ? std::get<T>(f->get(c)) : T{};
  }
  template <class T>
  static void set(engine::Component& c, const char* name, T value) {
    const engine::FieldInfo* f = c.classInfo()->field(name);
    if (!f) ADD_FAILURE() << "no field " << name;
    else EXPECT_TRUE(f->set(c, engine::FieldValue{value})) << name;
  }

  AutoPlayer autoPlayer_;
  std::vector<int> loadedScenes_;
  // Runs at the start of every frame's input phase (outside SDKs advance here).
  std::function<void()> eachFrame;

 private:
  static std::filesystem::path writeMenuScene() {
    static int serial = 0;
    auto file = std::filesystem::temp_directory_path() /
                ("zorvika-menu-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".json");
    std::ofstream(file) << R"({"objects": [{"name": "Menu"}]})";
    return file;
  }
  static engine::EngineConfig config(const std::filesystem::path& menu) {
    engine::EngineConfig cfg;
    cfg.fps = 60;
    cfg.seed = 7;
    cfg.scenes = {menu};
    return cfg;
  }
  void feedInput() {
    if (autoPlayer_.enabled()) {
      autoPlayer_.feed(engine_);
    } else {
      engine_.input().setTouch(touching_, touchX_, touchY_);
    }
    if (escape_) engine_.input().pressKey(engine::Key::Escape);
    escape_ = false;
  }

  std::filesystem::path menuFile_;
  engine::Engine engine_;
  bool touching_ = false;
  bool escape_ = false;
  float touchX_ = 0.0f;
  float touchY_ = 0.0f;
};
