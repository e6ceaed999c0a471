// Menu: handlers of the menu scene's buttons. Widgets are looked up by name
// each time; a missing one is a fault of the scene.
#include "game/menu/Menu.h"

#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/store/PrefStore.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/menu/Age.h"
#include "game/menu/MapList.h"
#include "game/menu/MenuDialogs.h"
#include "game/menu/ResourceManager.h"
#include "game/menu/StoreLink.h"
#include "game/services/Leaderboard.h"
#include "game/services/ServiceSettings.h"
#include "game/state/PrefKeys.h"

namespace Zorvika {

using engine::Button;
using engine::Image;
using engine::Text;

void Menu::describe(engine::ClassBuilder<Menu>& b) {
  b.field("orangeColor", &Menu::orangeColor)
      .handler("OnBiohazardClick", &Menu::OnBiohazardClick)
      .handler("OnRoadClick", &Menu::OnRoadClick)
      .handler("OnDesertClick", &Menu::OnDesertClick)
      .handler("OnCityClick", &Menu::OnCityClick)
      .handler("OnRockClick", &Menu::OnRockClick)
      .handler("OnRiverClick", &Menu::OnRiverClick)
      .handler("OnParkingClick", &Menu::OnParkingClick)
      .handler("OnTubeClick", &Menu::OnTubeClick)
      .handler("OnHillClick", &Menu::OnHillClick)
      .handler("HighLightCurrentMap", &Menu::HighLightCurrentMap)
      .handler("ShowLevels", &Menu::ShowLevels)
      .handler("HideLevels", &Menu::HideLevels)
      .handler("OnPlayClick", &Menu::OnPlayClick)
      .handler("OnSoundClick", &Menu::OnSoundClick)
      .handler("OnExitClick", &Menu::OnExitClick)
      .handler("OnExitYesClick", &Menu::OnExitYesClick)
      .handler("OnExitNoClick", &Menu::OnExitNoClick)
      .handler("OnMoreClick", &Menu::OnMoreClick)
      .handler("OnMoreBackClick", &Menu::OnMoreBackClick)
      .handler("OnAdWatchClick", &Menu::OnAdWatchClick)
      .handler("OnAdWatchBackClick", &Menu::OnAdWatchBackClick)
      .handler("ShowRate", &Menu::ShowRate)
      .handler("OnRateYesClick", &Menu::OnRateYesClick)
      .handler("OnRateNoClick", &Menu::OnRateNoClick)
      .handler("OnLeaderboardClick", &Menu::OnLeaderboardClick)
      .handler("ShowDialogLogin", &Menu::ShowDialogLogin)
      .handler("HideDialogLogin", &Menu::HideDialogLogin)
      .handler("OnLoginClick", &Menu::OnLoginClick)
      .handler("ShowDialogAge", &Menu::ShowDialogAge)
      .handler("HideDialogAge", &Menu::HideDialogAge)
      .handler("ShowDialogEuConsent", &Menu::ShowDialogEuConsent)
      .handler("HideDialogEuConsent", &Menu::HideDialogEuConsent)
      .handler("ShowInvalidYear", &Menu::ShowInvalidYear)
      .handler("HideInvalidYear", &Menu::HideInvalidYear)
      .handler("OnClickPlusYear", &Menu::OnClickPlusYear)
      .handler("OnClickMinusYear", &Menu::OnClickMinusYear)
      .handler("OnClickConfirmYear", &Menu::OnClickConfirmYear)
      .handler("OnClickEuConsentYes", &Menu::OnClickEuConsentYes)
      .handler("OnClickEuConsentNo", &Menu::OnClickEuConsentNo);
}

engine::GameObject& Menu::services() { return *scene().find("InternalServices"); }

void Menu::setText(const char* name, const std::string& content) {
  scene().find(name)->getComponent<Text>()->content = content;
}

void Menu::onStart() { setText("OverallScore", std::to_string(engine().store().getInt(prefs::kOverallScore))); }

void Menu::onUpdate() {
  if (engine().input().keyDown(engine::Key::Escape)) OnExitClick();
}

void Menu::OnSoundClick() {
  auto* resources = services().getComponent<ResourceManager>();
  if (engine().store().getInt(prefs::kSoundEnabled) != 0) {
    engine().store().setInt(prefs::kSoundEnabled, 0);
    resources->ActivateSoundOffSprite();
  } else {
    engine().store().setInt(prefs::kSoundEnabled, 1);
    resources->ActivateSoundOnSprite();
  }
}

void Menu::choose(int map) {
  engine().store().setInt(prefs::kCurrentLvl, map);
  HighLightCurrentMap();
}

void Menu::OnBiohazardClick() { choose(1); }
void Menu::OnRoadClick() { choose(2); }
void Menu::OnDesertClick() { choose(3); }
void Menu::OnCityClick() { choose(4); }
void Menu::OnRockClick() { choose(5); }
void Menu::OnRiverClick() { choose(6); }
void Menu::OnParkingClick() { choose(7); }
void Menu::OnTubeClick() { choose(8); }
void Menu::OnHillClick() { choose(9); }

void Menu::HighLightCurrentMap() {
  for (const MapEntry& m : kMapList) {
    int current = engine().store().getInt(prefs::kCurrentLvl);
    scene().find(m.button)->getComponent<Image>()->color = current == m.map ? orangeColor : engine::Color{1, 1, 1, 1};
  }
}

void Menu::setButton(const char* name, bool on) {
  engine::GameObject* obj = scene().find(name);
  obj->getComponent<Image>()->setEnabled(on);
  obj->getComponent<Button>()->setEnabled(on);
}

void Menu::ShowLevels() {
  scene().find("LevelsDialog")->getComponent<Image>()->setEnabled(true);
  for (const MapEntry& m : kMapList) {
    setButton(m.button, true);
    scene().find(m.label)->getComponent<Text>()->setEnabled(true);
  }
  setButton("BackLevelsButton", true);
  HighLightCurrentMap();
  CheckLevels();
}

void Menu::CheckLevels() {
  for (const MapEntry& m : kMapList) {
    if (!m.unlockKey) continue;
    bool unlocked = engine().store().getInt(m.unlockKey) == 1;
    scene().find(m.lockImage)->getComponent<Image>()->setEnabled(!unlocked);
    scene().find(m.button)->getComponent<Button>()->interactable = unlocked;
  }
}

void Menu::HideLevels() {
  scene().find("LevelsDialog")->getComponent<Image>()->setEnabled(false);
  for (const MapEntry& m : kMapList) {
    setButton(m.button, false);
    scene().find(m.label)->getComponent<Text>()->setEnabled(false);
  }
  setButton("BackLevelsButton", false);
  for (const MapEntry& m : kMapList)
    if (m.lockImage) scene().find(m.lockImage)->getComponent<Image>()->setEnabled(false);
  engine().store().setInt(prefs::kShowLvl, 0);
}

void Menu::OnPlayClick() {
  int map = engine().store().getInt(prefs::kCurrentLvl);
  engine().store().getInt(prefs::kPlayClicked);
  engine().store().setInt(prefs::kPlayClicked, 1);
  if (int scene = sceneOfMap(map); scene >= 0) engine().loadScene(scene);
}

void Menu::OnExitClick() { switchWidgets(scene(), dialogs::kExit, true); }
void Menu::OnExitYesClick() { engine().quit(); }
void Menu::OnExitNoClick() { switchWidgets(scene(), dialogs::kExit, false); }

void Menu::OnMoreClick() {
  switchWidgets(scene(), dialogs::kMore, true);
  setText("MoreGameTitle", engine().productName() + " v " + engine().productVersion());
}

void Menu::OnMoreBackClick() { switchWidgets(scene(), dialogs::kMore, false); }
void Menu::OnAdWatchClick() { switchWidgets(scene(), dialogs::kAdWarning, true); }
void Menu::OnAdWatchBackClick() { switchWidgets(scene(), dialogs::kAdWarning, false); }
void Menu::ShowRate() { switchWidgets(scene(), dialogs::kRate, true); }

void Menu::OnRateYesClick() {
  const std::string id = ServiceSettings::current().storeApplicationId.value_or("");
  if (std::optional<std::string> link = storeLink(id)) engine().openLink(*link);
  else engine().log().write("store link refused: application id '" + id + "' is not a package name");
  OnRateNoClick();
}

void Menu::OnRateNoClick() { switchWidgets(scene(), dialogs::kRate, false); }

void Menu::OnLeaderboardClick() {
  auto* board = services().getComponent<Leaderboard>();
  if (!board->IsAuthenticated()) return ShowDialogLogin();
  board->OnAddScoreToLeaderBoard(engine().store().getInt(prefs::kAllTimeScore));
  board->OnShowLeaderBoard();
  engine().store().setInt(prefs::kSignedGooglePlay, 1);
}

void Menu::ShowDialogLogin() { switchWidgets(scene(), dialogs::kLogin, true); }
void Menu::HideDialogLogin() { switchWidgets(scene(), dialogs::kLogin, false); }
void Menu::OnLoginClick() { services().getComponent<Leaderboard>()->LogIn(); }

void Menu::ShowDialogAge() { switchWidgets(scene(), dialogs::kAge, true); }
void Menu::HideDialogAge() { switchWidgets(scene(), dialogs::kAge, false); }

void Menu::ShowDialogEuConsent() {
  switchWidgets(scene(), dialogs::kConsent, true);
  setText("EuConsentGameTitle", engine().productName());
}

void Menu::HideDialogEuConsent() { switchWidgets(scene(), dialogs::kConsent, false); }
void Menu::ShowInvalidYear() { switchWidgets(scene(), dialogs::kInvalidYear, true); }
void Menu::HideInvalidYear() { switchWidgets(scene(), dialogs::kInvalidYear, false); }
void Menu::OnClickPlusYear() { services().getComponent<Age>()->PlusYear(); }
void Menu::OnClickMinusYear() { services().getComponent<Age>()->MinusYear(); }
void Menu::OnClickConfirmYear() { services().getComponent<Age>()->ConfirmYear(); }
void Menu::OnClickEuConsentYes() { services().getComponent<Age>()->ShowRelevantAds(); }
void Menu::OnClickEuConsentNo() { services().getComponent<Age>()->ShowNotRelevantAds(); }

}  // namespace Zorvika
