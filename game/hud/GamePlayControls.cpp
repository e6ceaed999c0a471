// GamePlayControls: the continue price rises by 1000 coins with every offer
// in a visit of the map scene; the counter lives in the store.
#include "game/hud/GamePlayControls.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/store/PrefStore.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PlayerManager.h"
#include "game/services/AdMobReward.h"
#include "game/state/PrefKeys.h"

namespace {

constexpr int kPricePerOffer = 1000;
constexpr int kVideoOffers = 3;
constexpr int kMenuScene = 0;

enum class Part { Image, Text, ButtonAndImage };

struct Widget {
  const char* name;
  Part part;
};

// Each dialog opens with a dim over the whole screen, so nothing behind it can be pressed.
constexpr Widget kContinueDialog[] = {
    {"ContinueDim", Part::Image},           {"ContinueDialog", Part::Image},        {"ContinueText", Part::Text},
    {"UseGoldButton", Part::ButtonAndImage}, {"GoldRequiredImage", Part::Image},
    {"GoldRequiredText", Part::Text},        {"WatchVideoButton", Part::ButtonAndImage},
    {"CancelContinueButton", Part::ButtonAndImage},
};

constexpr Widget kSuccessDialog[] = {
    {"SuccessDim", Part::Image},        {"SuccessDialog", Part::Image},   {"SuccessText", Part::Text},
    {"SuccessCoinsImage", Part::Image}, {"SuccessCoinsText", Part::Text}, {"SuccessTimeLabel", Part::Text},
    {"SuccessTimeText", Part::Text},    {"CancelSuccessButton", Part::ButtonAndImage},
};

template <class T>
void enable(engine::GameObject& object, bool on) {
  if (auto* c = object.getComponent<T>()) c->setEnabled(on);
}

template <std::size_t N>
void switchWidgets(engine::Scene& scene, const Widget (&widgets)[N], bool on) {
  for (const Widget& w : widgets) {
    engine::GameObject* object = scene.find(w.name);
    if (!object) continue;
    if (w.part == Part::Image) enable<engine::Image>(*object, on);
    if (w.part == Part::Text) enable<engine::Text>(*object, on);
    if (w.part == Part::ButtonAndImage) {
      enable<engine::Button>(*object, on);
      enable<engine::Image>(*object, on);
    }
  }
}

}  // namespace

void GamePlayControls::describe(engine::ClassBuilder<GamePlayControls>& b) {
  b.handler("OnClickExit", &GamePlayControls::OnClickExit)
      .handler("OnNoClickExit", &GamePlayControls::OnNoClickExit)
      .handler("OnYesClickExit", &GamePlayControls::OnYesClickExit)
      .handler("RestartClick", &GamePlayControls::RestartClick)
      .handler("ShowContinueDialog", &GamePlayControls::ShowContinueDialog)
      .handler("HideContinueDialog", &GamePlayControls::HideContinueDialog)
      .handler("OnClickContinue", &GamePlayControls::OnClickContinue)
      .handler("OnClickWatchVideo", &GamePlayControls::OnClickWatchVideo)
      .handler("OnClickCancelContinue", &GamePlayControls::OnClickCancelContinue)
      .handler("ShowSuccessDialog", &GamePlayControls::ShowSuccessDialog)
      .handler("HideSuccessDialog", &GamePlayControls::HideSuccessDialog)
      .handler("OnClickCancelSuccess", &GamePlayControls::OnClickCancelSuccess);
}

PlayerManager* GamePlayControls::player() const {
  engine::GameObject* object = scene().findWithTag("Player");
  return object ? object->getComponent<PlayerManager>() : nullptr;
}

void GamePlayControls::OnClickExit() {
  // Like the back key: a lost or won game is left only through its own dialog.
  if (PlayerManager* p = player(); p && !p->IsLostOrWon()) p->PauseGame();
}

void GamePlayControls::OnNoClickExit() {
  // Only a paused game has an exit question to answer; "no" never continues a lost one.
  if (PlayerManager* p = player(); p && !p->IsLostOrWon()) p->ResumeGame();
}

void GamePlayControls::OnYesClickExit() { leaveForMenu(); }

void GamePlayControls::RestartClick() {
  // The scene is already on its way out: a second press would save the game twice.
  if (engine().leavingScene()) return;
  if (PlayerManager* p = player()) p->SaveStats();
  if (PlayerManager* p = player()) p->ResetGame();
  if (PlayerManager* p = player()) p->ResetCameras();
  if (PlayerManager* p = player()) p->ResumeGame();
  HideContinueDialog();
  HideSuccessDialog();
}

void GamePlayControls::ShowContinueDialog() {
  PlayerManager* p = player();
  int coins = p ? p->GetScore() : 0;
  engine::PrefStore& store = engine().store();
  int offers = store.getInt(prefs::kEnemyPalieteKartu) + 1;
  store.setInt(prefs::kEnemyPalieteKartu, offers);
  // Counted at once, so a killed app cannot make the next offer cheaper.
  store.flush();
  int price = kPricePerOffer * offers;
  if (engine::GameObject* text = scene().find("GoldRequiredText"))
    if (auto* t = text->getComponent<engine::Text>()) t->content = std::to_string(price);
  setButtonInteractable("UseGoldButton", coins >= price);
  if (offers > kVideoOffers) setButtonInteractable("WatchVideoButton", false);
  switchContinueDialog(true);
}

void GamePlayControls::HideContinueDialog() { switchContinueDialog(false); }

void GamePlayControls::OnClickContinue() {
  if (!player()) return;
  int coins = player()->GetScore();
  // The counter already holds this offer: the price is the one shown.
  int price = kPricePerOffer * engine().store().getInt(prefs::kEnemyPalieteKartu);
  if (coins < price) return;
  player()->SetScore(coins - price);
  player()->DestroyEnemies();
  player()->ResumeGame();
  HideContinueDialog();
}

void GamePlayControls::OnClickWatchVideo() {
  engine::GameObject* services = scene().find("InternalServices");
  if (AdMobReward* video = services ? services->getComponent<AdMobReward>() : nullptr) video->ShowRewardedAd();
}

void GamePlayControls::OnClickCancelContinue() {
  if (PlayerManager* p = player()) p->GameOver();
  HideContinueDialog();
}

void GamePlayControls::ShowSuccessDialog() { switchSuccessDialog(true); }

void GamePlayControls::HideSuccessDialog() { switchSuccessDialog(false); }

void GamePlayControls::OnClickCancelSuccess() { leaveForMenu(); }

void GamePlayControls::leaveForMenu() {
  if (engine().leavingScene()) return;
  if (PlayerManager* p = player()) p->SaveStats();
  engine().loadScene(kMenuScene);
}

void GamePlayControls::setButtonInteractable(const char* name, bool on) const {
  engine::GameObject* object = scene().find(name);
  if (auto* button = object ? object->getComponent<engine::Button>() : nullptr) button->interactable = on;
}

void GamePlayControls::switchContinueDialog(bool on) const { switchWidgets(scene(), kContinueDialog, on); }

void GamePlayControls::switchSuccessDialog(bool on) const { switchWidgets(scene(), kSuccessDialog, on); }
