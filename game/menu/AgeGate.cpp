// AgeGate: the gate stores its answers in three keys; nothing else is kept.
// The age is computed in 64 bits, so no year the parse accepts can overflow it.
#include "game/menu/AgeGate.h"

#include <charconv>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"
#include "game/SceneLookup.h"
#include "game/menu/BirthYear.h"
#include "game/menu/MenuScreens.h"
#include "game/menu/MenuDialogs.h"
#include "game/services/ContinueVideo.h"
#include "game/services/MenuAds.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

// The year as the clock's "yyyy" pattern writes it, read back as a number.
int yearOf(const engine::Date& today) {
  // Any int fits: at most 11 characters with its sign, plus the terminator. Year 987 becomes
  // "0987" and reads back as 987.
  char text[16];
  std::snprintf(text, sizeof text, "%04d", today.year);
  int year = 0;
  std::from_chars(text, text + std::char_traits<char>::length(text), year);
  return year;
}

}  // namespace

void AgeGate::describe(engine::ClassBuilder<AgeGate>& b) {
  b.field("selectedYear", &AgeGate::selectedYear, engine::Access::Private)
      .field("currentYear", &AgeGate::currentYear, engine::Access::Private)
      .field("maxYear", &AgeGate::maxYear, engine::Access::Private)
      .field("minYear", &AgeGate::minYear, engine::Access::Private)
      .field("yearBornText", &AgeGate::yearBornText)
      .handler("PlusYear", &AgeGate::PlusYear)
      .handler("MinusYear", &AgeGate::MinusYear)
      .handler("ConfirmYear", &AgeGate::ConfirmYear)
      .handler("ShowRelevantAds", &AgeGate::ShowRelevantAds)
      .handler("ShowNotRelevantAds", &AgeGate::ShowNotRelevantAds);
}

MenuScreens* AgeGate::screens(const char* handler) const {
  MenuScreens* menu = MenuScreens::of(scene());
  // The menu stands on the service object: name it when the scene lacks it.
  if (!menu) game::SceneLookup(*this, handler).object("InternalServices");
  return menu;
}

// The current year is set before the dialog can appear, since ConfirmYear subtracts from it. A
// stored rating marks the gate as passed: ConfirmYear writes that key for an accepted age alone,
// so a refused year leaves the question for the next start.
void AgeGate::onStart() {
  currentYear = yearOf(engine().today());
  if (!engine().store().hasKey(prefs::kMaxAdContentRating))
    if (MenuScreens* menu = screens("onStart")) menu->ShowDialogWhenFree(dialogs::kAge);
}

// The test comes before the step, so the arrow stops at maxYear itself. It steps from whatever
// ConfirmYear last parsed: after a typed 2010, and with a higher maxYear, it gives 2011.
void AgeGate::PlusYear() {
  if (selectedYear >= maxYear) return;
  ++selectedYear;
  showSelectedYear();
}

void AgeGate::MinusYear() {
  if (selectedYear <= minYear) return;
  --selectedYear;
  showSelectedYear();
}

void AgeGate::showSelectedYear() { yearBornText->content = std::to_string(selectedYear); }

void AgeGate::ConfirmYear() {
  const game::SceneLookup find(*this, "ConfirmYear");
  MenuScreens* menu = screens("ConfirmYear");
  engine::Text* typed = find.get<engine::Text>("BirthYearText");
  if (!menu || !typed) return;
  std::optional<int> parsed = parseBirthYear(typed->content);
  selectedYear = parsed.value_or(0);
  if (!parsed) return menu->ShowDialog(dialogs::kInvalidYear);
  // Both years are widened before the subtraction: 2020 minus -2147483648 is 2147485668, which 32
  // bits cannot hold and the table must refuse.
  AgeVerdict verdict = ageVerdict(std::int64_t{currentYear} - std::int64_t{selectedYear});
  if (!verdict.accepted) return menu->ShowDialog(dialogs::kInvalidYear);
  engine().store().setString(prefs::kMaxAdContentRating, verdict.rating);
  // The age dialog is shut first, because Menu::blocked can refuse the consent dialog while
  // another one is open.
  menu->HideDialog(dialogs::kAge);
  if (!verdict.underAge) return menu->ShowDialog(dialogs::kConsent);
  // No consent question here: the answer is fixed at 1. In 2020 a birth year of 2010 gives age 10
  // and lands here, while 2004 gives 16 and goes to the consent dialog. Both keys are written
  // before the requests below.
  engine().store().setInt(prefs::kNpa, 1);
  engine().store().setInt(prefs::kTagForUnderAgeOfConsent, 1);
  if (auto* ads = find.get<MenuAds>("InternalServices")) {
    ads->RequestAds();
    ads->showBanner();
  }
  requestVideo(find);
}

void AgeGate::ShowRelevantAds() { answerConsent(0); }
void AgeGate::ShowNotRelevantAds() { answerConsent(1); }

// The answer is stored first, so it is kept even when the menu or a service is missing.
void AgeGate::answerConsent(int npa) {
  engine().store().setInt(prefs::kNpa, npa);
  const game::SceneLookup find(*this, "answerConsent");
  if (MenuScreens* menu = screens("answerConsent")) menu->HideDialog(dialogs::kConsent);
  if (auto* ads = find.get<MenuAds>("InternalServices")) ads->RequestAds();
  requestVideo(find);
}

// The menu's video waited for the answers: they are stored now.
void AgeGate::requestVideo(const game::SceneLookup& find) {
  if (auto* video = find.get<ContinueVideo>("InternalServices")) video->RequestRewardBasedVideo();
}

}  // namespace game
