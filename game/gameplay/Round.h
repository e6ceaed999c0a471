// Round: the state of one game on a map: a spawner per ball template, a
// tally per colour, the ramp's steps, the clock marks and the coins.
// A sixth template or a seventh colour is a table row: these arrays follow.
#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "game/actors/BallTable.h"
#include "game/actors/ColourTable.h"
#include "game/maps/RampTable.h"

namespace game {

struct Spawner {
  float lastSpawn = 0.0f;  // clock of its last spawn, or of the set-up
  float wait = 0.0f;       // seconds before its next spawn
  int live = 0;            // its balls made and not yet released
  engine::GameObject* original = nullptr;  // the template it copies
};

struct ColourTally {
  int reward = 0;     // coins a hit pays
  int hits = 0;       // balls of the colour destroyed with reward since the scene started
  const engine::Material* material = nullptr;
};

struct Round {
  Round() {
    for (int c = 0; c < ColourTable::kColours; ++c) tallies[static_cast<std::size_t>(c)].reward = ColourTable::at(c).reward;
  }
  // The spawner of template 1 to BallTable::kBalls, the tally of colour 0 up.
  Spawner& spawner(int n) { return spawners[static_cast<std::size_t>(n - 1)]; }
  const Spawner& spawner(int n) const { return spawners[static_cast<std::size_t>(n - 1)]; }
  ColourTally& tally(int colour) { return tallies[static_cast<std::size_t>(colour)]; }
  const ColourTally& tally(int colour) const { return tallies[static_cast<std::size_t>(colour)]; }

  std::array<Spawner, BallTable::kBalls> spawners{};
  std::array<ColourTally, ColourTable::kColours> tallies{};
  std::array<bool, RampTable::kSteps> stepTaken{};
  int step = 0;          // the last ramp step taken
  float start = 0.0f;    // clock at which the game began
  // The game's clock stands still while the game waits for the player
  // (paused, lost or won); play goes on from where it stood.
  bool halted = false;
  float haltedAt = 0.0f;
  int balance = 0;       // the coin balance while the scene runs
  int earned = 0;        // coins earned in this game
};

}  // namespace game
