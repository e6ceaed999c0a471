// What the hierarchy keeps instead of walking it: activity, path versions,
// the start pass that runs only when something became due, and particle
// systems moved only while they fly. Each step is checked against a walk.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/ParticlePool.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

// The reference answer for activeInHierarchy(): reads the own flag of the object and then of each
// ancestor up to the top, where parent() is null, and one inactive flag settles it.
bool walkedActivity(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

// Counts its own onStart() calls, so a test can tell a start that never came (0) from one that
// came twice (2).
class StartCounter : public ComponentOf<StartCounter> {
 public:
  static void describe(ClassBuilder<StartCounter>& b) { b.field("starts", &StartCounter::starts, Access::Private); }
  int starts = 0;
  void onStart() override { ++starts; }
};

class HierarchyCache : public EngineFixture {
 protected:
  HierarchyCache() { declare<StartCounter>("StartCounter"); }
  // Root > Mid > Leaf, and Other beside them, each counting its starts.
  void loadTree() {
    load(R"({"objects": [
      {"name": "Root", "components": [{"type": "StartCounter"}], "children": [
        {"name": "Mid", "position": [1, 0, 0], "components": [{"type": "StartCounter"}], "children": [
          {"name": "Leaf", "position": [0, 1, 0], "components": [{"type": "StartCounter"}]}]}]},
      {"name": "Other", "position": [0, 0, 5], "components": [{"type": "StartCounter"}]}]})");
  }
  // The object must exist and carry a StartCounter, as the component pointer is used without a
  // check.
  int starts(const char* name) { return obj(name).getComponent<StartCounter>()->starts; }
};

GameObject& named(Scene& s, const char* name) { return *s.find(name); }

struct Step {
  const char* what;
  std::function<void(Scene&)> act;
};

// The steps run on one scene and build on each other, so their order matters: the leaf stays off
// when the root comes back only because an earlier step switched it off.
TEST_F(HierarchyCache, ActivityAndPathVersionsFollowEveryChange) {
  loadTree();
  const std::vector<Step> steps{
      {"root off", [](Scene& s) { named(s, "Root").setActive(false); }},
      {"leaf off under an inactive root", [](Scene& s) { named(s, "Leaf").setActive(false); }},
      {"root on, leaf still off", [](Scene& s) { named(s, "Root").setActive(true); }},
      {"leaf on", [](Scene& s) { named(s, "Leaf").setActive(true); }},
      {"other off, mid moved under it",
       [](Scene& s) {
         // Other goes off first, so the move alone turns Mid and Leaf inactive while their own
         // flags stay on.
         named(s, "Other").setActive(false);
         named(s, "Mid").transform().setParent(&named(s, "Other").transform());
       }},
      {"mid back to the top", [](Scene& s) { named(s, "Mid").transform().setParent(nullptr); }},
      {"mid under the root again", [](Scene& s) { named(s, "Mid").transform().setParent(&named(s, "Root").transform()); }},
      {"root moved", [](Scene& s) { named(s, "Root").transform().setLocalPosition({0, 0, 3}); }},
      {"mid turned", [](Scene& s) { named(s, "Mid").transform().setLocalRotation(Quat::euler({0, 90, 0})); }},
      {"root scaled", [](Scene& s) { named(s, "Root").transform().setLocalScale({2, 2, 2}); }},
      {"copy of the inactive other", [](Scene& s) {
         // Other is still off from the fifth step, so the copy is made from an inactive source.
         s.instantiate(named(s, "Other"), {0, 0, 0}, Quat{});
       }}};
  for (const Step& step : steps) {
    const std::uint64_t before = obj("Leaf").transform().pathVersion();
    const Vec3 leafBefore = obj("Leaf").transform().position();
    step.act(scene());
    for (const auto& o : scene().objects())
      EXPECT_EQ(o->activeInHierarchy(), walkedActivity(*o)) << step.what << ": " << o->name();
    // The leaf's world position is the product down the path, taken afresh.
    const Transform& leaf = obj("Leaf").transform();
    // Each parent scales the point, turns it, then adds its own position. At the last steps Root
    // is at z 3 with scale 2 and Mid at (1, 0, 0), so Leaf's (0, 1, 0) becomes (1, 1, 0) under Mid
    // and (2, 2, 3) under Root.
    Vec3 walked = leaf.localPosition();
    for (const Transform* t = leaf.parent(); t; t = t->parent())
      walked = t->localPosition() + t->localRotation().rotate(walked.scaled(t->localScale()));
    EXPECT_NEAR((leaf.position() - walked).length(), 0.0f, 1e-5f) << step.what;
    // A newer version is demanded only when the leaf really moved, as with Root's shift to z 3;
    // switching a flag leaves it in place and asks nothing of the version.
    if (!(leafBefore == leaf.position())) {
      EXPECT_GT(leaf.pathVersion(), before) << step.what;
    }
  }
}

// Neither a store that changes nothing on an ancestor nor a move of Other, which is not on Leaf's
// path, may raise Leaf's version.
TEST_F(HierarchyCache, StoringTheSameValuesKeepsThePathVersion) {
  loadTree();
  Transform& mid = obj("Mid").transform();
  const std::uint64_t v = obj("Leaf").transform().pathVersion();
  mid.setLocalPosition(mid.localPosition());
  mid.setLocalRotation(mid.localRotation());
  obj("Other").transform().setLocalPosition({9, 9, 9});
  EXPECT_EQ(obj("Leaf").transform().pathVersion(), v);
}

TEST_F(HierarchyCache, StartsComeWhenAnAncestorOrTheComponentIsSwitchedOn) {
  load(R"({"objects": [
    {"name": "Panel", "active": false, "children": [{"name": "Button", "components": [{"type": "StartCounter"}]}]},
    {"name": "Late", "components": [{"type": "StartCounter", "enabled": false}]}]})");
  // Frames pass with nothing due, so the later starts must be brought about by the switches
  // themselves and not by a first pass over a new scene.
  frames(3);
  EXPECT_EQ(starts("Button"), 0);
  EXPECT_EQ(starts("Late"), 0);
  obj("Panel").setActive(true);
  obj("Late").getComponent<StartCounter>()->setEnabled(true);
  frames(1);
  EXPECT_EQ(starts("Button"), 1);
  EXPECT_EQ(starts("Late"), 1);
  obj("Panel").setActive(false);
  obj("Panel").setActive(true);
  frames(2);
  EXPECT_EQ(starts("Button"), 1) << "a component starts once";
}

// A pass after copies looks only at the copies: what older objects need
// must still reach them, each through what it changes.
TEST_F(HierarchyCache, StartsAfterCopiesStillReachOlderObjects) {
  load(R"({"objects": [
    {"name": "Template", "active": false, "components": [{"type": "StartCounter"}]},
    {"name": "Old", "components": [{"type": "StartCounter"}]}]})");
  frames(2);
  GameObject& copy = scene().instantiate(obj("Template"), {}, {});
  copy.setName("Copy");
  frames(1);
  EXPECT_EQ(starts("Copy"), 0) << "an inactive copy waits";
  obj("Old").addComponent(std::make_unique<StartCounter>());
  frames(1);
  // Old now holds two StartCounters, so the added one is taken from the end of the list instead of
  // by type.
  EXPECT_EQ(static_cast<StartCounter*>(obj("Old").components().back().get())->starts, 1)
      << "a component added to an old object starts";
  copy.setActive(true);
  frames(1);
  EXPECT_EQ(starts("Copy"), 1) << "a copy switched on after later passes starts";
  EXPECT_EQ(starts("Template"), 0);
}

// At 50 frames a second a frame is 0.02 s, so A's 0.1 s burst is over after about 5 frames while
// B's 10 s one would need about 500.
class ParticlesInFlight : public EngineFixture {
 protected:
  void loadBursts() {
    load(R"({"objects": [
      {"name": "A", "components": [{"type": "ParticleSystem", "count": 4, "lifetime": 0.1}]},
      {"name": "B", "components": [{"type": "ParticleSystem", "count": 4, "lifetime": 10}]}]})");
  }
  ParticleSystem& burst(const char* name) { return *obj(name).getComponent<ParticleSystem>(); }
  ParticlePool& pool() { return scene().particlePool(); }
};

TEST_F(ParticlesInFlight, OnlyPlayingSystemsAreMovedAndEmptiedOnesLeave) {
  loadBursts();
  frames(2);
  EXPECT_EQ(pool().liveCount(), 0u);
  burst("A").play();
  burst("B").play();
  burst("B").play();  // played again: still one entry
  EXPECT_EQ(pool().liveCount(), 2u);
  const Vec3 start = burst("B").particles()[0].position;
  frames(1);
  EXPECT_FALSE(burst("B").particles()[0].position == start) << "a live system moves";
  frames(10);  // past A's lifetime
  EXPECT_FALSE(burst("A").playing());
  EXPECT_EQ(pool().liveCount(), 1u);
}

TEST_F(ParticlesInFlight, InactiveSystemsHoldTheirParticlesAndRemovedOnesLeave) {
  loadBursts();
  frames(1);
  burst("B").play();
  obj("B").setActive(false);
  const Vec3 held = burst("B").particles()[0].position;
  frames(3);
  EXPECT_EQ(burst("B").particles()[0].position, held);
  obj("B").setActive(true);
  GameObject& copy = scene().instantiate(obj("B"), {0, 0, 0}, Quat{});
  EXPECT_EQ(pool().liveCount(), 2u) << "a copy of a system in flight flies on";
  scene().remove(obj("B"));
  scene().remove(copy);
  // The test asks for an empty pool one frame after the removals, not at once.
  frames(1);
  EXPECT_EQ(pool().liveCount(), 0u);
  frames(2);  // nothing left that points at the removed systems
}

// A burst is made when first drawn: from where it stood, its speed and the
// effects' stream at play(), whatever changed before the draw.
TEST_F(ParticlesInFlight, ABurstDrawnLateIsTheBurstPlayed) {
  loadBursts();
  frames(1);
  const std::uint64_t before = engine().effectsRandom().state();
  burst("B").play();
  // A copy of the list, as the second play() of the same system replaces its particles.
  const std::vector<Particle> now = burst("B").particles();
  Random& stream = engine().effectsRandom();
  const std::uint64_t after = stream.state();
  // Rewinding gives the second burst the draws the first had, so a difference between the two can
  // come only from what changes before it is read.
  stream.reseed(before);
  burst("B").play();
  EXPECT_EQ(stream.state(), after) << "play() moves the stream on as making the particles did";
  obj("B").transform().setPosition({5, 5, 5});
  burst("B").speed *= 3.0f;
  stream.nextU32();  // another effect draws before this burst is drawn
  // First read since the second play(): had the burst been made from present values, it would
  // start around (5, 5, 5) at three times the speed.
  const std::vector<Particle>& late = burst("B").particles();
  ASSERT_EQ(late.size(), now.size());
  for (std::size_t i = 0; i < now.size(); ++i) {
    EXPECT_EQ(late[i].position, now[i].position) << i;
    EXPECT_EQ(late[i].velocity, now[i].velocity) << i;
  }
  // Both generators start from one state; after a skip of 3 and three draws, the fourth number of
  // each must agree.
  Random skipped(before);
  skipped.skip(3);
  Random drawn(before);
  for (int i = 0; i < 3; ++i) drawn.nextU32();
  EXPECT_EQ(skipped.nextU32(), drawn.nextU32()) << "skip goes on as draws do";
}

}  // namespace
