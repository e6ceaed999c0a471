// MapDialogs: the continue price rises by 1000 coins with every offer
// in a visit of the map scene; the counter lives in the store.
#include "game/hud/MapDialogs.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/Dialog.h"
#include "game/SceneLookup.h"
#include "game/gameplay/GameController.h"
#include "game/services/ContinueVideo.h"
#include "game/state/PrefKeys.h"

namespace game {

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

void MapDialogs::describe(engine::ClassBuilder<MapDialogs>& b) {
  b.handler("OnClickExit", &MapDialogs::OnClickExit)
      .handler("OnNoClickExit", &MapDialogs::OnNoClickExit)
      .handler("OnYesClickExit", &MapDialogs::OnYesClickExit)
      .handler("RestartClick", &MapDialogs::RestartClick)
      .handler(kContinueDialog.showHandler(), &MapDialogs::ShowContinueDialog)
      .handler(kContinueDialog.hideHandler(), &MapDialogs::HideContinueDialog)
      .handler("OnClickContinue", &MapDialogs::OnClickContinue)
      .handler("OnClickWatchVideo", &MapDialogs::OnClickWatchVideo)
      .handler("OnClickCancelContinue", &MapDialogs::OnClickCancelContinue)
      .handler(kSuccessDialog.showHandler(), &MapDialogs::ShowSuccessDialog)
      .handler(kSuccessDialog.hideHandler(), &MapDialogs::HideSuccessDialog)
      .handler("OnClickCancelSuccess", &MapDialogs::OnClickCancelSuccess);
}

void MapDialogs::onCreate() { RoundEvents::of(scene()).listen(*this); }

void MapDialogs::onRemove() { RoundEvents::of(scene()).forget(*this); }

bool MapDialogs::onLost() {
  ShowContinueDialog();
  return true;
}

bool MapDialogs::onWon() {
  ShowSuccessDialog();
  return true;
}

bool MapDialogs::onContinued() {
  HideContinueDialog();
  return true;
}

GameController* MapDialogs::player(const char* handler) const {
  GameController* game = RoundEvents::of(scene()).controller();
  // The controller stands on the object tagged "Player": that is what the scene lacks.
  if (!game) game::SceneLookup(*this, handler).lacksTagged("Player");
  return game;
}

void MapDialogs::OnClickExit() {
  // Like the back key: a lost or won game is left only through its own dialog.
  if (GameController* p = player("OnClickExit"); p && !p->IsLostOrWon()) p->PauseGame();
}

void MapDialogs::OnNoClickExit() {
  // Only a paused game has an exit question to answer; "no" never continues a lost one.
  if (GameController* p = player("OnNoClickExit"); p && !p->IsLostOrWon()) p->ResumeGame();
}

void MapDialogs::OnYesClickExit() { leaveForMenu("OnYesClickExit"); }

void MapDialogs::RestartClick() {
  // The scene is already on its way out: a second press would save the game twice.
  if (engine().leavingScene()) return;
  if (GameController* p = player("RestartClick")) {
    p->SaveStats();
    p->ResetGame();
    p->ResetCameras();
    p->ResumeGame();
  }
  HideContinueDialog();
  HideSuccessDialog();
}

void MapDialogs::ShowContinueDialog() {
  const game::SceneLookup find(*this, kContinueDialog.showHandler());
  GameController* p = player(kContinueDialog.showHandler());
  int coins = p ? p->GetScore() : 0;
  engine::PrefStore& store = engine().store();
  int offers = store.getInt(prefs::kContinueOffers) + 1;
  store.setInt(prefs::kContinueOffers, offers);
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

void MapDialogs::HideContinueDialog() {
  const game::SceneLookup find(*this, kContinueDialog.hideHandler());
  kContinueDialog.hide(find);
  offerShown_ = false;
  setNote(find, "GoldShortText", false);
  showVideoState(find);
}

void MapDialogs::onUpdate() {
  if (offerShown_) showVideoState(game::SceneLookup(*this, "onUpdate"));
  coverHud();
}

void MapDialogs::coverHud() {
  const GameController* game = RoundEvents::of(scene()).controller();
  const bool results = game && game->cameraEnd && game->cameraEnd->activeSelf();
  const bool covered = offerShown_ || successShown_ || results;
  if (covered == hudCovered_) return;
  hudCovered_ = covered;
  // Not found is not worth a warning every frame: a scene without a HUD has nothing to hide.
  engine::GameObject* hud = scene().find("HUD");
  if (auto* canvas = hud ? hud->getComponent<engine::Canvas>() : nullptr) canvas->setEnabled(!covered);
}

void MapDialogs::showVideoState(const game::SceneLookup& find) const {
  engine::GameObject* services = scene().find("InternalServices");
  const auto* video = services ? services->getComponent<ContinueVideo>() : nullptr;
  if (!video) return;
  const bool offered = engine().store().getInt(prefs::kContinueOffers) <= kVideoOffers;
  // Hidden, the button goes back to what the offers allow, whatever the video did meanwhile.
  const bool live = offered && (!offerShown_ || video->VideoReady());
  setButtonInteractable(find, "WatchVideoButton", live);
  setNote(find, "WatchVideoNote", offerShown_ && !live && offered, "no video right now");
}

void MapDialogs::OnClickContinue() {
  GameController* p = player("OnClickContinue");
  if (!p) return;
  int coins = p->GetScore();
  // The counter already holds this offer: the price is the one shown.
  int price = kPricePerOffer * engine().store().getInt(prefs::kContinueOffers);
  if (coins < price) return;
  p->SetScore(coins - price);
  RoundEvents::of(scene()).continued();
}

void MapDialogs::OnClickWatchVideo() {
  if (auto* video = game::SceneLookup(*this, "OnClickWatchVideo").get<ContinueVideo>("InternalServices"))
    video->ShowRewardedAd();
}

void MapDialogs::OnClickCancelContinue() {
  if (GameController* p = player("OnClickCancelContinue")) p->GameOver();
  HideContinueDialog();
}

void MapDialogs::ShowSuccessDialog() {
  kSuccessDialog.show(*this);
  successShown_ = true;
}

void MapDialogs::HideSuccessDialog() {
  kSuccessDialog.hide(*this);
  successShown_ = false;
}

void MapDialogs::OnClickCancelSuccess() { leaveForMenu("OnClickCancelSuccess"); }

void MapDialogs::leaveForMenu(const char* handler) {
  if (engine().leavingScene()) return;
  if (GameController* p = player(handler)) p->SaveStats();
  engine().loadScene(kMenuScene);
}

void MapDialogs::setNote(const game::SceneLookup& find, const char* name, bool on, const std::string& content) {
  auto* text = find.get<engine::Text>(name);
  if (!text) return;
  if (on) text->content = content;
  text->setEnabled(on);
}

void MapDialogs::setButtonInteractable(const game::SceneLookup& find, const char* name, bool on) {
  if (auto* button = find.get<engine::Button>(name)) button->interactable = on;
}

}  // namespace game
