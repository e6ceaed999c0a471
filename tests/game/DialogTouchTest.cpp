// A finger already down when a dialog opens: lifting it presses nothing, in
// the menu and in a map, on the shipped scenes. A fresh tap on the same
// point presses the button, so the point was right.
#include <gtest/gtest.h>

#include <functional>

#include "MenuFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameController.h"

using namespace game;

namespace {

class DialogTouch : public MenuFixture {
 protected:
  // Frames with the finger at (x, y), down or lifted; `also` runs in the same input phase.
  void touchFrames(int n, bool down, engine::Vec3 at, const std::function<void()>& also = {}) {
    engine::FrameHooks hooks;
    hooks.input = [&] {
      engine().input().setTouch(down, at.x, at.y);
      if (also) also();
    };
    // A frame that quits returns false; the case checks the quit itself.
    for (int i = 0; i < n && engine().frame(hooks); ++i) {
    }
  }
  void tapAt(engine::Vec3 at) {
    touchFrames(1, true, at);
    touchFrames(1, false, at);
  }
  engine::Vec3 centre(const char* name) {
    engine::ScreenRect r = object(name)->getComponent<engine::RectTransform>()->rect(engine().screen().height());
    return {r.x + r.w / 2, r.y + r.h / 2, 0};
  }
};

TEST_F(DialogTouch, MenuExitDialogIgnoresAFingerDownBeforeItOpened) {
  start();
  const engine::Vec3 yes = centre("ExitYesButton");
  touchFrames(5, true, yes);
  touchFrames(1, true, yes, [&] { engine().input().pressKey(engine::Key::Escape); });
  ASSERT_TRUE(shown("ExitDialog"));
  touchFrames(5, true, yes);
  touchFrames(1, false, yes);
  EXPECT_FALSE(engine().quitRequested()) << "the lift of a finger that was down before the dialog quit the game";
  EXPECT_TRUE(shown("ExitDialog"));
  tapAt(yes);
  EXPECT_TRUE(engine().quitRequested());
}

// Biohazard left alone: the finger goes down on the continue offer's pay
// button while the first ball is about to reach the player.
TEST_F(DialogTouch, ContinueOfferIgnoresAFingerDownBeforeItOpened) {
  start();
  store().setInt(prefs::kCurrentMap, 1);
  store().setInt(prefs::kCoinBalance, 5000);
  std::string error;
  ASSERT_TRUE(engine().loadSceneNow(1, error)) << error;
  frames(1);
  engine::GameObject* player = engine().scene().findWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto lost = [&] { return store().getInt(prefs::kContinueOffers) > 0; };
  auto close = [&] {
    for (const auto& o : engine().scene().objects())
      if (o->layer() == 8 && o->tag().rfind("Enemy", 0) == 0 && o->tag().size() == 6 &&
          (o->transform().position() - player->transform().position()).length() < 4.0f)
        return true;
    return false;
  };
  for (int i = 0; i < 60 * 60 && !close(); ++i) frames(1);
  ASSERT_TRUE(close()) << "no ball came near the player in 60 s";
  const engine::Vec3 pay = centre("UseGoldButton");
  for (int i = 0; i < 120 && !lost(); ++i) touchFrames(1, true, pay);
  ASSERT_TRUE(lost()) << "the ball did not reach the player";
  const int coins = store().getInt(prefs::kCoinBalance);  // balls the finger met may have paid
  touchFrames(10, true, pay);
  touchFrames(1, false, pay);
  EXPECT_EQ(store().getInt(prefs::kCoinBalance), coins) << "the lifted finger paid for a continue";
  EXPECT_TRUE(image("ContinueDialog")->enabled());
  tapAt(pay);
  EXPECT_EQ(store().getInt(prefs::kCoinBalance), coins - 1000) << "a tap on the pay button pays";
}

}  // namespace
