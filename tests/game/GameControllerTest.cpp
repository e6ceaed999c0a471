// GameController: set-up, spawner, ramp, taps, endings, records, unlocks,
// pause and restart, and a lost game that the clock must not win.
#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Slider.h"
#include "game/hud/StepAnnouncer.h"
#include "game/hud/SpeedGauge.h"
#include "tests/game/GameFixture.h"

using namespace game;

namespace {

using engine::Vec3;

// Short readers for the controller's fields and dialogs, and a log of store writes, on top of
// GameFixture. Tests set a field or move the round's start to reach a late moment without playing
// up to it.
class GameControllerTest : public GameFixture {
 protected:
  // Every key written to the store from now on, with its last value.
  std::map<std::string, int>& watchWrites() {
    // Keeps int values only; other types pass unlogged. The map is a member and is not emptied
    // here, so a test that loops over cases clears it before the step it measures.
    store().setObserver(
        [this](const std::string& key, const engine::PrefStore::Value& v) {
          if (auto* i = std::get_if<int>(&v)) writes_[key] = *i;
        },
        nullptr);
    return writes_;
  }
  // The dialog counts as shown by its Image being enabled, not by its object being active.
  bool successShown() { return object("SuccessDialog").getComponent<engine::Image>()->enabled(); }
  // These three read a field by its declared name, so tests can build names such as
  // enemy3DelayTime in a loop.
  float f(const char* name) { return get<float>(pm(), name); }
  int i(const char* name) { return get<int>(pm(), name); }
  bool b(const char* name) { return get<bool>(pm(), name); }

  std::map<std::string, int> writes_;
};

// ---- set-up ---------------------------------------------------------------------

TEST_F(GameControllerTest, SetUpFollowsTheMapTable) {
  // `launch` is compared with the velocity fields when `velocity` is set, otherwise with the force
  // fields. The Init bounds are the copies that a restart goes back to.
  struct Case {
    int map;
    bool force, velocity;
    Vec3 launch;
    float min, max, minInit, maxInit;
  };
  // Maps 0 and 12 have no entry in the map table: no launch, the default bounds of 1.5 to 2.5 s,
  // and Init bounds still at 0.
  const Case cases[] = {
      {0, false, false, {0, 0, 0}, 1.5f, 2.5f, 0, 0},
      {1, true, false, {0, -9.81f, -350}, 1.5f, 2.5f, 1.5f, 2.5f},
      {2, false, true, {100, -100, 100.0f / 3.0f}, 1, 1, 1, 1},
      {3, true, false, {0, -9.81f, -300}, 3, 3, 3, 3},
      {4, true, false, {400.0f / 3.0f, -9.81f, 400}, 3, 3, 3, 3},
      {5, false, true, {-100, -100, -100.0f / 3.0f}, 2, 2, 2, 2},
      {6, true, false, {750, -9.81f, 3000}, 1, 5, 1, 5},
      {7, true, false, {0, -300, -300}, 3, 3, 3, 3},
      {8, true, false, {0, -9.81f, -350}, 1.5f, 2.5f, 1.5f, 2.5f},
      {9, true, false, {0, 0, -1800}, 3, 3, 3, 3},
      {12, false, false, {0, 0, 0}, 1.5f, 2.5f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map));
    store().setInt(prefs::kContinueOffers, 3);  // left over from an earlier visit
    start(c.map, 1234);
    EXPECT_EQ(b("applyForce"), c.force);
    EXPECT_EQ(b("applyVelocity"), c.velocity);
    // A map with neither kind of launch falls to the force names, where the expected launch is
    // zero.
    const char* x = c.velocity ? "velocityX" : "forceX";
    const char* y = c.velocity ? "velocityY" : "forceY";
    const char* z = c.velocity ? "velocityZ" : "forceZ";
    // An exact compare: the thirds in the table are divided as floats, as in 100.0f / 3.0f, so no
    // tolerance is needed.
    EXPECT_EQ((Vec3{f(x), f(y), f(z)}), c.launch);
    std::string init = c.velocity ? "velocity" : "force";
    EXPECT_EQ((Vec3{f((init + "XInit").c_str()), f((init + "YInit").c_str()), f((init + "ZInit").c_str())}), c.launch);
    EXPECT_EQ(f("minTimeDelta"), c.min);
    EXPECT_EQ(f("maxTimeDelta"), c.max);
    EXPECT_EQ(f("minTimeDeltaInit"), c.minInit);
    EXPECT_EQ(f("maxTimeDeltaInit"), c.maxInit);
    EXPECT_EQ(i("clonesLimitInit"), 20);
    EXPECT_TRUE(b("enemyCreate"));
    EXPECT_EQ(i("difficultyNo"), 0);
    EXPECT_EQ(store().getInt(prefs::kContinueOffers), 0);
    EXPECT_EQ(pm().GetScore(), 1234);
    EXPECT_EQ(text("ScoreText"), "1234");
    EXPECT_EQ(i("currentLvl"), c.map);
    // The clock has not moved since set-up, so the round and each template's timer start at the
    // present time.
    EXPECT_EQ(pm().round().start, now());
    EXPECT_FALSE(object("EndCamera").activeSelf());
    EXPECT_TRUE(object("PlayCamera").activeSelf());
    EXPECT_FALSE(object("PauseCamera").activeSelf());
    for (int n = 1; n <= 5; ++n) {
      std::string k = std::to_string(n);
      EXPECT_EQ(get<engine::GameObject*>(pm(), ("gameObjectEnemy" + k).c_str()), &object(("Ball" + k).c_str()));
      EXPECT_EQ(f(("enemy" + k + "InitTime").c_str()), now());
      // Drawn before the map table: always the construction bounds.
      float wait = f(("enemy" + k + "DelayTime").c_str());
      EXPECT_GE(wait, 1.5f);
      EXPECT_LE(wait, 2.5f);
    }
  }
}

// ---- start delay and spawner -------------------------------------------------------

TEST_F(GameControllerTest, StartDelayThenOneSpawnPerFrameInTemplateOrder) {
  start(1);
  // Frame n runs at (n - 1) / 60 s, so frame 181 stands at exactly 180 / 60 = 3 s. The delay ends
  // only once more than 3 s have passed, one frame later.
  runToFrame(181);  // clock 3.0: the delay has not passed
  EXPECT_FALSE(b("isDelayed"));
  runToFrame(182);  // the frame that ends the delay spawns nothing
  EXPECT_TRUE(b("isDelayed"));
  EXPECT_EQ(allBalls(), 0);
  const char* colours[] = {"green", "red", "blue", "pink", "orange", "yellow"};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("template " + std::to_string(n));
    // The first waits are at most 2.5 s, so after the 3 s delay all five templates are overdue.
    // Only the rule of one spawn a frame spreads them over five frames.
    frame();
    EXPECT_EQ(allBalls(), n);
    ASSERT_EQ(balls(n), 1);
    std::string k = std::to_string(n);
    engine::GameObject& ball = *scene().findWithTag("Enemy" + k);
    EXPECT_EQ(ball.layer(), 8);
    Vec3 from = object(("Ball" + k).c_str()).transform().position();
    // A new ball starts 2 units down the z axis from its template.
    EXPECT_EQ(ball.transform().position(), (from + Vec3{0, 0, -2}));
    int colour = ball.getComponent<Ball>()->matNo;
    // ASSERT, because the colour is used as an index into `colours` just below.
    ASSERT_GE(colour, 0);
    ASSERT_LE(colour, 5);
    EXPECT_EQ(ball.getComponent<engine::MeshRenderer>()->material, scene().material(colours[colour]));
    EXPECT_FALSE(ball.getComponent<engine::RigidBody>()->frozen());
    EXPECT_EQ(i(("clonesCountEnemy" + k).c_str()), 1);
    // A spawn restarts the template's own timer at the present time and draws a new wait, here
    // from Biohazard's 1.5 to 2.5 s.
    EXPECT_EQ(f(("enemy" + k + "InitTime").c_str()), now());
    float wait = f(("enemy" + k + "DelayTime").c_str());
    EXPECT_GE(wait, 1.5f);
    EXPECT_LE(wait, 2.5f);
  }
  // The force acts over one physics step: 350 * 0.02 / mass 1, less what the floor's friction takes.
  frames(2);
  EXPECT_NEAR(scene().findWithTag("Enemy1")->getComponent<engine::RigidBody>()->velocity().z, -7.0f, 0.3f);
}

TEST_F(GameControllerTest, VelocityMapLaunchesAtItsVelocityAndDrawsLaterWaitsFromItsBounds) {
  start(2);
  // The frame after the one that ends the delay, thus the first spawn: template 1 has drawn its
  // second wait, template 5 still has its first.
  runToFrame(183);
  ASSERT_EQ(balls(1), 1);
  Vec3 v = scene().findWithTag("Enemy1")->getComponent<engine::RigidBody>()->velocity();
  // Compared exactly, unlike the force map's ball: the launch is the velocity itself, with no
  // mass, step length or friction in between.
  EXPECT_EQ(v, (Vec3{100, -100, 100.0f / 3.0f}));
  EXPECT_EQ(f("enemy1DelayTime"), 1.0f);   // Road draws from 1 to 1
  EXPECT_GE(f("enemy5DelayTime"), 1.5f);   // not yet redrawn: the first wait
}

TEST_F(GameControllerTest, TemplateAtItsLimitIsSkippedAndKeepsItsTimer) {
  start(1);
  set(pm(), "clonesCountEnemy1", 20);
  // The delay ends in frame 182, which leaves frames 183 to 186 for templates 2 to 5. A full
  // template therefore costs no frame of its own; otherwise the fifth would still be missing.
  runToFrame(186);
  EXPECT_EQ(balls(1), 0);
  for (int n = 2; n <= 5; ++n) EXPECT_EQ(balls(n), 1) << n;
  // The other four have new waits of at least 1.5 s, so nothing else can spawn here.
  frame();
  EXPECT_EQ(allBalls(), 4);
  // 20 falls to 19, below the limit. The skipped template's timer was not restarted, so it is
  // still overdue and spawns in the very next frame, which brings the count back to 20.
  pm().DecreaseClonesCount(1);
  frame();
  EXPECT_EQ(balls(1), 1);
  EXPECT_EQ(i("clonesCountEnemy1"), 20);
}

TEST_F(GameControllerTest, DecreaseClonesCountIgnoresOtherTypesAndHasNoFloor) {
  start(1);
  // Only types 1 to 5 have a counter; these three must leave all of them alone.
  for (int type : {0, 6, -1}) pm().DecreaseClonesCount(type);
  pm().DecreaseClonesCount(5);
  pm().DecreaseClonesCount(5);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(i(("clonesCountEnemy" + std::to_string(n)).c_str()), 0);
  // Two decreases from 0 give -2. Balls that tests place by hand are never counted up, so a hit on
  // one takes its counter below zero too.
  EXPECT_EQ(i("clonesCountEnemy5"), -2);
}

TEST_F(GameControllerTest, ColourDrawCoversAllSixColoursAndPicksTheirMaterial) {
  SceneOptions noTrigger;
  // Without the player's trigger no ball can end the game, so spawning goes on for the whole 40 s.
  noTrigger.playerTrigger = false;
  start(1, 0, noTrigger);
  const char* colours[] = {"green", "red", "blue", "pink", "orange", "yellow"};
  std::set<std::uint64_t> seen;
  std::set<int> drawn;
  for (int k = 0; k < 40 * 60; ++k) {
    frame();
    for (int n = 1; n <= 5; ++n)
      for (engine::GameObject* ball : scene().findAllWithTag("Enemy" + std::to_string(n))) {
        // The same ball is found again in every frame of its life; its id lets it be checked once,
        // when first seen.
        if (!seen.insert(ball->id()).second) continue;
        int colour = ball->getComponent<Ball>()->matNo;
        ASSERT_GE(colour, 0);
        ASSERT_LE(colour, 5);
        EXPECT_EQ(ball->getComponent<engine::MeshRenderer>()->material, scene().material(colours[colour]));
        drawn.insert(colour);
      }
  }
  // At the slowest opening pace, one ball in 2.5 s, five templates make about 74 balls in the 37 s
  // after the delay. With equal odds, more than 60 draws miss one of six colours less than once in
  // ten thousand runs.
  EXPECT_GT(seen.size(), 60u);
  EXPECT_EQ(drawn.size(), 6u);
}

TEST_F(GameControllerTest, BackKeyPausesOnlyAfterTheStartDelay) {
  start(1);
  pressEscape();
  // Frame 100 is 1.65 s in, well inside the start delay, so the key must have done nothing.
  runToFrame(100);
  EXPECT_TRUE(pm().enemyDestroyEnabled);
  EXPECT_TRUE(object("PlayCamera").activeSelf());
  // The delay ended in frame 182; from here on the key counts.
  runToFrame(190);
  pm().enemyDestroyEnabled = false;  // halted play still listens to the key
  pressEscape();
  frame();
  EXPECT_FALSE(object("PlayCamera").activeSelf());
  EXPECT_TRUE(object("PauseCamera").activeSelf());
}

TEST_F(GameControllerTest, BackKeyCannotTurnALostGameIntoAFreeContinue) {
  start(1);
  runToFrame(200);
  // Opens the continue offer, which marks the game lost. That mark outlives giving up the offer,
  // and a restart clears it, so the key is tried in each of the three states.
  reachPlayer();
  pressEscape();
  frame();
  EXPECT_TRUE(object("PlayCamera").activeSelf()) << "the continue offer stays in front";
  EXPECT_FALSE(object("PauseCamera").activeSelf());
  controls().OnClickCancelContinue();
  pressEscape();
  frame();
  EXPECT_FALSE(object("PauseCamera").activeSelf()) << "nor does it resume a game that is over";
  controls().RestartClick();
  runToFrame(400);
  pressEscape();
  frame();
  EXPECT_TRUE(object("PauseCamera").activeSelf()) << "a restarted game pauses again";
}

// ---- taps ---------------------------------------------------------------------------

TEST_F(GameControllerTest, TapRayTestsLayerEightOnly) {
  // The extra text begins with a comma because it is spliced into the fixture's object list.
  SceneOptions o;
  // A box between the camera and the ball, on another layer: the ray passes through.
  o.extraObjects = R"(, {"name": "Awning", "layer": 3, "position": [0, 5, 0],
                         "components": [{"type": "BoxCollider", "size": [6, 1, 6]}]})";
  start(1, 0, o);
  engine::GameObject& ball = placeBall(1, {0, 0.5f, 0}, 2);
  frame();
  // The finger is on a visible ball, but the template is not on layer 8, so the ray finds nothing:
  // no coins, and its layer stays 0.
  touchWorld(object("Ball1").transform().position());  // a template, on layer 0
  frame();
  EXPECT_EQ(pm().GetScore(), 0);
  EXPECT_EQ(object("Ball1").layer(), 0);
  touchWorld(ball.transform().position());
  frame();
  // Colour 2 pays 3 coins. The hit also moves the ball to layer 1, out of reach of the tap ray, so
  // the same ball cannot pay again.
  EXPECT_EQ(pm().GetScore(), 3);
  EXPECT_EQ(ball.layer(), 1);
}

TEST_F(GameControllerTest, HeldFingerHitsEachBallOnceAndNothingWhileHalted) {
  start(1);
  engine::GameObject& first = placeBall(2, {0, 0.5f, 0}, 0);
  runToFrame(6);
  touchWorld(first.transform().position());
  // Hit in frame 7; frame 8 takes no physics step (50 steps a second at 60 frames).
  std::uint64_t steps = engine().physicsSteps();
  // A frame without physics must follow the hit. If the ball left the ray's reach only at the next
  // physics step, the finger still held down would hit it again in frame 8 and the score would be
  // 2.
  runToFrame(7);
  runToFrame(8);
  // One step over two frames shows that one of them ran without physics, so the case above really
  // took place.
  ASSERT_EQ(engine().physicsSteps(), steps + 1);
  frames(5);
  EXPECT_EQ(pm().GetScore(), 1);
  // The ball was placed by hand and never counted up, so one hit takes 0 to -1; a second hit would
  // show as -2.
  EXPECT_EQ(i("clonesCountEnemy2"), -1);
  placeBall(2, {0, 0.5f, 0}, 1);
  frames(2);
  // The finger was never lifted, yet a new ball under it is hit: colour 1 adds 2 to the 1 coin
  // already there.
  EXPECT_EQ(pm().GetScore(), 3);
  pm().enemyDestroyEnabled = false;
  placeBall(2, {0, 0.5f, 0}, 5);
  frames(3);
  // The last ball is worth 6, so a hit during the halt would have made it 9.
  EXPECT_EQ(pm().GetScore(), 3);
}

// ---- rewards, game over, records, coins ------------------------------------------

TEST_F(GameControllerTest, UpdateStatPaysByColour) {
  struct Case {
    int colour, reward;
    const char* stats;
  };
  // The reward is the colour number plus one. Numbers outside 0 to 5 pay nothing and have no
  // counter of their own.
  const Case cases[] = {{0, 1, "greenBallStats"},    {1, 2, "redBallMatStats"},     {2, 3, "blueBallMatStats"},
                        {3, 4, "pinkBallMatStats"}, {4, 5, "orangeBallMatStats"}, {5, 6, "yellowBallMatStats"},
                        {6, 0, nullptr},            {-1, 0, nullptr}};
  start(1, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE("colour " + std::to_string(c.colour));
    // Read afresh for each case, since all run in one game and the sums grow: 100, 101, 103, 106,
    // 110, 115, 121.
    int coins = pm().GetScore(), session = i("sessionScore");
    int stats = c.stats ? i(c.stats) : 0;
    pm().UpdateStat(c.colour);
    EXPECT_EQ(pm().GetScore(), coins + c.reward);
    EXPECT_EQ(i("sessionScore"), session + c.reward);
    if (c.stats) {
      EXPECT_EQ(i(c.stats), stats + 1);
    }
    EXPECT_EQ(text("ScoreText"), std::to_string(coins + c.reward));
    // An unknown colour still sets the text, to "+0".
    EXPECT_EQ(text("TextPoints"), std::string("+").append(std::to_string(c.reward)));
    EXPECT_EQ(store().getInt(prefs::kCoinBalance), coins + c.reward);  // stored at once
  }
}

TEST_F(GameControllerTest, CoinSumsStopAtTheLargestInt) {
  store().setInt(prefs::kAllTimeScore, INT_MAX - 3);
  start(1, INT_MAX - 2);
  // Yellow pays 6, while the balance has room for 2 and the all-time total for 3. A plain int sum
  // would overflow, which C++ leaves undefined, so both must stop at INT_MAX.
  pm().UpdateStat(5);
  EXPECT_EQ(pm().GetScore(), INT_MAX);
  EXPECT_EQ(store().getInt(prefs::kCoinBalance), INT_MAX);
  EXPECT_EQ(text("ScoreText"), std::to_string(INT_MAX));
  set(pm(), "sessionScore", INT_MAX - 1);
  // The session sum is capped separately: 3 more coins on INT_MAX - 1.
  pm().UpdateStat(2);
  EXPECT_EQ(i("sessionScore"), INT_MAX);
  pm().SaveStats();
  EXPECT_EQ(store().getInt(prefs::kAllTimeScore), INT_MAX);
}

TEST_F(GameControllerTest, GameOverShowsResultsAndWritesOnlyStrictlyBeatenRecords) {
  // The three columns are coins, whole seconds and difficulty. `written` tells which of them the
  // game must store as a new best.
  struct Case {
    int map;
    int stored[3];  // coins, time, difficulty
    int game[3];
    bool written[3];
  };
  const Case cases[] = {
      {1, {10, 60, 3}, {10, 61, 2}, {false, true, false}},  // a tie keeps; bests are independent
      {4, {0, 0, 0}, {25, 40, 2}, {true, true, true}},
      {6, {50, 100, 9}, {49, 99, 8}, {false, false, false}},
      {9, {0, 0, 0}, {0, 0, 0}, {false, false, false}},     // a zero never becomes a record
  };
  // Indexed by map number less one. The empty rows belong to maps that no case here uses, so their
  // null names are never read.
  const char* names[9][3] = {
      {"BiohazardScore", "BiohazardTime", "BiohazardDifficulty"}, {}, {}, {"CityScore", "CityTime", "CityDifficulty"},
      {}, {"RiverScore", "RiverTime", "RiverDifficulty"}, {}, {}, {"HillScore", "HillTime", "HillDifficulty"}};
  const char* bestTexts[] = {"CoinsBestText", "TimeBestText", "DifficultyBestText"};
  for (const Case& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map));
    for (int k = 0; k < 3; ++k) store().setInt(names[c.map - 1][k], c.stored[k]);
    start(c.map);
    set(pm(), "sessionScore", c.game[0]);
    // Moves the start back instead of playing. For 61 the game is 61.9 s long and must be recorded
    // as 61, where rounding would give 62.
    pm().round().start = now() - static_cast<float>(c.game[1]) - 0.9f;  // truncated to whole seconds
    set(pm(), "difficultyNo", c.game[2]);
    set(pm(), "blueBallMatStats", 7);
    // Watching starts after set-up, and the map is cleared, so only what GameOver itself writes is
    // counted.
    auto& writes = watchWrites();
    writes.clear();
    pm().GameOver();
    EXPECT_TRUE(object("EndCamera").activeSelf());
    EXPECT_TRUE(pm().isKilled);
    EXPECT_FALSE(pm().enemyDestroyEnabled);
    EXPECT_EQ(text("CoinsLastText"), std::to_string(c.game[0]));
    EXPECT_EQ(text("TimeLastText"), std::to_string(c.game[1]));
    EXPECT_EQ(text("DifficultyLastText"), std::to_string(c.game[2]));
    EXPECT_EQ(text("StatsBlueText"), "7");
    EXPECT_EQ(text("StatsYellowText"), "0");
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(writes.count(names[c.map - 1][k]), c.written[k] ? 1u : 0u) << names[c.map - 1][k];
      // The best text must agree with the store after the update: the new value if it was written,
      // otherwise the old one.
      int best = c.written[k] ? c.game[k] : c.stored[k];
      EXPECT_EQ(store().getInt(names[c.map - 1][k]), best);
      EXPECT_EQ(text(bestTexts[k]), std::to_string(best));
    }
    // A second call in the same game does nothing.
    set(pm(), "sessionScore", 999);
    pm().GameOver();
    // The session score was changed to 999 before the second call, so a repeated run would show in
    // this text.
    EXPECT_EQ(text("CoinsLastText"), std::to_string(c.game[0]));
    store().setObserver(nullptr, nullptr);
  }
}

TEST_F(GameControllerTest, GameOverOnAMapWithoutRecordsLeavesTheBestTexts) {
  start(0);
  object("CoinsBestText").getComponent<engine::Text>()->content = "as before";
  auto& writes = watchWrites();
  // Map 0 has no record keys, so the game over has nothing to compare or store and leaves the best
  // texts untouched.
  pm().GameOver();
  EXPECT_EQ(text("CoinsBestText"), "as before");
  EXPECT_TRUE(writes.empty());
}

TEST_F(GameControllerTest, CoinsReachTheBalanceAndTheTotalTogetherAndSaveStatsAddsNothing) {
  store().setInt(prefs::kAllTimeScore, 1000);
  start(1, 500);
  pm().UpdateStat(2);
  EXPECT_EQ(store().getInt(prefs::kCoinBalance), 503);
  EXPECT_EQ(store().getInt(prefs::kAllTimeScore), 1003);
  // The balance goes from 503 to 507 and the total from 1003 to 1007. The continue then takes 100
  // from the balance alone, which leaves 407.
  pm().UpdateStat(3);  // 3 + 4 coins
  pm().SetScore(pm().GetScore() - 100);  // a paid continue lowers only the balance
  EXPECT_EQ(text("ScoreText"), "407");
  EXPECT_EQ(store().getInt(prefs::kCoinBalance), 407);
  EXPECT_EQ(store().getInt(prefs::kAllTimeScore), 1007);
  pm().SaveStats();
  pm().SaveStats();  // however often the game is saved
  EXPECT_EQ(store().getInt(prefs::kCoinBalance), 407);
  EXPECT_EQ(store().getInt(prefs::kAllTimeScore), 1007);
}

TEST_F(GameControllerTest, EnemyCountIncludesDyingBallsUntilTheyGo) {
  start(1);
  placeBall(1, {0, 0.5f, 0});
  engine::GameObject& dying = placeBall(4, {3, 0.5f, 0});
  frame();
  dying.getComponent<Ball>()->DestroyItSelf();
  // The count is of balls still in the scene, so one that has begun to die is included.
  EXPECT_EQ(pm().GetEnemyCount(), 2);
  // 125 frames are a little over 2 s, enough for the dying ball to be gone.
  frames(125);
  EXPECT_EQ(pm().GetEnemyCount(), 1);
}

// ---- difficulty ramp ------------------------------------------------------------------

struct RampCase {
  int map;
  bool velocity;
  // Per step: min, max, x, y, z of the launch, limit.
  float rows[10][6];
};

class RampTest : public GameControllerTest, public ::testing::WithParamInterface<RampCase> {};

// Divides as floats, so that the expected thirds can be compared with the controller's fields
// exactly.
constexpr float t3(float v) { return v / 3.0f; }

// Row n - 1 is the state after step n. On maps 2 and 5 z is a third of x, on map 6 four times x.
// Map 9 keeps its launch and tightens only waits and limit. A step can also ease the game: map 6
// begins at 750 and 3000, and its first step goes down to 525 and 2100.
const RampCase kRamps[] = {
    {2, true,
     {{1.5f, 2.2f, 110, -100, t3(110), 20}, {1.5f, 2.2f, 120, -100, 40, 25}, {1.4f, 1.8f, 130, -100, t3(130), 30},
      {1, 1.5f, 140, -100, t3(140), 30}, {1, 1, 150, -100, 50, 30}, {1, 1, 160, -100, t3(160), 30},
      {0.4f, 0.9f, 170, -100, t3(170), 30}, {0.2f, 0.5f, 170, -100, t3(170), 30},
      {0.2f, 0.3f, 170, -100, t3(170), 30}, {0.1f, 0.2f, 170, -100, t3(170), 30}}},
    {5, true,
     {{1.5f, 2.5f, -110, -100, t3(-110), 20}, {1.5f, 2.5f, -120, -100, -40, 20},
      {1.5f, 2, -130, -100, t3(-130), 20}, {1, 1.5f, -140, -100, t3(-140), 20}, {1, 1, -150, -100, -50, 30},
      {1, 1, -160, -100, t3(-160), 30}, {0.5f, 1, -170, -100, t3(-170), 30}, {0, 0.5f, -250, -100, t3(-250), 40},
      {0, 0.5f, -300, -100, -100, 40}, {0, 0.5f, -300, -100, -100, 40}}},
    {6, false,
     {{1, 5, 525, -9.81f, 2100, 20}, {1, 1.2f, 537.5f, -9.81f, 2150, 20}, {1, 1.1f, 550, -9.81f, 2200, 20},
      {0.9f, 1.1f, 587.5f, -9.81f, 2350, 20}, {0.8f, 1, 600, -9.81f, 2400, 30}, {0.7f, 1, 612.5f, -9.81f, 2450, 30},
      {0.6f, 0.9f, 625, -9.81f, 2500, 30}, {0.5f, 0.7f, 625, -9.81f, 2500, 40}, {0.4f, 0.7f, 650, -9.81f, 2600, 40},
      {0.3f, 0.6f, 700, -9.81f, 2800, 40}}},
    {9, false,
     {{2.5f, 3, 0, 0, -1800, 20}, {2, 2.5f, 0, 0, -1800, 20}, {1.9f, 2.4f, 0, 0, -1800, 20},
      {1.5f, 2, 0, 0, -1800, 20}, {1.2f, 1.8f, 0, 0, -1800, 20}, {1.1f, 1.5f, 0, 0, -1800, 30},
      {1, 1.2f, 0, 0, -1800, 30}, {0.9f, 1, 0, 0, -1800, 40}, {0.8f, 0.9f, 0, 0, -1800, 40},
      {0.2f, 0.5f, 0, 0, -1800, 40}}},
    {0, false,  // no map: the steps count and animate but change nothing
     {{1.5f, 2.5f, 0, 0, 0, 20}, {1.5f, 2.5f, 0, 0, 0, 20}, {1.5f, 2.5f, 0, 0, 0, 20}, {1.5f, 2.5f, 0, 0, 0, 20},
      {1.5f, 2.5f, 0, 0, 0, 20}, {1.5f, 2.5f, 0, 0, 0, 20}, {1.5f, 2.5f, 0, 0, 0, 20}, {1.5f, 2.5f, 0, 0, 0, 20},
      {1.5f, 2.5f, 0, 0, 0, 20}, {1.5f, 2.5f, 0, 0, 0, 20}}},
};

TEST_P(RampTest, EachStepFiresOnTheFrameAfterItsStrictMark) {
  const RampCase& c = GetParam();
  load(c.map);
  // This stops taps and spawns but not the clock, so the ramp goes on; PauseGame would hold the
  // clock as well.
  pm().enemyDestroyEnabled = false;  // a quiet field: no taps, no spawns
  auto& gauge = *scene().findWithTag("SpeedInd")->getComponent<SpeedGauge>();
  auto& announcement = *scene().findWithTag("DifText")->getComponent<StepAnnouncer>();
  const char* launch[] = {c.velocity ? "velocityX" : "forceX", c.velocity ? "velocityY" : "forceY",
                          c.velocity ? "velocityZ" : "forceZ"};
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("step " + std::to_string(n));
    // For n = 1 this is frame 901, at 900 / 60 = 15 s exactly. The mark must be passed, not just
    // met, so the step comes one frame later.
    runToFrame(900u * static_cast<unsigned>(n) + 1u);  // clock exactly 15 n
    EXPECT_EQ(i("difficultyNo"), n - 1);
    frame();
    EXPECT_EQ(i("difficultyNo"), n);
    EXPECT_TRUE(b(("increasedDifficulty" + std::to_string(n)).c_str()));
    EXPECT_TRUE(get<bool>(announcement, "activated"));
    // Each step raises the gauge by a tenth, up to 1 at step 10.
    EXPECT_FLOAT_EQ(get<float>(gauge, "maxValue"), static_cast<float>(n) / 10.0f);
    const float* row = c.rows[n - 1];
    EXPECT_EQ(f("minTimeDelta"), row[0]);
    EXPECT_EQ(f("maxTimeDelta"), row[1]);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(f(launch[a]), row[2 + a]) << launch[a];
    EXPECT_EQ(i("clonesLimit"), static_cast<int>(row[5]));
  }
}

// The generator names each run after its map, so a map may appear only once in kRamps: test names
// must be unique.
INSTANTIATE_TEST_SUITE_P(Maps, RampTest, ::testing::ValuesIn(kRamps),
                         [](const auto& info) { return "map" + std::to_string(info.param.map); });

TEST_F(GameControllerTest, StepsDueTogetherFireOnConsecutiveFrames) {
  start(1);
  pm().enemyDestroyEnabled = false;
  // A step is due every 15 s, and 100 / 15 is between 6 and 7. One step is taken a frame, so six
  // frames are needed to catch up.
  pm().round().start = now() - 100.0f;  // steps 1 to 6 are due
  const float forceZ[] = {-400, -450, -500, -580, -600, -620};
  for (int n = 1; n <= 6; ++n) {
    frame();
    EXPECT_EQ(i("difficultyNo"), n);
    EXPECT_EQ(f("forceZ"), forceZ[n - 1]);
  }
  // Step 7 needs more than 105 s, so the seventh frame changes nothing.
  frame();
  EXPECT_EQ(i("difficultyNo"), 6);
  EXPECT_EQ(f("maxTimeDelta"), 0.8f);
}

// The game's clock stands still in the pause view: a pause at 20 s held past
// 185 s wins nothing, and play resumes at the step and spawn waits it had.
TEST_F(GameControllerTest, PausedGameHoldsItsClockAndResumesWhereItStood) {
  SceneOptions noTrigger;
  noTrigger.playerTrigger = false;
  start(1, 0, noTrigger);
  // Frame 1201 is 1200 / 60 = 20 s: past the first mark at 15 s and 10 s short of the second.
  runToFrame(1201);  // 20 s: step 1 taken
  pm().PauseGame();
  // What is left of template 1's wait. It must be the same after the pause, so the timer's start
  // has to move along with the paused time.
  float waitLeft = f("enemy1InitTime") + f("enemy1DelayTime") - now();
  // Were the pause counted, 200 s would have brought further steps, the end of spawning at 180 s
  // and the win at 185 s.
  runToFrame(12001);  // 200 s in the pause view
  EXPECT_FALSE(successShown());
  EXPECT_EQ(store().getInt(prefs::kRoadUnLocked), 0);
  EXPECT_TRUE(b("enemyCreate"));
  EXPECT_EQ(i("difficultyNo"), 1);
  pm().ResumeGame();
  EXPECT_NEAR(f("enemy1InitTime") + f("enemy1DelayTime") - now(), waitLeft, 1e-3f) << "the spawn wait goes on";
  // Step 2 comes after 30 s of play: 10 s after the resume, not at once.
  int took = framesUntil([&] { return i("difficultyNo") == 2; }, 700);
  // 20 s were played before the pause, so 10 s or 600 frames remain until step 2, give or take the
  // frame of the strict mark.
  EXPECT_NEAR(took, 600, 2);
}

TEST_F(GameControllerTest, WonGameEndsSpawningAfter180AndWinsAfter185) {
  load(4);
  // Keeps balls from spawning and ending the game while the clock still runs towards the win.
  pm().enemyDestroyEnabled = false;
  // (10801 - 1) / 60 = 180 s. As with the ramp, the mark itself is not enough and the change comes
  // one frame later.
  runToFrame(10801);  // clock exactly 180
  EXPECT_TRUE(b("enemyCreate"));
  frame();
  EXPECT_FALSE(b("enemyCreate"));
  runToFrame(11101);  // clock exactly 185
  EXPECT_FALSE(successShown());
  EXPECT_EQ(store().getInt(prefs::kReopenMapList), 0);
  auto& writes = watchWrites();
  frame();
  EXPECT_TRUE(successShown());
  EXPECT_EQ(store().getInt(prefs::kRiverUnLocked), 1);
  // City leads to map 6; map 5 is passed over.
  EXPECT_EQ(store().getInt(prefs::kCurrentMap), 6);
  EXPECT_EQ(store().getInt(prefs::kReopenMapList), 1);
  EXPECT_EQ(i("currentLvl"), 4);  // the running scene keeps its map
  // Nothing marks the success as done: it runs again every frame, and the
  // store, which holds its values already, commits nothing more.
  writes.clear();
  frame();
  EXPECT_TRUE(writes.empty());
}

TEST_F(GameControllerTest, SuccessUnlocksAlongTheChain) {
  struct Case {
    int map;
    const char* unlocked;
    int next;
  };
  // `next` is the map stored as current after the win. Maps 5, 9 and 0 unlock nothing and keep
  // their own number.
  const Case cases[] = {{1, "RoadUnLocked", 2},    {2, "DesertUnLocked", 3}, {3, "CityUnLocked", 4},
                        {4, "RiverUnLocked", 6},   {5, nullptr, 5},          {6, "ParkingUnLocked", 7},
                        {7, "TubeUnLocked", 8},    {8, "HillUnLocked", 9},   {9, nullptr, 9},
                        {0, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map));
    start(c.map);
    // Inside every map's play volume for the one frame it lives here.
    engine::GameObject& ball = placeBall(1, {-800, 0.5f, 0});
    set(pm(), "enemyCreate", false);
    // Past the 185 s mark, so the next frame wins.
    pm().round().start = now() - 190.0f;
    store().setInt(prefs::kReopenMapList, 0);  // as an earlier case left them, they would be no writes
    store().setInt(prefs::kWonOnce, 0);
    if (c.unlocked) store().setInt(c.unlocked, 0);
    auto& writes = watchWrites();
    writes.clear();
    frame();
    // The whole log is compared, so any further write fails the case. The current map is written
    // only when a map was unlocked.
    std::map<std::string, int> expected{{prefs::kReopenMapList, 1}, {prefs::kWonOnce, 1}};
    if (c.unlocked) {
      expected[c.unlocked] = 1;
      expected[prefs::kCurrentMap] = c.next;
    }
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(store().getInt(prefs::kCurrentMap), c.next);
    EXPECT_FALSE(pm().enemyDestroyEnabled);
    // A win halts play as a loss does: the balls still on the map are frozen where they are.
    EXPECT_TRUE(ball.getComponent<engine::RigidBody>()->frozen());
    EXPECT_TRUE(successShown());
    store().setObserver(nullptr, nullptr);
  }
  // The store is shared by all ten cases, so this shows that no win in the chain ever unlocks
  // Rock.
  EXPECT_FALSE(store().hasKey(prefs::kRockUnLocked));
}

// ---- ball reaching the player, pause, restart ---------------------------------------

TEST_F(GameControllerTest, BallReachingThePlayerHaltsPlayAndOffersAContinue) {
  start(1);
  // Placed off to the side, to show that one ball reaching the player freezes the others too.
  engine::GameObject& bystander = placeBall(5, {6, 0.5f, 0});
  reachPlayer();
  EXPECT_FALSE(pm().enemyDestroyEnabled);
  EXPECT_TRUE(bystander.getComponent<engine::RigidBody>()->frozen());
  // The sound and the offer count must each rise by just one for a single loss.
  EXPECT_EQ(object("Player").getComponent<engine::AudioSource>()->playCount, 1);
  EXPECT_EQ(store().getInt(prefs::kContinueOffers), 1);
  EXPECT_TRUE(object("ContinueDialog").getComponent<engine::Image>()->enabled());
  EXPECT_TRUE(object("PlayCamera").activeSelf());  // no view changes
}

TEST_F(GameControllerTest, PauseFreezesAndResumeRelaunchesWithTheCurrentLaunch) {
  start(5);
  engine::GameObject& ball = placeBall(1, {0, 0.5f, 0});
  frames(5);
  pm().PauseGame();
  EXPECT_TRUE(ball.getComponent<engine::RigidBody>()->frozen());
  EXPECT_FALSE(pm().enemyDestroyEnabled);
  EXPECT_FALSE(object("PlayCamera").activeSelf());
  EXPECT_TRUE(object("PauseCamera").activeSelf());
  // Makes step 1 due. A pause holds the time played but does not stop the ramp from checking it,
  // so the step still fires.
  pm().round().start = now() - 16.0f;
  frame();  // step 1 while paused: Rock now launches at -110
  pm().ResumeGame();
  EXPECT_FALSE(ball.getComponent<engine::RigidBody>()->frozen());
  // The ball started with -100 along x. It must leave with the launch of the moment, -110 after
  // step 1, not with the one it had before the pause.
  EXPECT_EQ(ball.getComponent<engine::RigidBody>()->velocity(), (Vec3{-110, -100, -110.0f / 3.0f}));
  EXPECT_TRUE(pm().enemyDestroyEnabled);
  EXPECT_TRUE(object("PlayCamera").activeSelf());
  EXPECT_FALSE(object("PauseCamera").activeSelf());
  EXPECT_EQ(i("difficultyNo"), 1);
}

TEST_F(GameControllerTest, ResumeOnAForceMapPushesEveryBallOnce) {
  start(1);
  engine::GameObject& ball = placeBall(1, {0, 0.5f, 0});
  frames(3);
  pm().PauseEnemies();
  pm().ResumeEnemies();
  frames(3);  // at least one physics step
  // One push gives 350 * 0.02 / 1 = 7 along z. A push repeated on a second step would give about
  // 14.
  EXPECT_NEAR(ball.getComponent<engine::RigidBody>()->velocity().z, -7.0f, 0.3f);
}

TEST_F(GameControllerTest, ResetGameStartsAFreshGameKeepingCoinsAndStatistics) {
  start(2, 50);
  // Runs past the start delay, so that the check of isDelayed below shows the restart leaves it
  // passed.
  runToFrame(200);
  // All ten steps are due after 150 s, and they need ten frames because one is taken a frame.
  pm().round().start = now() - 151.0f;
  frames(10);  // all ten steps: Road now draws from 0.1 to 0.2 with limit 30
  ASSERT_EQ(i("difficultyNo"), 10);
  pm().UpdateStat(3);
  set(pm(), "clonesCountEnemy1", 5);
  pm().GameOver();
  engine::GameObject& ball = placeBall(1, {-800, 0.5f, 0});
  // Kept so that the ball can be looked up later without touching the reference, which is no
  // longer valid once the ball is destroyed.
  std::uint64_t ballId = ball.id();

  pm().ResetGame();
  EXPECT_TRUE(b("enemyCreate"));
  EXPECT_EQ(i("sessionScore"), 0);
  EXPECT_FALSE(pm().isKilled);
  EXPECT_EQ(pm().round().start, now());
  for (int n = 1; n <= 5; ++n) {
    std::string k = std::to_string(n);
    float wait = f(("enemy" + k + "DelayTime").c_str());
    // ResetGame draws these waits before it puts the bounds back. The other order would give
    // exactly 1 s, since Road begins with 1 to 1.
    EXPECT_GE(wait, 0.1f);  // the ended game's bounds
    EXPECT_LE(wait, 0.2f);
    EXPECT_EQ(i(("clonesCountEnemy" + k).c_str()), 0);
    EXPECT_EQ(f(("enemy" + k + "InitTime").c_str()), now());
  }
  // Bounds, launch and limit return to their values at the start of the scene, not to those of the
  // last step.
  EXPECT_EQ(f("minTimeDelta"), 1.0f);
  EXPECT_EQ(f("maxTimeDelta"), 1.0f);
  EXPECT_EQ((Vec3{f("velocityX"), f("velocityY"), f("velocityZ")}), (Vec3{100, -100, 100.0f / 3.0f}));
  EXPECT_EQ(i("clonesLimit"), 20);
  for (int n = 1; n <= 10; ++n) EXPECT_FALSE(b(("increasedDifficulty" + std::to_string(n)).c_str()));
  EXPECT_EQ(i("difficultyNo"), 0);  // as at the start of the scene
  auto& gauge = *scene().findWithTag("SpeedInd")->getComponent<SpeedGauge>();
  EXPECT_TRUE(get<bool>(gauge, "animationActiveDecrease"));
  EXPECT_FLOAT_EQ(get<float>(gauge, "minValue"), 0.01f);
  // 50 coins at the start and 4 for the pink ball; a restart takes neither the coins nor the
  // colour count away.
  EXPECT_EQ(pm().GetScore(), 54);
  EXPECT_EQ(i("pinkBallMatStats"), 1);
  EXPECT_TRUE(b("isDelayed"));
  frame();
  EXPECT_FALSE(alive(ballId));
  // No start delay the second time: template 1 spawns once its short wait is over.
  float resetAt = pm().round().start;
  // The game over had halted play, and ResetGame alone does not start the spawner again.
  pm().ResumeGame();
  // 13 frames are about 0.217 s, just over the longest wait of 0.2 s.
  frames(13);
  EXPECT_GT(f("enemy1InitTime"), resetAt);
}

TEST_F(GameControllerTest, RestartedGameLostBeforeItsFirstStepReachedNoDifficulty) {
  start(1, 5000);
  frames(60);
  pm().GameOver();
  controls().RestartClick();
  EXPECT_EQ(i("difficultyNo"), 0);
  // One second is far short of the first step at 15 s, so the game ends with difficulty 0, and a
  // zero is never stored as a record.
  frames(60);
  pm().GameOver();
  EXPECT_EQ(text("DifficultyLastText"), "0");
  EXPECT_FALSE(store().hasKey(prefs::kBiohazardDifficulty));
}

// ---- a lost game is never won by the clock -----------------------------------------

// An open offer is no play time: the game lost at 14 s still stands at 14 s
// and at its step after 300 s, and giving up stores the time played.
TEST_F(GameControllerTest, LongContinueOfferHoldsTheClockAndGivingUpStoresTheTimePlayed) {
  start(1, 5000);
  pm().enemyDestroyEnabled = false;  // nothing spawns before the ball of the test
  // Frame 841 is 840 / 60 = 14 s, one second before step 1, so even a short leak of offer time
  // into the clock would show as a step.
  runToFrame(841);
  // Play must be running again, or the ball sent next could not end the game.
  pm().enemyDestroyEnabled = true;
  reachPlayer();
  // Cut to whole seconds, the same way as the record checked at the end.
  int played = static_cast<int>(now() - pm().round().start);
  ASSERT_EQ(played, 14);
  runToFrame(18001);  // 300 s with the offer still open
  EXPECT_TRUE(b("enemyCreate"));
  EXPECT_EQ(i("difficultyNo"), 0);
  EXPECT_FALSE(successShown());
  EXPECT_EQ(store().getInt(prefs::kReopenMapList), 0);
  controls().OnClickCancelContinue();
  EXPECT_EQ(text("TimeLastText"), "14");
  EXPECT_EQ(store().getInt(prefs::kBiohazardTime), 14);
  EXPECT_FALSE(store().hasKey(prefs::kBiohazardDifficulty)) << "no step was reached";
}

TEST_F(GameControllerTest, ContinuedGameNeedsItsFull185SecondsOfPlay) {
  start(1, 5000);
  reachPlayer();
  // The time played before the offer opened; the offer itself must add nothing to it.
  float played = now() - pm().round().start;
  runToFrame(12001);  // 200 s on the offer
  controls().OnClickContinue();
  // Without the player's collider no later ball can end the continued game, so only the clock
  // decides it.
  object("Player").getComponent<engine::BoxCollider>()->setEnabled(false);
  pm().enemyDestroyEnabled = false;  // a quiet field from here on
  // The limit of 190 s is more than a whole game needs; -1 means that the win never came.
  int took = framesUntil([&] { return successShown(); }, 190 * 60);
  ASSERT_NE(took, -1) << "difficulty " << i("difficultyNo") << ", spawning " << b("enemyCreate");
  // Play before and after the offer must add up to 185 s, to within 3 frames. Counting the 200 s
  // of the offer would have won the game at once.
  EXPECT_NEAR(played + static_cast<float>(took) / 60.0f, 185.0f, 0.05f);
}

TEST_F(GameControllerTest, ResultsViewPast185SecondsIsNotAWinUntilARestart) {
  start(1);
  reachPlayer();
  // Giving up turns the open offer into a finished game. The pause and resume that follow must not
  // clear its lost state.
  controls().OnClickCancelContinue();
  pm().PauseGame();  // back key, then the exit question's no button
  pm().ResumeGame();
  // Nothing else reaches the player: only the game over keeps the game lost.
  object("Player").getComponent<engine::BoxCollider>()->setEnabled(false);
  // Frame 11200 is at about 186.7 s, past the mark at which an unlost game would have won.
  runToFrame(11200);
  EXPECT_FALSE(successShown());
  EXPECT_EQ(store().getInt(prefs::kReopenMapList), 0);
  controls().RestartClick();
  EXPECT_FALSE(get<bool>(pm(), "isLost"));
  // One frame is enough to tell: with the old start time still in place, the restarted game would
  // win right here.
  frame();
  EXPECT_FALSE(successShown());  // a fresh game: its clock starts again
  EXPECT_TRUE(b("enemyCreate"));
}

}  // namespace
