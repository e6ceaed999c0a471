// RatePrompt: the rating prompt: counts the starts of the menu scene up to
// four and opens the rate dialog on the fourth.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

namespace game {

class RatePrompt : public engine::ComponentOf<RatePrompt> {
 public:
  static void describe(engine::ClassBuilder<RatePrompt>& b);

  void onStart() override;
  void OnRateClick();

 private:
  int userSessionCount = 0;
  int userSessionCountTocheck = 3;
};

}  // namespace game
