// Ball and KillVolume: a hit (effect, sound, reward, dying state, removal
// two seconds later), destroy volumes, and each map's bounds on their edges.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "tests/game/GameFixture.h"

using namespace game;

namespace {

using engine::Vec3;

// The tests cause a hit by calling DestroyItSelf or through a Destroy volume, then read its
// results from counters: plays of effect and sound, the score, and the clone count for the ball's
// number. Balls are followed by id, because a reference is of no use once the ball has been
// removed.
class BallTest : public GameFixture {
 protected:
  int particlePlays(engine::GameObject& ball, const char* name) {
    std::vector<engine::ParticleSystem*> systems;
    ball.getComponentsInChildren(systems, true);
    for (auto* p : systems)
      if (p->gameObject().name() == name) return p->playCount;
    // The -1 matches no expected count, so a missing system cannot pass for an effect that was not
    // played.
    ADD_FAILURE() << "no particle system " << name;
    return -1;
  }
  // One source serves all balls, so this counts their hits together, not those of a single ball.
  int destroySounds() { return object("InternalServices").getComponent<engine::AudioSource>()->playCount; }
};

TEST_F(BallTest, HitPaysHidesAndRemovesTheBallTwoSecondsLater) {
  start(1);
  // The touch is over before the ball exists, so it cannot hit it. It only leaves a pointer
  // position, where the points text is expected further down.
  touch(200, 300);
  frame();
  lift();
  engine::GameObject& ball = placeBall(3, {0, 0.5f, 0}, 4);
  std::uint64_t id = ball.id();
  frame();
  ball.getComponent<Ball>()->DestroyItSelf();
  EXPECT_EQ(destroySounds(), 1);
  EXPECT_EQ(particlePlays(ball, "Enemy3Particle"), 1);
  EXPECT_EQ(particlePlays(ball, "Enemy4Particle"), 0);  // another template's effect
  // placeBall does not count the ball in, so counting it out takes the counter from 0 to -1.
  EXPECT_EQ(get<int>(pm(), "clonesCountEnemy3"), -1);
  // A hit pays the value given to placeBall plus one: 4 + 1 = 5.
  EXPECT_EQ(pm().GetScore(), 5);
  EXPECT_EQ(get<int>(pm(), "orangeBallMatStats"), 1);
  EXPECT_EQ(text("TextPoints"), "+5");
  EXPECT_EQ(object("TextPoints").transform().position(), (Vec3{200, 300, 0}));
  // From here the ball can be neither seen nor touched, but the object has to stay until its
  // effect has played.
  EXPECT_TRUE(ball.getComponent<engine::RigidBody>()->frozen());
  EXPECT_FALSE(ball.getComponent<engine::MeshRenderer>()->enabled());
  EXPECT_EQ(ball.layer(), 1);
  EXPECT_FALSE(ball.getComponent<engine::SphereCollider>()->enabled());
  EXPECT_EQ(ball.tag(), "Enemy3");
  // At 60 frames a second, 119 frames fall just short of two seconds and 121 just past them. The
  // frame on the limit itself is left unchecked.
  frames(119);  // 1.98 s
  EXPECT_TRUE(alive(id));
  frames(2);
  EXPECT_FALSE(alive(id));
}

// A ball hit as it crosses a bound, or handed on twice, is paid and counted out once.
TEST_F(BallTest, DyingBallIsPaidAndReleasedOnce) {
  start(1);
  engine::GameObject& ball = placeBall(2, {0, 0.5f, 0}, 2);
  std::uint64_t id = ball.id();
  frame();
  ball.getComponent<Ball>()->DestroyItSelf();
  // The second call must change nothing: the score below is 2 + 1 = 3, with one sound and one
  // count.
  ball.getComponent<Ball>()->DestroyItSelf();
  // A live ball at -6 would be removed within a frame, as the floor bound is -5, and would be
  // counted out again.
  ball.transform().setPosition({0, -6, 0});  // beyond map 1's floor
  frames(3);
  EXPECT_TRUE(alive(id)) << "a dying ball waits out its effect";
  EXPECT_EQ(pm().GetScore(), 3);
  EXPECT_EQ(destroySounds(), 1);
  EXPECT_EQ(get<int>(pm(), "clonesCountEnemy2"), -1);
  pm().DestroyEnemies();  // a continue takes the dying ball as well
  frame();
  EXPECT_FALSE(alive(id));
  // Still -1: the hit already counted this ball out, so its removal must not do so again.
  EXPECT_EQ(get<int>(pm(), "clonesCountEnemy2"), -1);
}

// The template pays 1, sounds and is removed after the same two seconds as a placed ball. Its
// counter stays at 0, since the template was never one of the counted balls.
TEST_F(BallTest, TemplateHitIsPaidButHasNoEffectNorCounter) {
  start(1);
  engine::GameObject& original = object("Ball2");
  std::uint64_t id = original.id();
  original.getComponent<Ball>()->DestroyItSelf();
  EXPECT_EQ(destroySounds(), 1);
  EXPECT_EQ(particlePlays(original, "Enemy2Particle"), 0);
  EXPECT_EQ(get<int>(pm(), "clonesCountEnemy2"), 0);
  EXPECT_EQ(pm().GetScore(), 1);
  frames(121);
  EXPECT_FALSE(alive(id));
}

TEST_F(BallTest, DestroyVolumePaysLikeATapAndIgnoresOtherObjects) {
  SceneOptions o;
  // The pit reaches from -1.5 to 1.5 in z and up to y 2. The ball starts outside at z 3 and the
  // rock above at y 3, so both enter while the game runs.
  o.extraObjects = R"(, {"name": "Pit", "position": [0, 0.5, 0],
                         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}, {"type": "Destroy"}]},
                       {"name": "Rock", "position": [0.5, 3, 0],
                         "components": [{"type": "RigidBody"}, {"type": "SphereCollider"}]})";
  start(1, 0, o);
  engine::GameObject& ball = placeBall(5, {0, 0.5f, 3}, 1);
  frame();
  ball.getComponent<engine::RigidBody>()->setVelocity({0, 0, -5});
  // Layer 1 marks a ball that has been hit. At 5 units a second its centre needs about 0.3 s to
  // reach the pit, well within the 60 frames.
  ASSERT_NE(framesUntil([&] { return ball.layer() == 1; }, 60), -1);
  EXPECT_EQ(pm().GetScore(), 2);
  EXPECT_EQ(destroySounds(), 1);
  EXPECT_EQ(particlePlays(ball, "Enemy5Particle"), 1);
  frames(60);  // the rock has fallen through the pit
  EXPECT_EQ(pm().GetScore(), 2);
  EXPECT_NE(scene().find("Rock"), nullptr);
}

TEST_F(BallTest, BallBeyondItsMapsBoundsGoesAtOnceWithoutPay) {
  struct Case {
    int map;
    Vec3 at;
    bool removed;
  };
  // A ball exactly on a bound stays and one just past it goes: on map 1, y -5 stays and -5.01 is
  // removed. Map 2 allows x from -1050 to -650, so even the origin lies outside it. Map 0 has no
  // bounds, which the last row shows with a far-off ball that stays.
  const Case cases[] = {
      {1, {0, -5, 0}, false},        {1, {0, -5.01f, 0}, true},       {1, {0, 0, -30}, false},
      {1, {0, 0, -30.01f}, true},    {1, {0, 5, 0}, false},           {1, {0, 5.01f, 0}, true},
      {2, {-650, 0, 0}, false},      {2, {-649.9f, 0, 0}, true},      {2, {-1050, 0, 0}, false},
      {2, {-1050.1f, 0, 0}, true},   {2, {-800, 0, -250}, false},     {2, {-800, 0, -250.1f}, true},
      {3, {0, -20, 0}, false},       {3, {0, -20.1f, -900}, true},    {3, {500, 40, -900}, false},
      {4, {150, 0, 0}, false},       {4, {150.1f, 0, 0}, true},       {4, {0, -10.1f, 0}, true},
      {4, {0, 0, -50.1f}, true},     {4, {0, 50, -50}, false},        {4, {0, 50.1f, 0}, true},
      {5, {0, -20.1f, 0}, true},     {5, {0, 0, -100.1f}, true},      {5, {0, 0, 80}, false},
      {5, {0, 0, 80.1f}, true},      {6, {0, -30, 90}, false},        {6, {0, -30.1f, 0}, true},
      {6, {0, 0, -100.1f}, true},    {6, {0, 0, 90.1f}, true},        {7, {0, -30.1f, 0}, true},
      {7, {0, -30, 900}, false},     {8, {0, -50.1f, 0}, true},       {8, {0, -50, 0}, false},
      {9, {0, -100.1f, 0}, true},    {9, {0, 0, -200.1f}, true},      {9, {0, -100, -200}, false},
      {0, {-5000, -5000, -5000}, false},
  };
  start(1);
  for (const Case& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " at " + std::to_string(c.at.x) + ", " +
                 std::to_string(c.at.y) + ", " + std::to_string(c.at.z));
    store().setInt(prefs::kCurrentMap, c.map);  // each ball reads the map when it starts
    engine::GameObject& ball = placeBall(2, c.at, 5);
    // Without this a ball placed exactly on a lower bound could fall past it during the frame and
    // be removed.
    ball.getComponent<engine::RigidBody>()->freezeAll();
    std::uint64_t id = ball.id();
    // Read afresh for each row, because the removals add up over the loop.
    int counter = get<int>(pm(), "clonesCountEnemy2");
    frame();
    EXPECT_EQ(!alive(id), c.removed);
    // A ball out of bounds is counted out like a hit one, though the checks after the loop allow
    // it neither pay nor sound.
    EXPECT_EQ(get<int>(pm(), "clonesCountEnemy2"), counter - (c.removed ? 1 : 0));
    if (alive(id)) scene().remove(ball);
    frame();
  }
  EXPECT_EQ(pm().GetScore(), 0);
  EXPECT_EQ(destroySounds(), 0);
}

// At y -50 a placed ball would be far beyond map 1's floor of -5. The template must be exempt from
// the bounds, and its counter must not move.
TEST_F(BallTest, TemplateBeyondTheBoundsStays) {
  start(1);
  engine::GameObject& original = object("Ball4");
  original.transform().setPosition({0, -50, 0});
  original.getComponent<engine::RigidBody>()->freezeAll();
  frames(3);
  EXPECT_NE(scene().find("Ball4"), nullptr);
  EXPECT_EQ(get<int>(pm(), "clonesCountEnemy4"), 0);
}

}  // namespace
