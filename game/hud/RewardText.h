// RewardText: the floating reward text ("+" and the coins, grown at the
// finger) and an info text, sharing one text widget on its object.
#pragma once

#include <string>

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

namespace game {

class RewardText : public engine::ComponentOf<RewardText> {
 public:
  static void describe(engine::ClassBuilder<RewardText>& b);

  void onStart() override;
  void onUpdate() override;

  void ActivateText(int reward);
  void ActivateInfoText(const std::string& text);

 private:
  void DeactivateText();
  void DeactivateInfoText();
  // Grows the widget by one step; false once it has reached full size.
  bool grow();

  bool isActive = false;
  bool isActiveInfoText = false;
  int maxFontSize = 0;
  float pixelOffsetX = 0.0f;
  float pixelOffsetY = 0.0f;
  float infoTextTimeActive = 3.0f;
  float infoTextTime = 0.0f;
};

}  // namespace game
