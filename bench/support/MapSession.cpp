// MapSession: the engine set up as a headless session would (store, screen,
// sound device, game classes), minus the command line and events.
#include "bench/support/MapSession.h"

#include <iostream>
#include <variant>

#include "app/SceneIndex.h"
#include "engine/audio/server/AudioDevice.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"
#include "game/GameClasses.h"
#include "game/state/PrefKeys.h"

using namespace game;

namespace bench {

std::string contentDir() { return std::string(ZORVIKA_SOURCE_DIR) + "/content"; }

MapSession::MapSession(int scene, int map, bool autoplay) {
  engine::EngineConfig config;
  config.contentDir = contentDir();
  config.virtualClock = true;
  config.seed = 3;
  // The scene list has to be read before config is moved into the engine below. If reading fails,
  // the constructor ends here with engine_ not created.
  if (!app::SceneIndex::read(config.contentDir, config.scenes, error_)) return;
  engine_ = std::make_unique<engine::Engine>(std::move(config), engine::PrefStore::inMemory());
  engine_->screen().setSize(1280, 720);
  engine_->setAudio(engine::AudioDevice::open(true, std::cerr));
  game::registerClasses(engine_->registry());
  // The scene index alone does not say which map is played, since maps can share a scene, so the
  // choice is stored before the scene loads.
  engine_->store().setInt(prefs::kCurrentMap, map);
  player_.setEnabled(autoplay);
  // The hook captures this, so it is valid only while the session stays at the same address.
  hooks_.input = [this] { player_.feed(*engine_); };
  loaded_ = engine_->loadSceneNow(scene, error_);
}

bool MapSession::frame() { return engine_->frame(hooks_); }

void MapSession::runUntil(double seconds) {
  // The small margin absorbs rounding in the clock: at 59.9999999999 with a goal of 60 the loop
  // stops instead of running one more frame. It also ends early once frame() returns false.
  while (engine_->clock().nowPrecise() + 1e-9 < seconds && frame()) {
  }
}

// Looks the field up by name through the class info. A missing scene, player, component or field
// gives 0, which a caller cannot tell from a field that holds 0.
double MapSession::playerField(const char* name) {
  if (!engine_->hasScene()) return 0.0;
  engine::GameObject* player = engine_->scene().findWithTag("Player");
  const engine::Component* pm = player ? player->findComponent("PlayerManager") : nullptr;
  const engine::FieldInfo* f = pm ? pm->classInfo()->field(name) : nullptr;
  if (!f) return 0.0;
  return std::visit(
      [](const auto& v) -> double {
        using V = std::decay_t<decltype(v)>;
        // A bool counts as arithmetic and comes back as 0 or 1; a field of a non-numeric type
        // gives 0.
        if constexpr (std::is_arithmetic_v<V>) return static_cast<double>(v);
        return 0.0;
      },
      f->get(*pm));
}

}  // namespace bench
