// GoalHud: tells the player the game. Its slider fills toward the win as
// the game's clock runs; its hint (slide a finger over the balls) shows in
// the start delay of every game until the player's first win.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "engine/core/GameObject.h"

namespace game {

class GoalHud : public engine::ComponentOf<GoalHud> {
 public:
  static void describe(engine::ClassBuilder<GoalHud>& b);

  void onStart() override;
  void onUpdate() override;

  engine::GameObject* player = nullptr;  // the object with the game's GameController
  engine::GameObject* hint = nullptr;    // shown in the start delay until the first win

 private:
  // Read once at the start: a win in this game hides the hint from the next one.
  bool wonBefore = false;
};

}  // namespace game
