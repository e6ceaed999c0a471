// Menu dialogs: exit and the back key, the more dialog's title, the rate
// dialog's store link, the rating prompt on the fourth start, and the
// leaderboard button signed in and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "MenuFixture.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/MenuDialogs.h"
#include "game/menu/StoreLink.h"

using namespace game;

class MenuDialogs : public MenuFixture {
 protected:
  // These cases open the dialogs a player opens from the menu: past the age
  // gate, which on a fresh store stands in front of them all.
  void start() {
    if (!booted()) boot();
    store().setString(prefs::kMaxAdContentRating, "MA");
    store().setInt(prefs::kNpa, 0);
    MenuFixture::start();
  }
  // The widgets a step switches, in its order; null where the object lacks one.
  std::vector<engine::Component*> widgets(const game::Dialog::Step& step) {
    engine::GameObject* o = object(step.object);
    if (!o) return {nullptr};
    using W = game::Dialog::Widgets;
    switch (step.widgets) {
      case W::Image: return {o->getComponent<engine::Image>()};
      case W::Text: return {o->getComponent<engine::Text>()};
      case W::ImageThenInput: return {o->getComponent<engine::Image>(), o->getComponent<engine::InputField>()};
      case W::ImageThenButton:
      case W::ButtonThenImage: return {o->getComponent<engine::Image>(), o->getComponent<engine::Button>()};
    }
    return {nullptr};
  }
  void expectSwitched(const game::Dialog& d, bool on) {
    for (const game::Dialog::Step& step : d.steps())
      for (engine::Component* w : widgets(step)) {
        ASSERT_NE(w, nullptr) << step.object;
        EXPECT_EQ(w->enabled(), on) << step.object;
      }
  }
};

// A new dialog is a row of the table and its objects in the scene: its two
// handlers are bound, and the shipped scene has every widget the row names.
TEST_F(MenuDialogs, EveryRowShowsAndHidesItsWidgetsThroughItsHandlers) {
  start();
  for (const game::MenuDialog& d : game::kMenuDialogs) {
    SCOPED_TRACE(d.dialog.showHandler());
    callMenu(d.dialog.showHandler());
    expectSwitched(d.dialog, true);
    callMenu(d.dialog.hideHandler());
    expectSwitched(d.dialog, false);
  }
  EXPECT_TRUE(logs.empty()) << logs.front();
  EXPECT_TRUE(warned.empty()) << warned.front();
}

TEST_F(MenuDialogs, BackKeyOpensTheExitDialogAndYesQuits) {
  start();
  engine::FrameHooks back;
  back.input = [&] { engine().input().pressKey(engine::Key::Escape); };
  ASSERT_TRUE(engine().frame(back));
  EXPECT_TRUE(shown("ExitDialog"));
  EXPECT_TRUE(button("ExitNoButton")->enabled());
  callMenu("OnExitClick");  // again: the same widgets, nothing else
  ASSERT_TRUE(button("ExitNoButton")->press());
  EXPECT_FALSE(shown("ExitDialog"));
  EXPECT_FALSE(button("ExitYesButton")->enabled());
  callMenu("OnExitClick");
  ASSERT_TRUE(button("ExitYesButton")->press());
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(MenuDialogs, MoreDialogTitleIsProductNameAndVersion) {
  engine::EngineConfig c = defaults();
  c.productVersion = "2.3";
  boot(c);
  start();
  callMenu("OnMoreClick");
  EXPECT_TRUE(shown("MoreDialog"));
  EXPECT_TRUE(text("EuConsentText")->enabled());
  EXPECT_EQ(text("MoreGameTitle")->content, "Zorvika v 2.3");
  // Its consent button reopens the consent question.
  ASSERT_TRUE(button("EuConsentButton")->press());
  EXPECT_TRUE(shown("EuConsentDialog"));
  callMenu("OnMoreBackClick");
  EXPECT_FALSE(shown("MoreDialog"));
}

TEST_F(MenuDialogs, AdWarningGrantsNothing) {
  boot();
  store().setInt(prefs::kCoinBalance, 30);
  start();
  callMenu("OnAdWatchClick");
  EXPECT_TRUE(shown("AdWarningDialog"));
  EXPECT_TRUE(text("BackAdWarningText")->enabled());
  ASSERT_TRUE(button("BackAdWarningButton")->press());
  EXPECT_FALSE(shown("AdWarningDialog"));
  EXPECT_FALSE(text("BackAdWarningText")->enabled());
  EXPECT_EQ(store().getInt(prefs::kCoinBalance), 30);
}

TEST(StoreLink, OnlyPlainPackageNames) {
  EXPECT_EQ(game::storeLink("com.zorvika.arcade_2"), "market://details?id=com.zorvika.arcade_2");
  for (const char* bad : {"", "com.x/y", "com.x?z=1", "com x", "com.x&y", "javascript:alert", "com.é"})
    EXPECT_FALSE(game::storeLink(bad)) << bad;
}

TEST_F(MenuDialogs, RateYesOpensTheStoreLinkOrRefusesABadIdentifier) {
  struct Case {
    const char* id;
    bool opened;
  };
  for (Case c : {Case{"com.zorvika.arcade", true}, Case{"com.zorvika.arcade&x=1", false}, Case{"", false}}) {
    boot();
    ServiceSettings settings;
    if (*c.id) settings.storeApplicationId = c.id;  // "": the setting is absent
    GameSettings::of(engine()).services = settings;
    start();
    callMenu("ShowRate");
    ASSERT_TRUE(button("RateYesButton")->press());
    EXPECT_FALSE(shown("RateDialog"));
    EXPECT_FALSE(image("RateImage")->enabled());
    if (c.opened) {
      EXPECT_EQ(engine().openedLinks(), std::vector<std::string>{"market://details?id=com.zorvika.arcade"});
      EXPECT_EQ(calls("open link "), std::vector<std::string>{"open link market://details?id=com.zorvika.arcade"});
    } else {
      EXPECT_TRUE(engine().openedLinks().empty()) << c.id;
      EXPECT_EQ(calls("store link refused"),
                std::vector<std::string>{std::string("store link refused: application id '") + c.id +
                                         "' is not a package name"});
    }
    EXPECT_EQ(store().getInt(prefs::kMenuStarts), 1) << "answering does not touch the counter";
  }
}

// The settings reader drops a malformed id; the refusal still names the one
// in the file, escaped and cut like other echoed text.
TEST_F(MenuDialogs, RefusalNamesTheMalformedIdOfTheSettingsFile) {
  struct Case {
    std::string written;  // JSON text of the value
    std::string named;    // as the log line quotes it
  };
  const std::string longId = std::string(70, 'a') + "/b";
  const Case cases[] = {{"\"com.zorvika.arcade&x=1\"", "com.zorvika.arcade&x=1"},
                        {"\"com zorvika\\u001b[2J\"", "com zorvika\\x1b[2J"},
                        {"\"" + longId + "\"", std::string(64, 'a') + "... (72 bytes)"},
                        {"\"\"", ""},
                        {"42", ""}};
  const std::string file = ::testing::TempDir() + "zorvika-bad-store-id-" + std::to_string(::getpid()) + ".json";
  for (const Case& c : cases) {
    boot();
    std::ofstream(file) << "{\"storeApplicationId\": " << c.written << "}";
    std::vector<std::string> problems;
    GameSettings::of(engine()).services = ServiceSettings::read(file, problems);
    EXPECT_FALSE(GameSettings::of(engine()).services.storeApplicationId) << c.written;
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [](const std::string& p) { return p.find("storeApplicationId") != std::string::npos; }),
              1)
        << c.written;
    start();
    callMenu("ShowRate");
    ASSERT_TRUE(button("RateYesButton")->press());
    EXPECT_TRUE(engine().openedLinks().empty()) << c.written;
    EXPECT_EQ(calls("store link refused"),
              std::vector<std::string>{"store link refused: application id '" + c.named + "' is not a package name"})
        << c.written;
  }
  std::filesystem::remove(file);
}

TEST_F(MenuDialogs, RatingPromptOnTheFourthStartOnly) {
  boot();
  for (int n = 1; n <= 6; ++n) {
    start();
    EXPECT_EQ(shown("RateDialog"), n == 4) << "start " << n;
    EXPECT_EQ(button("RateYesButton")->enabled(), n == 4) << "start " << n;
    EXPECT_EQ(store().getInt(prefs::kMenuStarts), std::min(n, 4));
  }
  // Still there on request.
  callMenu("ShowRate");
  EXPECT_TRUE(shown("RateDialog"));
}

TEST_F(MenuDialogs, LeaderboardSignedOutAsksToSignIn) {
  boot();
  store().setInt(prefs::kNotFirstTime, 1);
  store().setInt(prefs::kAllTimeScore, 777);
  start();
  ASSERT_TRUE(button("LeaderboardButton")->press());
  EXPECT_TRUE(shown("LoginDialog"));
  EXPECT_TRUE(button("LoginYesButton")->enabled());
  EXPECT_FALSE(store().hasKey(prefs::kSignedIn));
  EXPECT_TRUE(sdk("postScore").empty());

  ASSERT_TRUE(button("LoginYesButton")->press());
  EXPECT_EQ(sdk("signIn"), std::vector<std::string>{"signIn"});
  EXPECT_TRUE(shown("LoginDialog")) << "the login button leaves the dialog open";
  EXPECT_EQ(text("LoginStatusText")->content, "SIGNING IN...");
  EXPECT_FALSE(button("LoginYesButton")->pressable()) << "one sign-in at a time";
  frames(60);  // the answer comes back

  // Signed in: the dialog closes and the leaderboard opens (post, show, remember).
  EXPECT_FALSE(shown("LoginDialog"));
  EXPECT_EQ(sdk("postScore "), std::vector<std::string>{"postScore 777 ZvBoard_alltime_01"});
  EXPECT_EQ(sdk("showLeaderboard"), std::vector<std::string>{"showLeaderboard ZvBoard_alltime_01"});
  EXPECT_EQ(store().getInt(prefs::kSignedIn), 1);
  ASSERT_TRUE(games::GamesService::current()->closeLeaderboard());

  // Signed in already: the button goes straight to the board.
  ASSERT_TRUE(button("LeaderboardButton")->press());
  EXPECT_EQ(sdk("showLeaderboard").size(), 2u);
  EXPECT_FALSE(shown("LoginDialog"));
}

TEST_F(MenuDialogs, FailedSignInIsToldInTheLoginDialog) {
  signInSucceeds = false;
  boot();
  start();
  ASSERT_TRUE(button("LeaderboardButton")->press());
  ASSERT_TRUE(button("LoginYesButton")->press());
  frames(60);
  EXPECT_TRUE(shown("LoginDialog"));
  EXPECT_EQ(text("LoginStatusText")->content, "SIGN-IN FAILED. TRY AGAIN?");
  EXPECT_TRUE(button("LoginYesButton")->pressable()) << "another try";
  EXPECT_TRUE(sdk("showLeaderboard").empty());
  EXPECT_FALSE(store().hasKey(prefs::kSignedIn));
  // Closed and opened again, the dialog starts clean.
  ASSERT_TRUE(button("LoginNoButton")->press());
  ASSERT_TRUE(button("LeaderboardButton")->press());
  EXPECT_EQ(text("LoginStatusText")->content, "");
}

TEST_F(MenuDialogs, SignInAnsweredAfterTheDialogClosedOpensNothing) {
  boot();
  start();
  ASSERT_TRUE(button("LeaderboardButton")->press());
  ASSERT_TRUE(button("LoginYesButton")->press());
  ASSERT_TRUE(button("LoginNoButton")->press());
  frames(60);
  EXPECT_TRUE(board()->IsAuthenticated());
  EXPECT_TRUE(sdk("showLeaderboard").empty());
  EXPECT_FALSE(shown("LoginDialog"));
}

TEST_F(MenuDialogs, DialogsInFrontDrawAboveTheOnesThatOpenThem) {
  start();
  // The consent question opens from the more dialog, the invalid-year
  // message over the age gate, the exit question over anything.
  auto order = [&](const char* panel) {
    return object(panel)->transform().parent()->gameObject().getComponent<engine::Canvas>()->order;
  };
  EXPECT_LT(order("MoreDialog"), order("EuConsentDialog"));
  EXPECT_LT(order("LevelsDialog"), order("RateDialog"));
  EXPECT_LT(order("RateDialog"), order("AgeDialog"));
  EXPECT_LT(order("AgeDialog"), order("DialogInvalidYear"));
  EXPECT_LT(order("DialogInvalidYear"), order("ExitDialog"));
}

// A tap on anything behind an open dialog reaches nothing: not the menu's
// buttons, not a dialog further back. The dialog's own buttons still work.
TEST_F(MenuDialogs, TapsBehindAnOpenDialogDoNothing) {
  const char* behind[] = {"PlayButton",  "MapsButton", "LeaderboardButton", "RateButton",
                          "AdInfoButton", "MoreButton", "SoundButton",       "MenuExitButton"};
  struct Case {
    const char* show;
    const char* panel;
    const char* back;  // its own button that closes it
  };
  const Case cases[] = {{"OnMoreClick", "MoreDialog", "BackMoreButton"},
                        {"OnAdWatchClick", "AdWarningDialog", "BackAdWarningButton"},
                        {"ShowRate", "RateDialog", "RateNoButton"},
                        {"ShowDialogLogin", "LoginDialog", "LoginNoButton"},
                        {"ShowLevels", "LevelsDialog", "BackLevelsButton"},
                        {"OnExitClick", "ExitDialog", "ExitNoButton"}};
  start();
  const int h = engine().screen().height();
  auto centre = [&](const char* name) {
    engine::ScreenRect r = object(name)->getComponent<engine::RectTransform>()->rect(h);
    return std::pair{r.x + r.w / 2, r.y + r.h / 2};
  };
  auto tap = [&](std::pair<float, float> p) {
    engine().frame({[&] { engine().input().setTouch(true, p.first, p.second); }, {}, {}});
    engine().frame({[&] { engine().input().setTouch(false, p.first, p.second); }, {}, {}});
  };
  // Where one of the dialog's own buttons covers the one behind, the tap is its.
  auto ownButtonAt = [&](const char* panel, std::pair<float, float> p) {
    engine::Button* b = engine::UiSystem::buttonAt(engine().scene(), p.first, p.second, h);
    return b && b->gameObject().transform().parent() == object(panel)->transform().parent();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show);
    callMenu(c.show);
    ASSERT_TRUE(shown(c.panel));
    writes.clear();
    for (const char* name : behind)
      if (!ownButtonAt(c.panel, centre(name))) tap(centre(name));
    EXPECT_TRUE(shown(c.panel));
    EXPECT_TRUE(writes.empty()) << writes.front();
    EXPECT_FALSE(engine().leavingScene());
    EXPECT_FALSE(engine().quitRequested());
    EXPECT_TRUE(sdk("showLeaderboard").empty());
    tap(centre(c.back));
    EXPECT_FALSE(shown(c.panel)) << "its own back button";
    EXPECT_FALSE(menu()->AnyDialogOpen()) << "no other dialog opened behind it";
  }
}

// While a dialog is open, the buttons that open others do nothing; the exit
// question still opens in front, and a dialog opens from the one it belongs to.
TEST_F(MenuDialogs, OneDialogAtATime) {
  struct Opener {
    const char* handler;
    const char* panel;
  };
  const Opener openers[] = {{"OnMoreClick", "MoreDialog"},     {"OnAdWatchClick", "AdWarningDialog"},
                            {"ShowRate", "RateDialog"},        {"OnLeaderboardClick", "LoginDialog"},
                            {"ShowLevels", "LevelsDialog"}};
  start();
  for (const Opener& open : openers) {
    SCOPED_TRACE(open.handler);
    callMenu(open.handler);
    ASSERT_TRUE(shown(open.panel));
    for (const Opener& other : openers)
      if (&other != &open) {
        callMenu(other.handler);
        EXPECT_FALSE(shown(other.panel)) << other.handler;
      }
    callMenu("OnExitClick");
    EXPECT_TRUE(shown("ExitDialog"));
    EXPECT_TRUE(shown(open.panel));
    callMenu("OnExitNoClick");
    EXPECT_TRUE(shown(open.panel)) << "the exit question closes alone";
    callMenu(open.panel == std::string("LevelsDialog") ? "HideLevels"
             : open.panel == std::string("LoginDialog") ? "HideDialogLogin"
                                                         : game::menuDialogShownBy(open.handler).dialog.hideHandler());
    EXPECT_FALSE(menu()->AnyDialogOpen());
  }
  callMenu("OnMoreClick");
  callMenu("ShowDialogEuConsent");
  EXPECT_TRUE(shown("EuConsentDialog")) << "from the more dialog's button";
  callMenu("OnClickEuConsentNo");
  EXPECT_TRUE(shown("MoreDialog")) << "back to the dialog it came from";
}

class MenuStartDialogs : public MenuFixture {};

// A dialog the start-up asks for while another shows waits until the player
// has closed that one (and any that it opens), then opens on its own.
TEST_F(MenuStartDialogs, RatePromptWaitsForTheAgeGate) {
  struct Case {
    const char* year;
    bool consent;  // the gate goes on to the consent question
  };
  for (Case c : {Case{"1990", true}, Case{"2015", false}}) {
    SCOPED_TRACE(c.year);
    boot();
    store().setInt(prefs::kMenuStarts, 3);  // the prompt's start
    start();
    EXPECT_TRUE(shown("AgeDialog"));
    EXPECT_FALSE(shown("RateDialog"));
    frames(30);
    EXPECT_FALSE(shown("RateDialog"));
    object("InputFieldYear")->getComponent<engine::InputField>()->setText(c.year);
    frames(1);
    callMenu("OnClickConfirmYear");
    frames(2);
    EXPECT_EQ(shown("EuConsentDialog"), c.consent);
    EXPECT_EQ(shown("RateDialog"), !c.consent);
    if (!c.consent) continue;
    callMenu("OnClickEuConsentYes");
    EXPECT_FALSE(shown("RateDialog"));
    frames(1);
    EXPECT_TRUE(shown("RateDialog"));
    EXPECT_EQ(store().getInt(prefs::kMenuStarts), 4);
  }
}
