// GameSettings: the game's settings for one engine: the services' account
// settings read at start-up and the player's switches as last read. Kept in
// the engine's service slot, filled by the game module, so each engine (and
// each test) starts from its own and nothing is left for the next.
#pragma once

#include <cstdint>

#include "game/services/ServiceSettings.h"

namespace engine {
class Engine;
}

namespace game {

class GameSettings {
 public:
  ServiceSettings services;  // all off until the game module fills them

  // A player's switch and the store revision it was read at (0: never).
  struct MarkSwitch {
    std::uint64_t seen = 0;
    bool on = false;
  };
  MarkSwitch colourMarks;
  MarkSwitch reduceMotion;

  // Whether the flag `key` reads 1, read again only when the store changed:
  // balls and effects ask every frame.
  static bool switchedOn(engine::Engine& engine, MarkSwitch GameSettings::*which, const char* key);

  // The engine's settings (off, until filled).
  static GameSettings& of(engine::Engine& engine);
};

}  // namespace game
