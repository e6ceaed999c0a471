// ColourMark: paints its colour's mark on a ball, or on a colour dot of the
// results view, while the player has colour marks switched on.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "game/actors/ColourTable.h"

namespace engine {
class Engine;
}

namespace game {

class ColourMark : public engine::ComponentOf<ColourMark> {
 public:
  static constexpr int kColours = ColourTable::kColours;

  static void describe(engine::ClassBuilder<ColourMark>& b);

  void onStart() override;
  void onUpdate() override;
  // Sets the mark now: the ball's renderer mark, the dot's sprite.
  void apply();

  // The engine's surface mark of a colour number (ColourTable); none for a
  // number outside the table.
  static int markOf(int colour);
  // The picture of a mark for image widgets ("" for none).
  static const char* spriteOf(int mark);
  // Whether the switch is on: the key reads exactly 1.
  static bool switchedOn(engine::Engine& engine);

  int colour = -1;  // colour number; the spawner sets a new ball's

 private:
  // The mark the switch and the colour call for now.
  int wanted();

  int mark = 0;             // the mark shown now
  std::string plainSprite;  // the image's own sprite, shown while marks are off
  // What the last frame's check saw (not fields: a cache of the store and the
  // colour, which change in few frames of a game).
  std::uint64_t seenRevision_ = 0;
  int seenColour_ = -2;
};

}  // namespace game
