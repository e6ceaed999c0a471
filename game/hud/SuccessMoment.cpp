// SuccessMoment: the texts go to the dialog before it shows; the burst is
// every particle system under "WinBurst" (beside the play view, so it is in
// sight on every map).
#include "game/hud/SuccessMoment.h"

#include <cctype>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/SceneLookup.h"
#include "game/maps/MapTable.h"

namespace game {

namespace {

std::string upper(const char* name) {
  std::string out = name;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

void setText(const game::SceneLookup& find, const char* name, const std::string& content) {
  if (auto* text = find.get<engine::Text>(name)) text->content = content;
}

}  // namespace

std::string SuccessMoment::unlockLine(int map) {
  if (!MapTable::has(map)) return {};
  if (const Unlock* next = MapTable::unlock(map)) return upper(MapTable::at(next->nextMap).name) + " UNLOCKED";
  return upper(MapTable::at(map).name) + " CLEARED";
}

void SuccessMoment::show(const game::SceneLookup& find, int map, int coins, int seconds) {
  setText(find, "SuccessCoinsText", std::to_string(coins));
  setText(find, "SuccessTimeText", std::to_string(seconds) + " s");
  setText(find, "SuccessUnlockText", unlockLine(map));
}

void SuccessMoment::burst(const game::SceneLookup& find) {
  engine::GameObject* burst = find.object("WinBurst");
  if (!burst) return;
  std::vector<engine::ParticleSystem*> systems;  // once a game: no buffer worth keeping
  burst->getComponentsInChildren(systems, false);
  for (engine::ParticleSystem* p : systems) p->play();
}

}  // namespace game
