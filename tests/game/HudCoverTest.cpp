// The HUD hides under the continue offer, the results and the won game's
// panel, on every shipped map, and comes back when play goes on.
#include <gtest/gtest.h>

#include <functional>

#include "ShippedMap.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/GameController.h"
#include "game/hud/MapDialogs.h"

namespace {

// Each map gets an engine of its own, and the trace text carries the map number, so a failure
// names the map and the step it came from.
TEST(HudCover, TheHudHidesUnderTheOfferTheResultsAndTheWin) {
  for (int map = 1; map <= MapTable::kMaps; ++map) {
    std::string error;
    auto e = loadShippedMap(map, error);
    ASSERT_TRUE(e) << error;
    auto frames = [&](int n) {
      // ASSERT_TRUE inside this void lambda returns from the lambda alone; the steps after it
      // still run.
      for (int i = 0; i < n; ++i) ASSERT_TRUE(e->frame());
    };
    auto hudShows = [&] { return e->scene().find("HUD")->getComponent<engine::Canvas>()->isActiveAndEnabled(); };
    auto* dialogs = e->scene().find("InternalServices")->getComponent<MapDialogs>();
    auto* game = e->scene().findWithTag("Player")->getComponent<GameController>();
    frames(10);
    EXPECT_TRUE(hudShows()) << "map " << map << " in play";
    struct Step {
      const char* what;
      std::function<void()> act;
      bool hudShows;
    };
    // The steps form a chain: each act starts from the state the one before it left, so a cover
    // must be followed by its undo and the order can't be shuffled.
    const Step steps[] = {
        {"under the offer", [&] { dialogs->ShowContinueDialog(); }, false},
        {"after a continue", [&] { dialogs->HideContinueDialog(); }, true},
        {"under the results", [&] { game->GameOver(); }, false},
        {"after a restart", [&] { dialogs->RestartClick(); }, true},
        {"under the won game's panel", [&] { dialogs->ShowSuccessDialog(); }, false},
        {"once that panel goes", [&] { dialogs->HideSuccessDialog(); }, true},
    };
    for (const Step& step : steps) {
      step.act();
      // The check comes a frame after the act, so a change the HUD makes in its next update
      // counts.
      frames(1);
      EXPECT_EQ(hudShows(), step.hudShows) << "map " << map << " " << step.what;
    }
  }
}

}  // namespace
