// GameSettings: the typed reach into the engine's service slot.
#include "game/services/GameSettings.h"

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"

namespace game {

GameSettings& GameSettings::of(engine::Engine& engine) { return engine.service<GameSettings>(); }

// Each switch keeps its own revision, so reading one never marks the other as fresh. A caller must
// pair the same member with the same key, since the cached answer ignores the key.
bool GameSettings::switchedOn(engine::Engine& engine, MarkSwitch GameSettings::*which, const char* key) {
  MarkSwitch& known = of(engine).*which;
  const engine::PrefStore& store = engine.store();
  if (store.revision() != known.seen) known.seen = store.revision(), known.on = store.getInt(key) == 1;
  return known.on;
}

}  // namespace game
