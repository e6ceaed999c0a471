// loadShippedMap: an engine on the shipped content with one map's scene
// loaded, for tests of what the game ships: in-memory store, game classes.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/SceneIndex.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/GameClasses.h"
#include "game/menu/MapList.h"
#include "game/state/PrefKeys.h"

using namespace game;

// Null with `error` when the scene index or the map's scene does not load.
inline std::unique_ptr<engine::Engine> loadShippedMap(int map, std::string& error) {
  engine::EngineConfig config;
  config.contentDir = std::string(ZORVIKA_SOURCE_DIR) + "/content";
  if (!app::SceneIndex::read(config.contentDir, config.scenes, error)) return nullptr;
  auto e = std::make_unique<engine::Engine>(std::move(config), engine::PrefStore::inMemory());
  game::registerClasses(e->registry());
  e->store().setInt(prefs::kCurrentMap, map);
  if (!e->loadSceneNow(game::sceneOfMap(map), error)) return nullptr;
  return e;
}
