// Age gate: the birth-year parse, the whole age table on the worked years,
// the 64-bit age, and both consent answers with the under-age flag kept.
#include <gtest/gtest.h>

#include <climits>

#include "MenuFixture.h"
#include "game/menu/BirthYear.h"

using namespace game;

// The whole string has to be one decimal int: blanks may surround it and a single sign may stand
// directly before the digits. Leading zeros stay decimal, so "007" is 7, while "0x7C6" is refused.
// 2147483647 passes and 2147483648 gives nullopt, so an overflow yields no year rather than a
// wrapped or clamped one.
TEST(BirthYear, ParseAcceptsSignDigitsAndSurroundingBlanksOnly) {
  struct Case {
    const char* text;
    std::optional<int> year;
  };
  const Case cases[] = {
      {"1990", 1990},       {" 1990 ", 1990},  {"\t1990\n", 1990}, {"+1990", 1990},
      {"-12", -12},         {"0", 0},          {"007", 7},         {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"", std::nullopt},   {"   ", std::nullopt}, {"+", std::nullopt},      {"19a0", std::nullopt},
      {"1990x", std::nullopt}, {"- 1990", std::nullopt}, {"19 90", std::nullopt}, {"0x7C6", std::nullopt},
      {"1,990", std::nullopt}, {"1990.0", std::nullopt}, {"++1990", std::nullopt},
      {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  // The quotes in the message make the empty and blank inputs visible when a row fails.
  for (const Case& c : cases) EXPECT_EQ(game::parseBirthYear(c.text), c.year) << "'" << c.text << "'";
}

class AgeGateTest : public MenuFixture {
 protected:
  // Needs a started menu. It sets the field's text directly, past focus and key input, and then
  // presses the button. A failed ASSERT here leaves only this helper, so the calling test still
  // runs on.
  void confirm(const std::string& typed) {
    object("InputFieldYear")->getComponent<engine::InputField>()->setText(typed);
    logs.clear();  // what the confirmation does, not the start-up
    ASSERT_TRUE(button("ConfirmButton")->press());
  }
};

TEST_F(AgeGateTest, OpensOnEveryStartUntilAnAgeIsConfirmed) {
  start();
  EXPECT_TRUE(shown("AgeDialog"));
  EXPECT_TRUE(object("InputFieldYear")->getComponent<engine::InputField>()->enabled());
  EXPECT_TRUE(text("ConfirmText")->enabled());
  // Nothing was confirmed, so no rating is stored and the second start has to ask again.
  start();
  EXPECT_TRUE(shown("AgeDialog"));
  // The rating goes straight into the store without kNpa, which is the state an adult leaves by
  // quitting before the consent question.
  store().setString(prefs::kMaxAdContentRating, "T");  // consent still open: no gate, no question
  start();
  EXPECT_FALSE(shown("AgeDialog"));
  EXPECT_FALSE(shown("EuConsentDialog"));
  EXPECT_TRUE(sdk("banner").empty()) << "no banner until the consent is answered";
}

TEST_F(AgeGateTest, AgeTableOnTheWorkedYears) {
  struct Case {
    const char* year;
    const char* rating;  // null: rejected
    bool underAge;
  };
  // The age is 2024 minus the year. 2019 gives 5 and is rejected, 2018 gives 6 and "G", 2013 gives
  // 11 and "PG", 2012 gives 12 and "T". 2009 and 2008 share "T" but straddle the under-age limit
  // at 15 and 16. 2006 gives 18 and "MA"; 1925 gives 99, the last age accepted, and 1924 gives
  // 100.
  const Case cases[] = {
      {"2019", nullptr, false}, {"2018", "G", true},   {"2013", "PG", true}, {"2012", "T", true},
      {"2009", "T", true},      {"2008", "T", false},  {"2006", "MA", false}, {"1925", "MA", false},
      {"1924", nullptr, false}, {"2030", nullptr, false},
      // Years at the 32-bit limits: a 32-bit age would wrap into the table.
      {"-2147483648", nullptr, false}, {"2147483647", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    // Each row needs a store without the previous answer: the 1924 row expects no rating right
    // after the 1925 row saved one.
    boot();  // today is 2024-05-01
    start();
    confirm(c.year);
    // Rejected rows end in the continue below, which also keeps their null rating out of the
    // string comparison.
    if (!c.rating) {
      EXPECT_TRUE(shown("DialogInvalidYear"));
      EXPECT_TRUE(shown("AgeDialog")) << "the gate stays for another try";
      EXPECT_FALSE(store().hasKey(prefs::kMaxAdContentRating));
      EXPECT_TRUE(sdk("banner").empty());
      ASSERT_TRUE(button("ButtonInvalidYearCancel")->press());
      EXPECT_FALSE(shown("DialogInvalidYear"));
      EXPECT_TRUE(shown("AgeDialog"));
      continue;
    }
    EXPECT_EQ(store().getString(prefs::kMaxAdContentRating), c.rating);
    EXPECT_FALSE(shown("AgeDialog"));
    EXPECT_FALSE(shown("DialogInvalidYear"));
    EXPECT_EQ(shown("EuConsentDialog"), !c.underAge);
    // An under-age player is not asked: confirming the year stores both flags and brings the
    // banner at once. For anyone else both keys must stay absent, not 0, because the question is
    // still open.
    if (c.underAge) {
      EXPECT_EQ(store().getInt(prefs::kNpa), 1);
      EXPECT_EQ(store().getInt(prefs::kTagForUnderAgeOfConsent), 1);
      EXPECT_EQ(sdk("banner"), (std::vector<std::string>{"banner request", "banner show"}));
    } else {
      EXPECT_FALSE(store().hasKey(prefs::kNpa));
      EXPECT_FALSE(store().hasKey(prefs::kTagForUnderAgeOfConsent));
      EXPECT_EQ(text("EuConsentGameTitle")->content, "Zorvika");
      EXPECT_TRUE(sdk("banner").empty());
    }
  }
}

// 2019 is rejected in the table above as age 5. Only the configured date differs here, so "PG"
// shows that the age does not follow the machine's clock.
TEST_F(AgeGateTest, CurrentYearComesFromTheDateTheGameIsGiven) {
  engine::EngineConfig c = defaults();
  c.today = engine::Date{2030, 1, 1};
  boot(c);
  start();
  confirm("2019");  // 11 in 2030
  EXPECT_EQ(store().getString(prefs::kMaxAdContentRating), "PG");
}

TEST_F(AgeGateTest, TextThatDoesNotParseIsRejected) {
  for (const char* typed : {"", "nineteen", "1990 a", "19.90"}) {
    boot();
    start();
    confirm(typed);
    EXPECT_TRUE(shown("DialogInvalidYear")) << typed;
    EXPECT_FALSE(store().hasKey(prefs::kMaxAdContentRating)) << typed;
  }
  // The counterpart to the rejected texts: blanks around the digits still parse, and 2024 - 1990 =
  // 34 gives "MA".
  boot();
  start();
  confirm("  1990 ");
  EXPECT_EQ(store().getString(prefs::kMaxAdContentRating), "MA");
}

TEST_F(AgeGateTest, ConsentAnswersReplaceEachOtherAndRequestAFreshBanner) {
  start();
  confirm("1990");
  ASSERT_TRUE(button("EuConsentYesButton")->press());
  EXPECT_EQ(store().getInt(prefs::kNpa), 0);
  EXPECT_FALSE(shown("EuConsentDialog"));
  EXPECT_FALSE(text("EuConsentNoText")->enabled());
  // Opens the question again after it was answered, so that the No has a stored Yes to overwrite.
  callMenu("ShowDialogEuConsent");
  ASSERT_TRUE(button("EuConsentNoButton")->press());
  EXPECT_EQ(store().getInt(prefs::kNpa), 1);
  // confirm() cleared the log and an adult's year requests no banner, so the first request belongs
  // to the Yes. The No must destroy that banner before requesting its own.
  EXPECT_EQ(sdk("banner"), (std::vector<std::string>{"banner request", "banner destroy", "banner request"}));
  EXPECT_EQ(store().getString(prefs::kMaxAdContentRating), "MA");
  // A refusal stores the same kNpa of 1 as an under-age year, but must not mark the player as
  // under age.
  EXPECT_FALSE(store().hasKey(prefs::kTagForUnderAgeOfConsent));
}

// 2014 gives age 10, so confirming sets both flags to 1. The later Yes may lower kNpa to 0 but
// must leave the under-age flag and the rating alone.
TEST_F(AgeGateTest, UnderAgeFlagOutlivesALaterYes) {
  start();
  confirm("2014");
  callMenu("ShowDialogEuConsent");
  ASSERT_TRUE(button("EuConsentYesButton")->press());
  EXPECT_EQ(store().getInt(prefs::kNpa), 0);
  EXPECT_EQ(store().getInt(prefs::kTagForUnderAgeOfConsent), 1);
  EXPECT_EQ(store().getString(prefs::kMaxAdContentRating), "PG");
}

// One call to each arrow leaves the text empty; neither may write a 0 or a -1 into it.
TEST_F(AgeGateTest, YearArrowsStayWithinTheirBounds) {
  start();
  // Both bounds are 0: the arrows only move a year back towards 0.
  menu()->OnClickPlusYear();
  menu()->OnClickMinusYear();
  EXPECT_EQ(text("BirthYearText")->content, "");
}

TEST_F(AgeGateTest, TypedTextShowsInTheYearTextAndHidesThePlaceholder) {
  start();
  frames(1);
  EXPECT_TRUE(text("PlaceholderYear")->enabled());
  auto* field = object("InputFieldYear")->getComponent<engine::InputField>();
  field->focused = true;
  engine::FrameHooks typing;
  // The text is added from the input hook, inside the frame, so one frame has to carry it through
  // the field to the label and hide the placeholder.
  typing.input = [&] { engine().input().addText("2001"); };
  ASSERT_TRUE(engine().frame(typing));
  EXPECT_EQ(text("BirthYearText")->content, "2001");
  EXPECT_FALSE(text("PlaceholderYear")->enabled());
}

TEST_F(AgeGateTest, ReturnInTheYearFieldConfirmsLikeOk) {
  start();
  frames(1);
  object("InputFieldYear")->getComponent<engine::InputField>()->focused = true;
  engine::FrameHooks typing;
  // Text and Return arrive in the same frame. The field must take the text before the confirmation
  // reads it, or the empty year would be rejected and no rating stored.
  typing.input = [&] {
    engine().input().addText("1990");
    engine().input().pressKey(engine::Key::Return);
  };
  ASSERT_TRUE(engine().frame(typing));
  EXPECT_EQ(store().getString(prefs::kMaxAdContentRating), "MA");
  EXPECT_FALSE(shown("AgeDialog"));
  EXPECT_TRUE(shown("EuConsentDialog"));
}
