// ColourMarksSwitch: the "Colour marks" switch of the more dialog: shows and
// hides with the dialog, says whether marks are on, and flips the setting.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/GameObject.h"
#include "engine/core/ClassBuilder.h"

namespace game {

class ColourMarksSwitch : public engine::ComponentOf<ColourMarksSwitch> {
 public:
  static void describe(engine::ClassBuilder<ColourMarksSwitch>& b);

  void onUpdate() override;
  // Marks on when they are off (any value but 1), off when they are on.
  void OnColourMarksClick();

  engine::GameObject* state = nullptr;  // its text says ON or OFF
};

}  // namespace game
