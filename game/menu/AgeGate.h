// AgeGate: the age gate: the current year, the year arrows, the birth-year
// confirmation with its age table, and the two answers to the consent question.
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "engine/ui/Text.h"

namespace game {

class MenuScreens;
class SceneLookup;

class AgeGate : public engine::ComponentOf<AgeGate> {
 public:
  static void describe(engine::ClassBuilder<AgeGate>& b);

  void onStart() override;

  void PlusYear();
  void MinusYear();
  void ConfirmYear();
  void ShowRelevantAds();
  void ShowNotRelevantAds();

 private:
  // The menu's dialogs; null, with a warning, in a scene without the menu.
  MenuScreens* screens(const char* handler) const;
  void showSelectedYear();
  void answerConsent(int npa);
  void requestVideo(const game::SceneLookup& find);

  int selectedYear = 0;
  int currentYear = 0;
  int maxYear = 0;
  int minYear = 0;

 public:
  engine::Text* yearBornText = nullptr;
};

}  // namespace game
