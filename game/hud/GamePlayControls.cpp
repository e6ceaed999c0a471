// GamePlayControls: the continue price rises by 1000 coins with every offer
// in a visit of the map scene; the counter lives in the store.
#include "game/hud/GamePlayControls.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/Dialog.h"
#include "game/SceneLookup.h"
#include "game/gameplay/PlayerManager.h"
#include "game/services/AdMobReward.h"
#include "game/state/PrefKeys.h"

namespace {

constexpr int kPricePerOffer = 1000;
constexpr int kVideoOffers = 3;
constexpr int kMenuScene = 0;

using W = game::Dialog::Widgets;

// Each dialog opens with a dim over the whole screen, so nothing behind it can be pressed.
constexpr game::Dialog kContinueDialog{"ShowContinueDialog",
                                       "HideContinueDialog",
                                       {{"ContinueDim", W::Image},
                                        {"ContinueDialog", W::Image},
                                        {"ContinueText", W::Text},
                                        {"UseGoldButton", W::ButtonThenImage},
                                        {"GoldRequiredImage", W::Image},
                                        {"GoldRequiredText", W::Text},
                                        {"WatchVideoButton", W::ButtonThenImage},
                                        {"CancelContinueButton", W::ButtonThenImage}}};

constexpr game::Dialog kSuccessDialog{"ShowSuccessDialog",
                                      "HideSuccessDialog",
                                      {{"SuccessDim", W::Image},
                                       {"SuccessDialog", W::Image},
                                       {"SuccessText", W::Text},
                                       {"SuccessUnlockText", W::Text},
                                       {"SuccessCoinsImage", W::Image},
                                       {"SuccessCoinsText", W::Text},
                                       {"SuccessTimeLabel", W::Text},
                                       {"SuccessTimeText", W::Text},
                                       {"CancelSuccessButton", W::ButtonThenImage}}};

}  // namespace

void GamePlayControls::describe(engine::ClassBuilder<GamePlayControls>& b) {
  b.handler("OnClickExit", &GamePlayControls::OnClickExit)
      .handler("OnNoClickExit", &GamePlayControls::OnNoClickExit)
      .handler("OnYesClickExit", &GamePlayControls::OnYesClickExit)
      .handler("RestartClick", &GamePlayControls::RestartClick)
      .handler(kContinueDialog.showHandler(), &GamePlayControls::ShowContinueDialog)
      .handler(kContinueDialog.hideHandler(), &GamePlayControls::HideContinueDialog)
      .handler("OnClickContinue", &GamePlayControls::OnClickContinue)
      .handler("OnClickWatchVideo", &GamePlayControls::OnClickWatchVideo)
      .handler("OnClickCancelContinue", &GamePlayControls::OnClickCancelContinue)
      .handler(kSuccessDialog.showHandler(), &GamePlayControls::ShowSuccessDialog)
      .handler(kSuccessDialog.hideHandler(), &GamePlayControls::HideSuccessDialog)
      .handler("OnClickCancelSuccess", &GamePlayControls::OnClickCancelSuccess);
}

PlayerManager* GamePlayControls::player(const char* handler) const {
  return game::SceneLookup(*this, handler).getTagged<PlayerManager>("Player");
}

void GamePlayControls::OnClickExit() {
  // Like the back key: a lost or won game is left only through its own dialog.
  if (PlayerManager* p = player("OnClickExit"); p && !p->IsLostOrWon()) p->PauseGame();
}

void GamePlayControls::OnNoClickExit() {
  // Only a paused game has an exit question to answer; "no" never continues a lost one.
  if (PlayerManager* p = player("OnNoClickExit"); p && !p->IsLostOrWon()) p->ResumeGame();
}

void GamePlayControls::OnYesClickExit() { leaveForMenu("OnYesClickExit"); }

void GamePlayControls::RestartClick() {
  // The scene is already on its way out: a second press would save the game twice.
  if (engine().leavingScene()) return;
  if (PlayerManager* p = player("RestartClick")) {
    p->SaveStats();
    p->ResetGame();
    p->ResetCameras();
    p->ResumeGame();
  }
  HideContinueDialog();
  HideSuccessDialog();
}

void GamePlayControls::ShowContinueDialog() {
  const game::SceneLookup find(*this, kContinueDialog.showHandler());
  PlayerManager* p = find.getTagged<PlayerManager>("Player");
  int coins = p ? p->GetScore() : 0;
  engine::PrefStore& store = engine().store();
  int offers = store.getInt(prefs::kEnemyPalieteKartu) + 1;
  store.setInt(prefs::kEnemyPalieteKartu, offers);
  // Counted at once, so a killed app cannot make the next offer cheaper.
  store.flush();
  int price = kPricePerOffer * offers;
  if (auto* t = find.get<engine::Text>("GoldRequiredText")) t->content = std::to_string(price);
  setButtonInteractable(find, "UseGoldButton", coins >= price);
  if (offers > kVideoOffers) setButtonInteractable(find, "WatchVideoButton", false);
  kContinueDialog.show(find);
  // Short of coins: what is missing, in the dialog's own words.
  setNote(find, "GoldShortText", coins < price,
          "NEED " + std::to_string(price) + " COINS, YOU HAVE " + std::to_string(coins));
  offerShown_ = true;
  showVideoState(find);
}

void GamePlayControls::HideContinueDialog() {
  const game::SceneLookup find(*this, kContinueDialog.hideHandler());
  kContinueDialog.hide(find);
  offerShown_ = false;
  setNote(find, "GoldShortText", false);
  showVideoState(find);
}

void GamePlayControls::onUpdate() {
  if (offerShown_) showVideoState(game::SceneLookup(*this, "onUpdate"));
}

void GamePlayControls::showVideoState(const game::SceneLookup& find) const {
  engine::GameObject* services = scene().find("InternalServices");
  const auto* video = services ? services->getComponent<AdMobReward>() : nullptr;
  if (!video) return;
  const bool offered = engine().store().getInt(prefs::kEnemyPalieteKartu) <= kVideoOffers;
  // Hidden, the button goes back to what the offers allow, whatever the video did meanwhile.
  const bool live = offered && (!offerShown_ || video->VideoReady());
  setButtonInteractable(find, "WatchVideoButton", live);
  setNote(find, "WatchVideoNote", offerShown_ && !live && offered, "no video right now");
}

void GamePlayControls::OnClickContinue() {
  PlayerManager* p = player("OnClickContinue");
  if (!p) return;
  int coins = p->GetScore();
  // The counter already holds this offer: the price is the one shown.
  int price = kPricePerOffer * engine().store().getInt(prefs::kEnemyPalieteKartu);
  if (coins < price) return;
  p->SetScore(coins - price);
  p->DestroyEnemies();
  p->ResumeGame();
  HideContinueDialog();
}

void GamePlayControls::OnClickWatchVideo() {
  if (auto* video = game::SceneLookup(*this, "OnClickWatchVideo").get<AdMobReward>("InternalServices"))
    video->ShowRewardedAd();
}

void GamePlayControls::OnClickCancelContinue() {
  if (PlayerManager* p = player("OnClickCancelContinue")) p->GameOver();
  HideContinueDialog();
}

void GamePlayControls::ShowSuccessDialog() { kSuccessDialog.show(*this); }
void GamePlayControls::HideSuccessDialog() { kSuccessDialog.hide(*this); }

void GamePlayControls::OnClickCancelSuccess() { leaveForMenu("OnClickCancelSuccess"); }

void GamePlayControls::leaveForMenu(const char* handler) {
  if (engine().leavingScene()) return;
  if (PlayerManager* p = player(handler)) p->SaveStats();
  engine().loadScene(kMenuScene);
}

void GamePlayControls::setNote(const game::SceneLookup& find, const char* name, bool on, const std::string& content) {
  auto* text = find.get<engine::Text>(name);
  if (!text) return;
  if (on) text->content = content;
  text->setEnabled(on);
}

void GamePlayControls::setButtonInteractable(const game::SceneLookup& find, const char* name, bool on) {
  if (auto* button = find.get<engine::Button>(name)) button->interactable = on;
}
