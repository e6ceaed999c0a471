// SdkOverlay: each close button tells its service; the view drops the
// widgets on the next frame.
#include "app/SdkOverlay.h"

#include "app/OnlineBoardView.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/InputField.h"
#include "sdk/ads/AdService.h"
#include "sdk/games/GamesService.h"

namespace app {

// Button presses arrive here through the handler names bound in describe() and go on to whichever
// ad or games service is current, or are dropped when there is none; no widget is removed here.
void SdkOverlay::describe(engine::ClassBuilder<SdkOverlay>& b) {
  b.handler("OnCloseInterstitial", &SdkOverlay::OnCloseInterstitial)
      .handler("OnCloseVideo", &SdkOverlay::OnCloseVideo)
      .handler("OnCloseLeaderboard", &SdkOverlay::OnCloseLeaderboard)
      .handler("OnRenameLeaderboard", &SdkOverlay::OnRenameLeaderboard);
}

void SdkOverlay::OnCloseInterstitial() {
  if (auto s = ads::AdService::current()) s->closeInterstitial();
}

void SdkOverlay::OnCloseVideo() {
  if (auto s = ads::AdService::current()) s->closeVideo();
}

void SdkOverlay::OnCloseLeaderboard() {
  if (auto s = games::GamesService::current()) s->closeLeaderboard();
}

void SdkOverlay::OnRenameLeaderboard() {
  engine::GameObject* field = engine().scene().find(OnlineBoardView::kNameField);
  auto* input = field ? field->getComponent<engine::InputField>() : nullptr;
  auto s = games::GamesService::current();
  // Both the field and the service must be there before the name is read and cleared; with no
  // service current, the typed text stays in the field.
  if (!input || !s) return;
  s->rename(input->text);
  input->setText("");
}

}  // namespace app
