// GameReport: reads the controller through the inspector's field table, so
// it needs nothing of GameController beyond its declared fields.
#include "game/tools/GameReport.h"

#include <array>
#include <sstream>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/core/Scene.h"
#include "game/gameplay/RoundEvents.h"
#include "game/maps/MapTable.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

// The controller's fields this file reads, found by name once per class: a
// replay's claim and the game-over check read them in every frame, and the
// lookups by name were 7 % of a whole game's instructions.
enum Field { kIsKilled, kIsLost, kIsWon, kCurrentLvl, kIsHalted, kHaltedAt, kIniTime, kSessionScore, kDifficultyNo, kFields };
constexpr const char* kFieldNames[kFields] = {"isKilled", "isLost",       "isWon",       "currentLvl", "isHalted",
                                              "haltedAt", "iniTime",      "sessionScore", "difficultyNo"};

// A kept field holds only while it is one of this class's fields under its
// name: another engine's registry may reuse a freed class's address.
bool holds(const engine::ClassInfo& info, const engine::FieldInfo* f, Field which) {
  const std::vector<engine::FieldInfo>& fields = info.fields();
  return f && f >= fields.data() && f < fields.data() + fields.size() && f->name == kFieldNames[which];
}

const engine::FieldInfo* fieldInfo(const engine::Component& c, Field which) {
  thread_local std::array<const engine::FieldInfo*, kFields> found{};
  const engine::ClassInfo* info = c.classInfo();
  if (!info) return nullptr;
  const engine::FieldInfo*& f = found[static_cast<std::size_t>(which)];
  if (!holds(*info, f, which)) f = info->field(kFieldNames[which]);
  return f;
}

template <class T>
T fieldOf(const engine::Component& c, Field which, T fallback) {
  if (const engine::FieldInfo* f = fieldInfo(c, which)) {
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

const engine::Component* controller(engine::Engine& engine) {
  if (!engine.hasScene()) return nullptr;
  engine::GameObject* player = RoundEvents::of(engine.scene()).controllerObject();
  return player ? player->findComponent("PlayerManager") : nullptr;
}

}  // namespace

bool gameIsOver(engine::Engine& engine) {
  const engine::Component* pm = controller(engine);
  return !pm || (fieldOf(*pm, kIsKilled, false) || fieldOf(*pm, kIsLost, false) || fieldOf(*pm, kIsWon, false));
}

std::optional<GameResult> gameResult(engine::Engine& engine) {
  const engine::Component* pm = controller(engine);
  if (!pm) return std::nullopt;
  GameResult r;
  r.map = fieldOf(*pm, kCurrentLvl, 0);
  // The time played: the game's clock stands while it waits for the player.
  const float clock = fieldOf(*pm, kIsHalted, false) ? fieldOf(*pm, kHaltedAt, 0.0f) : engine.clock().now();
  r.seconds = static_cast<int>(clock - fieldOf(*pm, kIniTime, 0.0f));
  const bool killed = fieldOf(*pm, kIsKilled, false);
  r.lost = killed || fieldOf(*pm, kIsLost, false);
  r.won = fieldOf(*pm, kIsWon, false);
  r.over = killed || r.won;
  r.coins = fieldOf(*pm, kSessionScore, 0);
  r.step = fieldOf(*pm, kDifficultyNo, 0);
  return r;
}

std::string gameReport(engine::Engine& engine) {
  if (!engine.hasScene()) return "no scene";
  const std::optional<GameResult> result = gameResult(engine);
  if (!result) return "scene " + std::to_string(engine.scene().index()) + ": no game here (--map NAME or NUMBER starts one)";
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
