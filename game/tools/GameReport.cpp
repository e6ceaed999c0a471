// GameReport: reads the controller through the inspector's field table, so
// it needs nothing of GameController beyond its declared fields.
#include "game/tools/GameReport.h"

#include <sstream>

#include "engine/core/ClassInfo.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/core/Scene.h"
#include "game/gameplay/RoundEvents.h"
#include "game/maps/MapTable.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

template <class T>
T fieldOf(const engine::Component& c, const char* name, T fallback) {
  if (const engine::FieldInfo* f = c.classInfo()->field(name)) {
    engine::FieldValue v = f->get(c);
    if (const T* p = std::get_if<T>(&v)) return *p;
  }
  return fallback;
}

const char* mapName(int map) {
  if (map == 0) return "none";
  const MapRow* row = MapTable::row(map);
  return row ? row->name : "?";
}

// The key that records `map` open; null for map 1 (always open) and any other number.
const char* unlockKeyOf(int map) {
  const MapRow* row = MapTable::row(map);
  return row ? row->unlockKey : nullptr;
}

}  // namespace

std::optional<GameResult> gameResult(engine::Engine& engine) {
  if (!engine.hasScene()) return std::nullopt;
  engine::GameObject* player = RoundEvents::of(engine.scene()).controllerObject();
  const engine::Component* pm = player ? player->findComponent("PlayerManager") : nullptr;
  if (!pm) return std::nullopt;
  GameResult r;
  r.map = fieldOf(*pm, "currentLvl", 0);
  // The time played: the game's clock stands while it waits for the player.
  const float clock = fieldOf(*pm, "isHalted", false) ? fieldOf(*pm, "haltedAt", 0.0f) : engine.clock().now();
  r.seconds = static_cast<int>(clock - fieldOf(*pm, "iniTime", 0.0f));
  const bool killed = fieldOf(*pm, "isKilled", false);
  r.lost = killed || fieldOf(*pm, "isLost", false);
  r.won = fieldOf(*pm, "isWon", false);
  r.over = killed || r.won;
  r.coins = fieldOf(*pm, "sessionScore", 0);
  r.step = fieldOf(*pm, "difficultyNo", 0);
  return r;
}

std::string gameReport(engine::Engine& engine) {
  if (!engine.hasScene()) return "no scene";
  const std::optional<GameResult> result = gameResult(engine);
  if (!result) return "scene " + std::to_string(engine.scene().index()) + ": no game here";
  const int map = result->map;
  const bool won = result->won;
  std::ostringstream out;
  out << mapName(map) << ": " << result->coins << " coins, " << result->seconds << " s, difficulty " << result->step;
  out << (result->lost ? ", lost" : won ? ", won" : ", not over");
  const int next = engine.store().getInt(prefs::kCurrentMap);
  const char* nextKey = unlockKeyOf(next);
  const bool unlocked = won && next != map && nextKey && engine.store().getInt(nextKey) == 1;
  if (unlocked) out << ", unlocked " << mapName(next);
  else if (won) out << ", unlocked nothing";
  return out.str();
}

}  // namespace game
