// MotionSwitch: the "Reduce motion" switch of the more dialog: shows and
// hides with the dialog, says whether motion is reduced, and flips the setting.
#pragma once

#include "engine/core/ClassBuilder.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/GameObject.h"

namespace game {

class MotionSwitch : public engine::ComponentOf<MotionSwitch> {
 public:
  static void describe(engine::ClassBuilder<MotionSwitch>& b);

  void onUpdate() override;
  // Reduced when it is not (any value but 1), full motion when it is.
  void OnReduceMotionClick();

  engine::GameObject* state = nullptr;  // its text says ON or OFF
};

}  // namespace game
