// The HTTP API on each store: sign-in, the token check, names, uploads and
// their keys and caps, the board, rate limits and CORS.
#include <gtest/gtest.h>

#include "ApiFixture.h"
#include "online/Secrets.h"

namespace onlinetest {
namespace {

using ApiTest = ApiFixture;

// The token reads as the account id, a dot and the secret, so the text after the first dot is what
// the server must hash.
TEST_P(ApiTest, SignInIssuesAnAccountWhoseTokenIsStoredOnlyAsAHash) {
  const Player p = signUp();
  const nlohmann::json me = json(call("GET", "/v1/me", p.token));
  EXPECT_EQ(me["id"], p.id);
  EXPECT_EQ(me["total"], 0);
  EXPECT_EQ(me["achievements"], nlohmann::json::array());
  EXPECT_EQ(me["name"].get<std::string>().rfind("Player ", 0), 0u);
  const std::optional<online::AccountRow> row = store->account(p.id);
  ASSERT_TRUE(row);
  const std::string secret = p.token.substr(p.token.find('.') + 1);
  EXPECT_EQ(row->tokenHash, online::Secrets::hashSecret(secret));
  // Equality with the hash alone would not notice a hash that carried the secret inside it, so its
  // absence is checked on its own.
  EXPECT_EQ(row->tokenHash.find(secret), std::string::npos);
}

TEST_P(ApiTest, EveryWrongTokenIsRefused) {
  const Player p = signUp();
  const Player other = signUp();
  const std::string secret = p.token.substr(p.token.find('.') + 1);
  const std::string tokens[] = {
      "",                                  // none
      p.token.substr(0, p.token.size() - 1),  // one digit short
      p.id + "." + std::string(64, '0'),   // right id, wrong secret
      other.id + "." + secret,             // someone else's id with this secret
      "ffffffffffffffff." + secret,        // no such account
      "' OR 1=1 --",
  };
  // Each refusal must be the same 401, whether the account exists or not, so the answer does not
  // tell a caller which ids are real.
  for (const std::string& t : tokens) EXPECT_EQ(call("GET", "/v1/me", t).status, 401) << t;
  // The token itself is valid here; only the scheme differs from the one accepted, so the 401
  // comes from the scheme.
  online::ApiRequest basic{"GET", "/v1/me", {{"authorization", "Basic " + p.token}}, "", address};
  EXPECT_EQ(api->handle(basic).status, 401);
  // The good token still works after the run of refusals: failed tries do not lock the account
  // out.
  EXPECT_EQ(call("GET", "/v1/me", p.token).status, 200);
}

TEST_P(ApiTest, NamesAreCheckedAndShownAsStored) {
  const Player p = signUp();
  struct Case {
    const char* body;
    int status;
  } cases[] = {
      {R"({"name": "  Zed-9 "})", 200}, {R"({"name": ""})", 400},           {R"({"name": "<img src=x>"})", 400},
      {R"({"name": 7})", 400},          {R"(not json)", 400},                {R"(["name"])", 400},
      {R"({"name": "aaaaaaaaaaaaaaaaaaaaa"})", 400},
  };
  // The cases run in order on one account. Only the first is stored, so reading the name
  // afterwards shows both that its outer spaces were trimmed and that no refused body replaced it.
  for (const Case& c : cases) EXPECT_EQ(call("PUT", "/v1/me/name", p.token, c.body).status, c.status) << c.body;
  EXPECT_EQ(json(call("GET", "/v1/me", p.token))["name"], "Zed-9");
  // Five thousand spaces are not JSON either, so 413 instead of 400 shows that size is judged
  // before the body is parsed.
  EXPECT_EQ(call("PUT", "/v1/me/name", p.token, std::string(5000, ' ')).status, 413);
}

TEST_P(ApiTest, UploadsNeedAGoodKeyAndFitTheCap) {
  // Each case has its own key, so none can be answered as a repeat of an earlier upload. The body
  // cap is inclusive: 1000 bytes are taken, 1001 are not.
  const Player p = signUp();
  struct Case {
    std::string key;
    std::string body;
    int status;
  } cases[] = {
      {"short", "x", 400},           {std::string(65, 'k'), "x", 400}, {"bad key!!", "x", 400},
      {"good-key_1", "", 400},        {"good-key_2", std::string(1001, 'x'), 413},
      {"good-key_3", std::string(1000, 'x'), 202},
  };
  for (const Case& c : cases)
    EXPECT_EQ(call("POST", "/v1/games", p.token, c.body, {{"idempotency-key", c.key}}).status, c.status) << c.key;
  // Key and body would both pass, which leaves the content type as the only ground for refusal.
  EXPECT_EQ(call("POST", "/v1/games", p.token, "x", {{"idempotency-key", "good-key_4"}, {"content-type", "text/plain"}})
                .status,
            415);
}

TEST_P(ApiTest, TheSameKeyGivesTheSameJobAndOnlyItsOwnerSeesIt) {
  const Player p = signUp();
  const Player q = signUp();
  const std::string job = upload(p, "game-0001", "bytes one");
  ASSERT_FALSE(job.empty());
  const online::ApiResponse again =
      call("POST", "/v1/games", p.token, "bytes one", {{"idempotency-key", "game-0001"}});
  // A repeat answers 200, where a newly accepted upload answers 202, and hands back the first job.
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(json(again)["job"], job);
  EXPECT_EQ(json(call("GET", "/v1/games/" + job, p.token))["state"], "pending");
  // A stranger gets 404, as for a job that does not exist, so the answer does not confirm the id;
  // without a token the request stops earlier, at 401.
  EXPECT_EQ(call("GET", "/v1/games/" + job, q.token).status, 404);
  EXPECT_EQ(call("GET", "/v1/games/" + job).status, 401);
  // Another account may use the same key for its own game.
  EXPECT_NE(upload(q, "game-0001", "bytes two"), job);
}

TEST_P(ApiTest, TwoAccountsSeeEachOtherOnTheBoard) {
  std::vector<Player> players;
  for (int i = 0; i < 7; ++i) players.push_back(signUp());
  // Totals 60, 50, ... 0 by a counted game each.
  for (int i = 0; i < 7; ++i) {
    // Scores go straight into the store, past the upload route. claimJob is given no job id, so
    // each job is claimed and finished before the next is added; otherwise the claim might take a
    // different one.
    bool created = false;
    const online::JobRow job = store->addJob({players[i].id, "key-" + std::to_string(i) + "abcdef", "job" + std::to_string(i),
                                              "r" + std::to_string(i), "h" + std::to_string(i)},
                                             now, created);
    ASSERT_TRUE(store->claimJob(now, 1000));
    ASSERT_TRUE(store->finishJob(job.id, online::Verdict{true, 60 - 10 * i, "", ""}, now));
  }
  const nlohmann::json anon = json(call("GET", "/v1/board"));
  ASSERT_EQ(anon["top"].size(), 7u);
  EXPECT_EQ(anon["top"][0]["id"], players[0].id);
  EXPECT_EQ(anon["top"][6]["rank"], 7);
  EXPECT_TRUE(anon["me"].is_null());
  EXPECT_TRUE(anon["around"].empty());
  const nlohmann::json mid = json(call("GET", "/v1/board", players[3].token));
  EXPECT_EQ(mid["me"], (nlohmann::json{{"rank", 4}, {"total", 30}}));
  // Two above and two below, the caller not among them.
  ASSERT_EQ(mid["around"].size(), 4u);
  for (int i : {0, 1, 2, 3}) {
    // Skips the caller at index 3: i = 0, 1, 2, 3 gives players 1, 2, 4, 5, which are ranks 2, 3,
    // 5, 6 with totals 50, 40, 20, 10.
    const int index = i < 2 ? i + 1 : i + 2;
    EXPECT_EQ(mid["around"][i]["rank"], index + 1);
    EXPECT_EQ(mid["around"][i]["id"], players[index].id);
    EXPECT_EQ(mid["around"][i]["total"], 60 - 10 * index);
  }
  const nlohmann::json first = json(call("GET", "/v1/board", players[0].token));
  EXPECT_EQ(first["me"]["rank"], 1);
  EXPECT_EQ(first["around"].size(), 2u);  // nobody above
  const nlohmann::json last = json(call("GET", "/v1/board", players[6].token));
  EXPECT_EQ(last["me"]["rank"], 7);
  // At the bottom the list is not filled up from further above: just ranks 5 and 6 remain.
  EXPECT_EQ(last["around"].size(), 2u);
  EXPECT_EQ(last["around"][1]["rank"], 6);
  // The board is open to callers without a token, but a bad token is refused, not treated as
  // anonymous.
  EXPECT_EQ(call("GET", "/v1/board", "nonsense.token").status, 401);
}

// Both accounts stand at zero, so only the order of sign-up can separate them.
TEST_P(ApiTest, EqualTotalsRankByAge) {
  const Player a = signUp();
  const Player b = signUp();
  EXPECT_EQ(json(call("GET", "/v1/board", a.token))["me"]["rank"], 1);
  EXPECT_EQ(json(call("GET", "/v1/board", b.token))["me"]["rank"], 2);
}

TEST_P(ApiTest, RateLimitsPerAddressAndAccountAnswer429WithRetryAfter) {
  online::ApiLimits limits;
  limits.addressBurst = 5;
  limits.addressPerMinute = 60;
  limits.accountBurst = 2;
  limits.accountPerMinute = 6;
  limits.signupBurst = 2;
  makeApi(limits);
  const Player p = signUp();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(call("GET", "/v1/me", p.token).status, 200);
  // Three reads stay within the address burst of five, so this refusal is the account's. Six a
  // minute gives back one call every ten seconds, hence Retry-After 10.
  online::ApiResponse r = call("GET", "/v1/me", p.token);
  EXPECT_EQ(r.status, 429);
  ASSERT_FALSE(r.headers.empty());
  EXPECT_EQ(r.headers[0], (std::pair<std::string, std::string>{"Retry-After", "10"}));
  address = "10.0.0.2";  // the account's limit holds from another address too
  EXPECT_EQ(call("GET", "/v1/me", p.token).status, 429);
  // The clock counts milliseconds: ten seconds restore exactly the one call made next.
  now += 10'000;
  EXPECT_EQ(call("GET", "/v1/me", p.token).status, 200);
  address = "10.0.0.9";
  // No token is sent, so only the address limit applies, and the clock stands still, so nothing
  // refills before the sixth call.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(call("GET", "/v1/health").status, 200);
  EXPECT_EQ(call("GET", "/v1/health").status, 429);
  address = "10.0.0.3";
  EXPECT_EQ(call("POST", "/v1/accounts").status, 201);
  EXPECT_EQ(call("POST", "/v1/accounts").status, 201);
  // Three calls are below the address burst of five; the sign-up burst of two is what refuses the
  // third.
  EXPECT_EQ(call("POST", "/v1/accounts").status, 429);
}

TEST_P(ApiTest, CorsAnswersOnlyThePagesOrigin) {
  online::ApiLimits limits;
  limits.pageOrigin = "https://play.example";
  makeApi(limits);
  auto allowOrigin = [](const online::ApiResponse& r) {
    for (const auto& [k, v] : r.headers)
      if (k == "Access-Control-Allow-Origin") return v;
    // An empty result means the header was absent.
    return std::string();
  };
  EXPECT_EQ(allowOrigin(call("GET", "/v1/health", "", "", {{"origin", "https://play.example"}})),
            "https://play.example");
  EXPECT_EQ(allowOrigin(call("GET", "/v1/health", "", "", {{"origin", "https://evil.example"}})), "");
  // A preflight carries no token, so it must be answered before the token check that guards this
  // path.
  EXPECT_EQ(call("OPTIONS", "/v1/games", "", "", {{"origin", "https://play.example"}}).status, 204);
  EXPECT_EQ(call("OPTIONS", "/v1/games", "", "", {{"origin", "https://evil.example"}}).status, 403);
}

TEST_P(ApiTest, UnknownPathsAndMethodsAreClearErrors) {
  // A valid token goes with every request, so a 401 cannot hide the 404 or 405 under test.
  const Player p = signUp();
  struct Case {
    const char* method;
    const char* path;
    int status;
  } cases[] = {
      {"GET", "/v1/health", 200}, {"POST", "/v1/health", 405}, {"GET", "/v1/accounts", 405},
      {"GET", "/v2/me", 404},     {"DELETE", "/v1/me", 405},   {"GET", "/v1/games/", 404},
      {"GET", "/v1/games/nope", 404}, {"GET", "/", 404},
  };
  for (const Case& c : cases) {
    const online::ApiResponse r = call(c.method, c.path, p.token);
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.path;
    if (r.status != 200) {
      EXPECT_TRUE(json(r).contains("error")) << c.path;
    }
  }
}

// Each test runs once per store name, which the fixture reads as its parameter; the runs are told
// apart by index, 0 for sqlite and 1 for postgresql.
INSTANTIATE_TEST_SUITE_P(Stores, ApiTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
}  // namespace onlinetest
