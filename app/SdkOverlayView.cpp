// SdkOverlayView: each shown thing is a top-level canvas of its own, above
// the game's dialogs; it is built when it appears, refreshed every frame
// (sizes, countdown, ranks) and removed when it goes.
#include "app/SdkOverlayView.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdService.h"
#include "sdk/games/GamesService.h"
#include "app/OnlineBoardView.h"
#include "app/OverlayWidgets.h"

namespace app {

namespace {

using namespace overlay;
using engine::Color;
using engine::GameObject;
using engine::Vec3;

// Once a frame, sync() compares what the services show with four root pointers. A null pointer
// means the overlay is not built yet, so its widgets are made once and later frames change only
// widths, texts and colours. Each root carries an SdkOverlay component, which its close button
// calls; that tells the service, and a later sync() sees the thing gone and drops the root. The
// objects belong to the scene, so sceneChanged() has to clear the pointers before the next sync()
// after a scene change.
constexpr int kCanvasOrder = 1000;  // above every dialog of the game
constexpr float kBannerHeight = 50.0f;
constexpr int kBoardRows = 6;

GameObject& root(engine::Engine& engine, const std::string& name, int order) {
  GameObject& o = engine.scene().createObject(name);
  add<engine::Canvas>(engine, o, "Canvas").order = order;
  // Added by class name, so SdkHost::registerClasses() has to have declared it. closeButton()
  // looks this component up on the root to bind its handler.
  add<engine::Component>(engine, o, "SdkOverlay");
  return o;
}

void closeButton(engine::Engine& engine, GameObject& parent, const std::string& name, const char* handler) {
  GameObject& o = widget(engine, &parent, name, engine::Anchor::TopRight, {-60, -60, 0}, {84, 84, 0});
  auto& button = add<engine::Button>(engine, o, "Button");
  button.label.assign(1, 'X');  // assigning the literal trips a false -Wrestrict in GCC 12
  button.labelSize = 40;
  // `parent` must be an object made by root(), and `handler` one of the names bound in
  // SdkOverlay::describe().
  button.onClick = {parent.findComponent("SdkOverlay"), handler};
  panel(engine, o, {0.85f, 0.2f, 0.2f, 1.0f}, false, 42.0f);
}

// A full-screen ad or screen: a panel that blocks touches to the game below.
GameObject& fullScreen(engine::Engine& engine, const std::string& name, int order, Color color) {
  GameObject& r = root(engine, name, order);
  // The panel must stay the root's first child: fitFullScreen() reaches it through
  // children().front().
  GameObject& back = widget(engine, &r, name + "Panel", engine::Anchor::Center, {}, {fullWidth(engine), 720, 0});
  panel(engine, back, color, true);
  return r;
}

void fitFullScreen(engine::Engine& engine, GameObject* r) {
  // Only the width follows the window; the height stays at the 720 given in fullScreen().
  if (r) r->transform().children().front()->gameObject().getComponent<engine::RectTransform>()->size.x = fullWidth(engine);
}

engine::Text* textOf(engine::Engine& engine, const std::string& name) {
  GameObject* o = engine.scene().find(name);
  return o ? o->getComponent<engine::Text>() : nullptr;
}

const Color kWhite{1, 1, 1, 1};
const Color kMuted{0.7f, 0.75f, 0.85f, 1};
const Color kGold{1.0f, 0.85f, 0.3f, 1};

}  // namespace

// A null `ads` or an empty `board` means that service is absent or has nothing to show; either way
// the matching overlays are dropped.
void SdkOverlayView::sync(engine::Engine& engine, const ads::AdScreen* ads,
                          const std::optional<games::LeaderboardScreen>& board) {
  if (!engine.hasScene()) return;
  syncBanner(engine, ads);
  syncInterstitial(engine, ads);
  syncVideo(engine, ads);
  syncBoard(engine, board);
  // Comes after all four parts, so one call covers whatever they built this frame.
  engine.scene().createPending();
}

void SdkOverlayView::syncBanner(engine::Engine& engine, const ads::AdScreen* ads) {
  if (!ads || ads->banners.empty()) return drop(engine, banner_);
  if (!banner_) {
    banner_ = &root(engine, "AdBanner", kCanvasOrder);
    // Made before the label, because the resize below takes the root's first child to be the
    // strip.
    GameObject& strip = widget(engine, banner_, "AdBannerStrip", engine::Anchor::Top, {0, -kBannerHeight / 2, 0},
                               {fullWidth(engine), kBannerHeight, 0});
    panel(engine, strip, {0.97f, 0.97f, 0.93f, 1}, true);
    label(engine, banner_, "AdBannerText", engine::Anchor::Top, {0, -kBannerHeight / 2, 0}, "Test Ad  |  sample banner", 24,
          {0.15f, 0.2f, 0.3f, 1});
  }
  banner_->transform().children().front()->gameObject().getComponent<engine::RectTransform>()->size.x =
      fullWidth(engine);
}

void SdkOverlayView::syncInterstitial(engine::Engine& engine, const ads::AdScreen* ads) {
  if (!ads || !ads->interstitial) return drop(engine, interstitial_);
  if (!interstitial_) {
    // Canvas orders stack the overlays: banner 1000, interstitial 1001, video 1002, leaderboard
    // 1003.
    interstitial_ = &fullScreen(engine, "AdInterstitial", kCanvasOrder + 1, {0.1f, 0.12f, 0.2f, 1});
    label(engine, interstitial_, "AdInterstitialTitle", engine::Anchor::Center, {0, 60, 0}, "TEST AD", 96, kWhite);
    label(engine, interstitial_, "AdInterstitialText", engine::Anchor::Center, {0, -40, 0}, "Sample interstitial", 36, kMuted);
    closeButton(engine, *interstitial_, "AdInterstitialClose", "OnCloseInterstitial");
  }
  fitFullScreen(engine, interstitial_);
}

void SdkOverlayView::syncVideo(engine::Engine& engine, const ads::AdScreen* ads) {
  if (!ads || !ads->video) return drop(engine, video_);
  if (!video_) {
    video_ = &fullScreen(engine, "AdVideo", kCanvasOrder + 2, {0.02f, 0.02f, 0.04f, 1});
    label(engine, video_, "AdVideoTitle", engine::Anchor::Center, {0, 80, 0}, "TEST VIDEO AD", 80, kWhite);
    label(engine, video_, "AdVideoCountdown", engine::Anchor::Center, {0, -40, 0}, "", 44, kGold);
    closeButton(engine, *video_, "AdVideoClose", "OnCloseVideo");
  }
  fitFullScreen(engine, video_);
  // Rounds up, so 4.2 seconds left reads 5. The small slack keeps a rounding error such as
  // 5.0000000001 from showing as 6.
  const int left = static_cast<int>(std::ceil(ads->videoLeft - 1e-9));
  if (engine::Text* t = textOf(engine, "AdVideoCountdown")) t->content = "Reward in " + std::to_string(left) + " s";
}

void SdkOverlayView::syncBoard(engine::Engine& engine, const std::optional<games::LeaderboardScreen>& board) {
  // The offline and online layouts share board_, so this one drop serves both.
  if (!board) return drop(engine, board_);
  if (board->online) return syncOnlineBoard(engine, *board->online);
  if (!board_) {
    board_ = &fullScreen(engine, "GamesLeaderboard", kCanvasOrder + 3, {0.08f, 0.14f, 0.24f, 1});
    label(engine, board_, "GamesLeaderboardTitle", engine::Anchor::Top, {0, -80, 0}, "LEADERBOARD", 60, kWhite);
    label(engine, board_, "GamesLeaderboardBest", engine::Anchor::Top, {0, -150, 0}, "", 34, kGold);
    // Rows are 58 apart, from y = 110 for row 1 down to 110 - 58 * 5 = -180 for row 6.
    for (int i = 1; i <= kBoardRows; ++i)
      label(engine, board_, "GamesLeaderboardEntry" + std::to_string(i), engine::Anchor::Center,
            {0, 110.0f - 58.0f * static_cast<float>(i - 1), 0}, "", 34, kWhite, 700.0f);
    closeButton(engine, *board_, "GamesLeaderboardClose", "OnCloseLeaderboard");
  }
  fitFullScreen(engine, board_);
  // Tests whether there is a best score, not its value, so a best of 0 still shows as a score.
  if (engine::Text* t = textOf(engine, "GamesLeaderboardBest"))
    t->content = board->best ? "Your best: " + std::to_string(*board->best) : "No score posted yet";
  for (int i = 1; i <= kBoardRows; ++i) {
    engine::Text* t = textOf(engine, "GamesLeaderboardEntry" + std::to_string(i));
    if (!t) continue;
    const auto n = static_cast<std::size_t>(i - 1);
    // Guards the indexing below: with two entries, row 3 has n = 2 and is blanked, which also
    // clears text left from a longer list.
    const bool has = n < board->entries.size();
    t->content = has ? std::to_string(i) + ".  " + board->entries[n].name + "   " + std::to_string(board->entries[n].score)
                     : "";
    // Set on every pass, since the player's entry can move to another row and the old one must
    // turn white again.
    t->color = has && board->entries[n].player ? kGold : kWhite;
  }
}

void SdkOverlayView::syncOnlineBoard(engine::Engine& engine, const games::BoardView& board) {
  if (!board_) {
    board_ = &fullScreen(engine, "GamesLeaderboard", kCanvasOrder + 3, {0.08f, 0.14f, 0.24f, 1});
    label(engine, board_, "GamesLeaderboardTitle", engine::Anchor::Top, {0, -70, 0}, "LEADERBOARD", 52, kWhite);
    OnlineBoardView::build(engine, *board_);
    closeButton(engine, *board_, "GamesLeaderboardClose", "OnCloseLeaderboard");
  }
  fitFullScreen(engine, board_);
  // Also runs on the frame that built the board, so new widgets are filled at once.
  OnlineBoardView::refresh(engine, board);
}

}  // namespace app
