// What the online half reads from outside before it trusts it: a server's
// address from the settings or the command line, a display name typed or
// sent by the server, and the server's board answer.
#include <gtest/gtest.h>

#include <string>

#include "sdk/games/BoardView.h"
#include "sdk/games/DisplayName.h"
#include "sdk/games/ServerUrl.h"

namespace {

TEST(ServerUrl, TakesSchemeHostAndPortOnly) {
  struct Case {
    std::string text;
    std::string base;  // empty: refused
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"https://games.example.org/", "https://games.example.org"},
      {"http://[::1]:9000", "http://[::1]:9000"},
      {"127.0.0.1:8080", ""},
      {"ftp://host", ""},
      {"http://", ""},
      {"http://host:0", ""},
      {"http://host:65536", ""},
      {"http://host:80x", ""},
      {"http://user@host", ""},
      {"http://host/v1", ""},
      {"http://host?a=1", ""},
      {"http://ho st", ""},
      {"http://[::1", ""},
  };
  for (const Case& c : cases) {
    games::ServerUrl url;
    // Fresh for each case, so a reason left by an earlier refusal cannot satisfy the check for a
    // later one.
    std::string why;
    const bool ok = games::ServerUrl::parse(c.text, url, why);
    EXPECT_EQ(ok, !c.base.empty()) << c.text;
    if (ok) EXPECT_EQ(url.base(), c.base);
    else EXPECT_FALSE(why.empty()) << c.text;
  }
}

TEST(DisplayName, ShownNamesAreDrawableAndShort) {
  struct Case {
    std::string name, shown;
  };
  const Case cases[] = {
      {"Ada", "Ada"},
      {"Zo\xc3\xab", "Zo\xc3\xab"},
      {"a\nb\tc\x7f", "a?b?c?"},
      {"bad \xff\xfe utf", "bad ?? utf"},
      {"\xc3", "?"},                                // cut short
      {"\xc0\xaf", "??"},                           // an overlong '/'
      {"evil\xe2\x80\xaeright", "evil?right"},      // turns the line round
      {"\xc2\x85next", "?next"},                    // a C1 control
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst..."},
  };
  for (const Case& c : cases) EXPECT_EQ(games::DisplayName::shown(c.name), c.shown) << c.name;
}

// Unlike shown(), check() repairs nothing but outer spaces: a tab or a bad byte refuses the name
// instead of turning into '?'. The length counts after trimming, so three spaces are an empty
// name; 20 characters pass and 21 do not.
TEST(DisplayName, CheckTrimsAndRefusesWhatTheServerWould) {
  struct Case {
    std::string typed, name;
    bool ok;
  };
  const Case cases[] = {
      {"  Ada  ", "Ada", true},        {"A.b_c-d 9", "A.b_c-d 9", true}, {"12345678901234567890", "12345678901234567890", true},
      {"123456789012345678901", "", false}, {"   ", "", false},           {"a\tb", "", false},
      {"<script>", "", false},          {"\xe2\x80\xae", "", false},      {"\xff", "", false},
  };
  for (const Case& c : cases) {
    std::string name, why;
    EXPECT_EQ(games::DisplayName::check(c.typed, name, why), c.ok) << c.typed;
    if (c.ok) EXPECT_EQ(name, c.name);
    else EXPECT_FALSE(why.empty()) << c.typed;
  }
}

TEST(BoardView, AnAnswerNotOfTheBoardsShapeIsRefusedWhole) {
  const std::string good = R"({"top":[{"rank":1,"id":"a","name":"A","total":5}],"me":{"rank":1,"total":5},"around":[]})";
  games::BoardView view;
  ASSERT_TRUE(games::BoardView::parse(good, "a", view));
  // The row's id equals the "a" handed to parse, which is what should flag it as the player's own.
  EXPECT_TRUE(view.top.at(0).player);
  EXPECT_EQ(view.rank, 1);
  // One break per text: nothing at all, an array for the object, "top" as an object, no total,
  // rank 0, a numeric id, a fractional total, a rank in quotes, no "around". A null "me" is not
  // among them; the twelve-row answer below has one and is accepted.
  const std::string bad[] = {
      "",
      "[]",
      R"({"top":{},"me":null,"around":[]})",
      R"({"top":[{"rank":1,"id":"a","name":"A"}],"me":null,"around":[]})",
      R"({"top":[{"rank":0,"id":"a","name":"A","total":5}],"me":null,"around":[]})",
      R"({"top":[{"rank":1,"id":7,"name":"A","total":5}],"me":null,"around":[]})",
      R"({"top":[{"rank":1,"id":"a","name":"A","total":5.5}],"me":null,"around":[]})",
      R"({"top":[],"me":{"rank":"1","total":5},"around":[]})",
      R"({"top":[],"me":null})",
  };
  for (const std::string& text : bad) {
    // Starts as a copy of the good one-row view. A parse that wrote before it had checked
    // everything would leave 0 rows for the texts with an empty "top".
    games::BoardView kept = view;
    EXPECT_FALSE(games::BoardView::parse(text, "a", kept)) << text;
    EXPECT_EQ(kept.top.size(), 1u) << "half read: " << text;
  }
  // A server that sends more than ten keeps the screen to ten.
  std::string many = R"({"top":[)";
  for (int i = 1; i <= 12; ++i)  // appended piece by piece: gcc 12 warns (falsely, -Wrestrict) on a + chain
    many.append(i > 1 ? "," : "").append(R"({"rank":)").append(std::to_string(i)).append(R"(,"id":"p","name":"P","total":1})");
  many += R"(],"me":null,"around":[]})";
  // Twelve rows are no reason to refuse the answer; the rows past kTop are left out.
  ASSERT_TRUE(games::BoardView::parse(many, "", view));
  EXPECT_EQ(view.top.size(), games::BoardView::kTop);
}

}  // namespace
