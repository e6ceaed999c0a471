// Menu dialogs: exit and the back key, the more dialog's title, the rate
// dialog's store link, the rating prompt on the fourth start, and the
// leaderboard button signed in and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "MenuFixture.h"
#include "game/menu/MenuDialogs.h"
#include "game/menu/StoreLink.h"

// Works the menu's dialogs in the real scene, through handlers called by name and through button
// presses, and reads the result from widget states, opened links, log lines and stored values. The
// two helpers turn a row of the dialog table into the components it switches and compare their
// enabled flags, so one test covers the whole table. Settings and stored values go in after boot()
// and before start(), so that the menu finds them when it starts up.
class MenuDialogs : public MenuFixture {
 protected:
  // The widgets a step switches, in its order; null where the object lacks one.
  std::vector<engine::Component*> widgets(const game::Dialog::Step& step) {
    engine::GameObject* o = object(step.object);
    // One null entry rather than an empty list: the caller then fails and names the object instead
    // of checking nothing.
    if (!o) return {nullptr};
    using W = game::Dialog::Widgets;
    // Both orders of image and button give the same pair, since the caller only compares each
    // one's enabled flag.
    switch (step.widgets) {
      case W::Image: return {o->getComponent<engine::Image>()};
      case W::Text: return {o->getComponent<engine::Text>()};
      case W::ImageThenInput: return {o->getComponent<engine::Image>(), o->getComponent<engine::InputField>()};
      case W::ImageThenButton:
      case W::ButtonThenImage: return {o->getComponent<engine::Image>(), o->getComponent<engine::Button>()};
    }
    // A value outside the cases also gives a null, so it fails the check.
    return {nullptr};
  }
  void expectSwitched(const game::Dialog& d, bool on) {
    for (const game::Dialog::Step& step : d.steps())
      for (engine::Component* w : widgets(step)) {
        // ASSERT leaves only this helper, before the null is used; the calling test goes on with
        // its next line.
        ASSERT_NE(w, nullptr) << step.object;
        EXPECT_EQ(w->enabled(), on) << step.object;
      }
  }
};

// A new dialog is a row of the table and its objects in the scene: its two
// handlers are bound, and the shipped scene has every widget the row names.
TEST_F(MenuDialogs, EveryRowShowsAndHidesItsWidgetsThroughItsHandlers) {
  start();
  for (const Zorvika::MenuDialog& d : Zorvika::kMenuDialogs) {
    // Names the row in any failure below, as the helper knows only the step's object.
    SCOPED_TRACE(d.dialog.showHandler());
    callMenu(d.dialog.showHandler());
    expectSwitched(d.dialog, true);
    callMenu(d.dialog.hideHandler());
    expectSwitched(d.dialog, false);
  }
  // A missing object or handler might only be logged, so silence is part of the check. The front
  // line is read only on failure, when the list is not empty.
  EXPECT_TRUE(logs.empty()) << logs.front();
  EXPECT_TRUE(warned.empty()) << warned.front();
}

TEST_F(MenuDialogs, BackKeyOpensTheExitDialogAndYesQuits) {
  start();
  engine::FrameHooks back;
  // The key goes down inside the frame, through its input hook, so that this same frame handles
  // it.
  back.input = [&] { engine().input().pressKey(engine::Key::Escape); };
  ASSERT_TRUE(engine().frame(back));
  EXPECT_TRUE(shown("ExitDialog"));
  EXPECT_TRUE(button("ExitNoButton")->enabled());
  callMenu("OnExitClick");  // again: the same widgets, nothing else
  // Pressed as a button, which also tests that the scene ties it to the right handler.
  ASSERT_TRUE(button("ExitNoButton")->press());
  EXPECT_FALSE(shown("ExitDialog"));
  EXPECT_FALSE(button("ExitYesButton")->enabled());
  callMenu("OnExitClick");
  ASSERT_TRUE(button("ExitYesButton")->press());
  // Quitting is a request that can be read back, so the test itself carries on.
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(MenuDialogs, MoreDialogTitleIsProductNameAndVersion) {
  engine::EngineConfig c = defaults();
  // Only the version differs from the defaults; "2.3" ends up behind the product name and " v ".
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
  // A balance to compare with at the end: opening and closing the warning must leave 30.
  store().setInt(prefs::kOverallScore, 30);
  start();
  callMenu("OnAdWatchClick");
  EXPECT_TRUE(shown("AdWarningDialog"));
  EXPECT_TRUE(text("BackAdWarningText")->enabled());
  ASSERT_TRUE(button("BackAdWarningButton")->press());
  EXPECT_FALSE(shown("AdWarningDialog"));
  EXPECT_FALSE(text("BackAdWarningText")->enabled());
  EXPECT_EQ(store().getInt(prefs::kOverallScore), 30);
}

TEST(StoreLink, OnlyPlainPackageNames) {
  EXPECT_EQ(Zorvika::storeLink("com.zorvika.arcade_2"), "market://details?id=com.zorvika.arcade_2");
  // Characters such as '&' and '?' have a meaning of their own in a link: "com.x&y" would end the
  // id at com.x and start another parameter. The empty name is refused too.
  for (const char* bad : {"", "com.x/y", "com.x?z=1", "com x", "com.x&y", "javascript:alert", "com.é"})
    EXPECT_FALSE(Zorvika::storeLink(bad)) << bad;
}

TEST_F(MenuDialogs, RateYesOpensTheStoreLinkOrRefusesABadIdentifier) {
  struct Case {
    const char* id;
    bool opened;
  };
  for (Case c : {Case{"com.zorvika.arcade", true}, Case{"com.zorvika.arcade&x=1", false}, Case{"", false}}) {
    // A new engine for each case, so links and log lines of the case before cannot count.
    boot();
    ServiceSettings settings;
    if (*c.id) settings.storeApplicationId = c.id;  // "": the setting is absent
    GameSettings::of(engine()).services = settings;
    start();
    callMenu("ShowRate");
    ASSERT_TRUE(button("RateYesButton")->press());
    // Yes closes the dialog whether or not the link was opened.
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
    // The 1 comes from this case's single start on a new store.
    EXPECT_EQ(store().getInt(prefs::kUserSessionCount), 1) << "answering does not touch the counter";
  }
}

// The settings reader drops a malformed id; the refusal still names the one
// in the file, escaped and cut like other echoed text.
TEST_F(MenuDialogs, RefusalNamesTheMalformedIdOfTheSettingsFile) {
  struct Case {
    std::string written;  // JSON text of the value
    std::string named;    // as the log line quotes it
  };
  // 70 letters plus "/b" make 72 bytes. The log keeps the first 64 and states the full length.
  const std::string longId = std::string(70, 'a') + "/b";
  const Case cases[] = {{"\"com.zorvika.arcade&x=1\"", "com.zorvika.arcade&x=1"},
                        {"\"com zorvika\\u001b[2J\"", "com zorvika\\x1b[2J"},
                        {"\"" + longId + "\"", std::string(64, 'a') + "... (72 bytes)"},
                        {"\"\"", ""},
                        {"42", ""}};
  // The process id keeps test runs side by side from sharing a file.
  const std::string file = ::testing::TempDir() + "zorvika-bad-store-id-" + std::to_string(::getpid()) + ".json";
  for (const Case& c : cases) {
    boot();
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. Each round overwrites the last.
    std::ofstream(file) << "{\"storeApplicationId\": " << c.written << "}";
    std::vector<std::string> problems;
    GameSettings::of(engine()).services = ServiceSettings::read(file, problems);
    EXPECT_FALSE(GameSettings::of(engine()).services.storeApplicationId) << c.written;
    // The id is reported once, neither dropped in silence nor repeated.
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
  // Booted once: the six starts share a store, which is what lets the count grow.
  boot();
  for (int n = 1; n <= 6; ++n) {
    start();
    EXPECT_EQ(shown("RateDialog"), n == 4) << "start " << n;
    EXPECT_EQ(button("RateYesButton")->enabled(), n == 4) << "start " << n;
    // The count stops at 4. Starts 5 and 6 find that 4 and show no prompt, so only the step from 3
    // to 4 opens it.
    EXPECT_EQ(store().getInt(prefs::kUserSessionCount), std::min(n, 4));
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
  // The key must be absent, not merely 0: a refused press writes nothing.
  EXPECT_FALSE(store().hasKey(prefs::kSignedGooglePlay));
  EXPECT_TRUE(sdk("postScore").empty());

  ASSERT_TRUE(button("LoginYesButton")->press());
  EXPECT_EQ(sdk("signIn"), std::vector<std::string>{"signIn"});
  frames(60);  // the answer comes back
  EXPECT_TRUE(shown("LoginDialog")) << "the login button leaves the dialog open";
  ASSERT_TRUE(button("LoginNoButton")->press());
  EXPECT_FALSE(shown("LoginDialog"));

  // Signed in: post, show, remember.
  ASSERT_TRUE(button("LeaderboardButton")->press());
  // A single entry, so the signed-out press and the sign-in posted nothing themselves.
  EXPECT_EQ(sdk("postScore"), std::vector<std::string>{"postScore 777 ZvBoard_alltime_01"});
  EXPECT_EQ(sdk("showLeaderboard"), std::vector<std::string>{"showLeaderboard ZvBoard_alltime_01"});
  EXPECT_EQ(store().getInt(prefs::kSignedGooglePlay), 1);
  EXPECT_FALSE(shown("LoginDialog"));
}

TEST_F(MenuDialogs, DialogsInFrontDrawAboveTheOnesThatOpenThem) {
  start();
  // The consent question opens from the more dialog, the invalid-year
  // message over the age gate, the exit question over anything.
  auto order = [&](const char* panel) {
    // The drawing order belongs to the canvas on the panel's parent, so each panel named below
    // must sit directly under one.
    return object(panel)->transform().parent()->gameObject().getComponent<engine::Canvas>()->order;
  };
  EXPECT_LT(order("MoreDialog"), order("EuConsentDialog"));
  // These four checks form a chain: levels, rate, age, invalid year, exit. A new dialog in between
  // needs an order that keeps it rising.
  EXPECT_LT(order("LevelsDialog"), order("RateDialog"));
  EXPECT_LT(order("RateDialog"), order("AgeDialog"));
  EXPECT_LT(order("AgeDialog"), order("DialogInvalidYear"));
  EXPECT_LT(order("DialogInvalidYear"), order("ExitDialog"));
}
