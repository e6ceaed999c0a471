// The service's small rules: names, report lines, tokens, digests, rates.
#include <gtest/gtest.h>

#include "online/NameRule.h"
#include "online/RateLimiter.h"
#include "online/ReportLine.h"
#include "online/Secrets.h"
#include "online/Sha256.h"

namespace {

// Each row gives an input and the cleaned name it must yield, with null for a refusal. Spaces at
// the ends are trimmed but inner ones stay, so "  spaced  out  " keeps its double gap. A trailing
// newline is refused, not trimmed. The two digit rows fix the length limit: 20 characters pass, 21
// do not.
TEST(NameRule, AcceptsTrimmedNamesOfAllowedCharacters) {
  struct Case {
    const char* in;
    const char* out;  // null: refused
  } cases[] = {
      {"Ann", "Ann"},          {"  Ann_1.b-c  ", "Ann_1.b-c"}, {"a", "a"},
      {"12345678901234567890", "12345678901234567890"},        {"123456789012345678901", nullptr},
      {"", nullptr},           {"    ", nullptr},              {"<script>", nullptr},
      {"Ann\n", nullptr},      {"Zo\xc3\xab", nullptr},        {"a\tb", nullptr},
      {"  spaced  out  ", "spaced  out"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop, so a reason left by an earlier row cannot satisfy the non-empty
    // check for this one.
    std::string why;
    const std::optional<std::string> got = online::NameRule::check(c.in, why);
    if (c.out) {
      EXPECT_EQ(got, std::optional<std::string>(c.out)) << c.in;
    } else {
      EXPECT_FALSE(got) << c.in;
      EXPECT_FALSE(why.empty()) << c.in;
    }
  }
  // The number shown is 1000 above the one passed in: 3821 gives 4821.
  EXPECT_EQ(online::NameRule::generated(3821), "Player 4821");
}

// A line is read whole or not at all. A negative count, trailing letters as in "5x", and a number
// too big for a 64-bit long are refused, not cut down to something usable. The word "nothing"
// after "unlocked" comes back as an empty string, as does a lost game that names no map.
TEST(ReportLine, ReadsFinishedGamesOnly) {
  struct Case {
    const char* line;
    bool ok;
    long coins;
    bool won;
    const char* unlocked;
  } cases[] = {
      {"Road: 312 coins, 185 s, difficulty 10, won, unlocked Desert\n", true, 312, true, "Desert"},
      {"Biohazard: 0 coins, 20 s, difficulty 1, lost", true, 0, false, ""},
      {"Hill: 90 coins, 185 s, difficulty 10, won, unlocked nothing", true, 90, true, ""},
      {"Road: 12 coins, 40 s, difficulty 2, not over", false, 0, false, ""},
      {"Road: -5 coins, 40 s, difficulty 2, lost", false, 0, false, ""},
      {"Road: 5x coins, 40 s, difficulty 2, lost", false, 0, false, ""},
      {"Road: 99999999999999999999999 coins, 4 s, difficulty 2, lost", false, 0, false, ""},
      {"scene 0: no game here", false, 0, false, ""},
      {"", false, 0, false, ""},
  };
  for (const Case& c : cases) {
    const std::optional<online::ReportResult> r = online::ReportLine::parse(c.line);
    // An assertion that ends the test, because the lines below read through the optional.
    ASSERT_EQ(r.has_value(), c.ok) << c.line;
    if (!r) continue;
    EXPECT_EQ(r->coins, c.coins) << c.line;
    EXPECT_EQ(r->won, c.won) << c.line;
    EXPECT_EQ(r->unlocked, c.unlocked) << c.line;
  }
}

TEST(Secrets, TokensSplitIntoIdAndSecretOnly) {
  EXPECT_TRUE(online::Secrets::splitToken("ab12.cd34"));
  EXPECT_EQ(online::Secrets::splitToken("ab12.cd34")->accountId, "ab12");
  // Both halves must be present around exactly one dot, and capitals, spaces and quotes are
  // refused.
  for (const char* bad : {"", ".", "ab12.", ".cd34", "ab12cd34", "ab.cd.ef", "AB12.cd34", "ab12.cd 34", "ab'--.cd"})
    EXPECT_FALSE(online::Secrets::splitToken(bad)) << bad;
  EXPECT_TRUE(online::Secrets::sameDigest("abc", "abc"));
  EXPECT_FALSE(online::Secrets::sameDigest("abc", "abd"));
  // A shared prefix is not enough: digests of different length are unequal.
  EXPECT_FALSE(online::Secrets::sameDigest("abc", "abcd"));
  EXPECT_NE(online::Secrets::randomHex(16), online::Secrets::randomHex(16));
  // The argument counts bytes, and two hex digits per byte make 16 into 32.
  EXPECT_EQ(online::Secrets::randomHex(16).size(), 32u);
}

// Padding adds at least one byte and an eight-byte length. "abc" therefore fits one 64-byte block,
// while 56 + 1 + 8 = 65 spills into a second.
TEST(Sha256, KnownDigests) {
  EXPECT_EQ(online::Sha256::hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(online::Sha256::hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the length no longer fits the first block.
  EXPECT_EQ(online::Sha256::hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// The second argument of take is the time in milliseconds, and the result is 0 when the call is
// let through or else the seconds to wait.
TEST(RateLimiter, BurstThenSteadyRatePerKey) {
  online::RateLimiter limit(60, 3);  // one a second, three at once
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limit.take("a", 0), 0);
  EXPECT_EQ(limit.take("a", 0), 1);     // wait a second
  EXPECT_EQ(limit.take("b", 0), 0);     // another key has its own bucket
  // One millisecond short of a full token, and the wait is still rounded up to a whole second.
  EXPECT_EQ(limit.take("a", 999), 1);
  EXPECT_EQ(limit.take("a", 1000), 0);  // refilled by one
  // The single token refilled by 1000 ms went to the call before, so a second call at the same
  // instant has to wait.
  EXPECT_EQ(limit.take("a", 1000), 1);
  EXPECT_EQ(limit.take("a", 1000000), 0);  // long idle: full again, never more than the burst
  EXPECT_EQ(limit.take("a", 1000000), 0);
  EXPECT_EQ(limit.take("a", 1000000), 0);
  EXPECT_EQ(limit.take("a", 1000000), 1);
}

}  // namespace
