// Scene and frame loop: hook order, end-of-frame and delayed removal, lookups
// and template copies, driven frame by frame on the virtual clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

// The loader creates the probes from their type name, so a test cannot hand them its journal; they
// reach it through this pointer. It points at the fixture's vector while a SceneTest lives and is
// null otherwise.
std::vector<std::string>* gJournal = nullptr;

// Writes every hook call as "<object>.<hook>" into the journal.
class HookProbe : public ComponentOf<HookProbe> {
 public:
  // "frames" is declared as a private field so that scene files cannot set it, while a copy of the
  // object still receives its value.
  static void describe(ClassBuilder<HookProbe>& b) {
    b.field("copyOnFrame", &HookProbe::copyOnFrame).field("frames", &HookProbe::frames, Access::Private);
  }
  // The frame counter starts at 0 and goes up, so the default of -1 is not reached and the probe
  // makes no copy.
  int copyOnFrame = -1;
  int frames = 0;
  void onCreate() override { note("create"); }
  void onStart() override { note("start"); }
  void onFixedUpdate() override { note("fixed"); }
  void onUpdate() override {
    note("update");
    // The comparison uses the old count, and the counter is already raised when instantiate()
    // runs. With copyOnFrame at 0 the first update makes a copy that holds frames = 1, so the copy
    // does not match again and the copying stops there.
    if (frames++ == copyOnFrame) scene().instantiate(gameObject(), {1, 2, 3}, Quat{});
  }
  void onRemove() override { note("remove"); }

 private:
  void note(const char* hook) {
    // A hook can still run after the fixture has reset the pointer, and then nothing is written.
    if (gJournal) gJournal->push_back(gameObject().name() + "." + hook);
  }
};

// Points at the list of the case being run. While it is null, attempt() returns without touching
// the engine.
std::vector<std::string>* gAttempts = nullptr;

// From the hook named by `when`, tries to replace (`what`: "now", "text") or
// clear ("clear") the scene at once, notes the outcome, then asks for the
// deferred load of scene 0.
class SceneSwitcher : public ComponentOf<SceneSwitcher> {
 public:
  static void describe(ClassBuilder<SceneSwitcher>& b) {
    b.field("when", &SceneSwitcher::when).field("what", &SceneSwitcher::what).handler("OnClick", &SceneSwitcher::OnClick);
  }
  // Both come from the scene file. An empty "when" equals none of the hook names, so the component
  // then does nothing.
  std::string when, what;
  void onCreate() override { attempt("create"); }
  void onStart() override { attempt("start"); }
  void onFixedUpdate() override { attempt("fixed"); }
  void onTriggerEnter(GameObject&) override { attempt("trigger"); }
  void onUpdate() override { attempt("update"); }
  void onRemove() override { attempt("remove"); }
  void OnClick() { attempt("click"); }

 private:
  // Each hook calls this with its own name, and just the one that equals "when" goes further. A
  // hook such as update can get here in several frames, so the list may hold more than one
  // outcome.
  void attempt(const char* hook) {
    if (when != hook || !gAttempts) return;
    std::string error;
    // Values other than "now" and "text" end in the clear() branch. Each of the three calls
    // returns whether it succeeded and explains a refusal in "error".
    const bool done = what == "now"    ? engine().loadSceneNow(0, error)
                      : what == "text" ? engine().loadSceneText(R"({"objects": []})", error)
                                       : scene().clear(error);
    gAttempts->push_back(done ? "done" : error);
    // Asked for after the refusal, in the same hook, to show that the refused call does not get in
    // the way of the deferred one.
    engine().loadScene(0);
  }
};

class SceneTest : public EngineFixture {
 protected:
  SceneTest() {
    // The journal is set before a scene is loaded, because onCreate already writes to it during
    // the load.
    gJournal = &journal_;
    declare<HookProbe>("HookProbe");
  }
  // Runs before journal_ is destroyed and before the base class is torn down, so hooks called
  // during that teardown find null and not a dead vector.
  ~SceneTest() override { gJournal = nullptr; }
  std::vector<std::string> journal_;
};
using SceneLoad = SceneTest;

// The hooks go phase by phase, not object by object: both objects are started before either is
// updated, and in the second frame both take the physics step before either update.
TEST_F(SceneTest, HooksRunInFrameOrder) {
  load(R"({"objects": [{"name": "A", "components": [{"type": "HookProbe"}]},
                       {"name": "B", "components": [{"type": "HookProbe"}]}]})");
  frames(2);
  // The first frame is at clock 0, so no physics step is due yet.
  std::vector<std::string> want{"A.create", "B.create", "A.start", "B.start", "A.update", "B.update",
                                "A.fixed", "B.fixed", "A.update", "B.update"};
  EXPECT_EQ(journal_, want);
}

TEST_F(SceneTest, InactiveObjectsAndDisabledComponentsGetNoHooks) {
  load(R"({"objects": [{"name": "Off", "active": false, "components": [{"type": "HookProbe"}]},
                       {"name": "Dis", "components": [{"type": "HookProbe", "enabled": false}]}]})");
  frames(2);
  // onCreate is called even for an inactive object or a disabled component; after that neither
  // gets start or update.
  EXPECT_EQ(journal_, (std::vector<std::string>{"Off.create", "Dis.create"}));
  scene().find("Off")->setActive(true);
  frames(1);
  EXPECT_EQ(journal_.back(), "Off.update");
  // Index 2 is the first entry after the two creates. The start hook was put off until the object
  // became active, and it ran before its first update.
  EXPECT_EQ(journal_[2], "Off.start");
}

TEST_F(SceneTest, CopyIsTopLevelAndStartsBeforeItsFirstFrame) {
  load(R"({"objects": [{"name": "Parent", "children": [
            {"name": "T", "tag": "Orig", "layer": 3, "position": [5, 0, 0], "components": [{"type": "HookProbe", "copyOnFrame": 0}],
             "children": [{"name": "Child", "position": [0, 1, 0]}]}]}]})");
  // Moves the original to x = 105 in the world. A copy that stayed under Parent or took over the
  // original's place would then miss the expected (1, 2, 3).
  scene().find("Parent")->transform().setLocalPosition({100, 0, 0});
  frames(1);
  // The copy got onCreate during T's update and nothing else in that frame.
  ASSERT_EQ(journal_.back(), "T.create");
  // The copy takes over the tag, and the list is in creation order, so index 0 is the original and
  // index 1 the copy.
  auto copies = scene().findAllWithTag("Orig");
  ASSERT_EQ(copies.size(), 2u);
  GameObject* copy = copies[1];
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_EQ(copy->layer(), 3);
  EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
  ASSERT_EQ(copy->transform().children().size(), 1u);
  // The child keeps its local offset of (0, 1, 0), so below a copy at (1, 2, 3) it stands at (1,
  // 3, 3).
  EXPECT_EQ(copy->transform().children()[0]->position(), (Vec3{1, 3, 3}));
  // Drops the first frame's entries so that the comparison below covers exactly one frame.
  journal_.clear();
  frames(1);
  // The copy starts before its first step; it also copied the private frame
  // counter (now past copyOnFrame), so it does not copy itself again.
  EXPECT_EQ(journal_, (std::vector<std::string>{"T.start", "T.fixed", "T.fixed", "T.update", "T.update"}));
}

TEST_F(SceneTest, RemovalHappensAtEndOfFrameAndAfterDelay) {
  load(R"({"objects": [{"name": "Now", "components": [{"type": "HookProbe"}]},
                       {"name": "Later", "components": [{"type": "HookProbe"}],
                        "children": [{"name": "Kid", "components": [{"type": "HookProbe"}]}]}]})");
  frames(1);
  Scene& s = scene();
  s.remove(*s.find("Now"));
  s.remove(*s.find("Later"), 0.1f);  // 5 frames at 50 fps
  EXPECT_NE(s.find("Now"), nullptr) << "still there until the frame ends";
  frames(1);
  EXPECT_EQ(s.find("Now"), nullptr);
  // Counting the entries, not just finding one, shows that the hook ran a single time.
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "Now.remove"), 1);
  // With the frame above, five frames have now ended since the removal was asked for, and the
  // objects are still there. The sixth takes them away.
  frames(4);
  EXPECT_NE(s.find("Kid"), nullptr);
  frames(1);
  EXPECT_EQ(s.find("Later"), nullptr);
  EXPECT_EQ(s.find("Kid"), nullptr) << "children go with their parent";
}

TEST_F(SceneTest, FindByNameAndTagInCreationOrder) {
  load(R"({"objects": [{"name": "X", "tag": "Ball"}, {"name": "Y", "tag": "Ball", "active": false},
                       {"name": "X", "tag": "Other"}]})");
  Scene& s = scene();
  // Two objects are named X. The tag "Ball" shows that the first one created is returned.
  EXPECT_EQ(s.find("X")->tag(), "Ball");
  EXPECT_EQ(s.findWithTag("Other")->name(), "X");
  auto balls = s.findAllWithTag("Ball");
  ASSERT_EQ(balls.size(), 2u);
  EXPECT_EQ(balls[1]->name(), "Y") << "inactive objects are found too";
  EXPECT_EQ(s.find("Nope"), nullptr);
  EXPECT_TRUE(s.findAllWithTag("Nope").empty());
}

// A tag's first object is kept between lookups: after each change the lookup
// must still give what a walk in creation order gives.
TEST_F(SceneTest, FindWithTagFollowsTagChangesCopiesAndRemovals) {
  load(R"({"objects": [{"name": "A", "tag": "Ball"}, {"name": "B"}, {"name": "C", "tag": "Ball"}]})");
  Scene& s = scene();
  // The reference answer: a plain walk over the objects that remembers nothing between calls.
  auto walked = [&s](const char* tag) -> std::string {
    for (const auto& o : s.objects())
      if (o->tag() == tag) return o->name();
    return "none";
  };
  auto found = [&s](const char* tag) -> std::string {
    const GameObject* o = s.findWithTag(tag);
    return o ? o->name() : "none";
  };
  // The steps build on each other, so their order matters. The first "Ball" goes from A to C, then
  // to B, stays B when the copy B2 is added at the end, returns to C, becomes none, and is A again
  // at last.
  const std::vector<std::pair<const char*, std::function<void()>>> steps{
      {"first lookups", [] {}},
      {"the first takes another tag", [&s] { s.find("A")->setTag("Gone"); }},
      {"an earlier object takes the tag", [&s] { s.find("B")->setTag("Ball"); }},
      {"a copy of the first comes later", [&s] { s.instantiate(*s.find("B"), {}, {}).setName("B2"); }},
      {"the first is removed", [&s] { s.remove(*s.find("B")); }},
      {"the first is removed with all its tag", [&s] {
         s.remove(*s.find("C")), s.remove(*s.find("B2"));
       }},
      {"a tag comes back on an old object", [&s] { s.find("A")->setTag("Ball"); }},
  };
  for (const auto& [what, act] : steps) {
    act();
    // Removals take effect at the end of the frame, so a frame has to pass before the two answers
    // are compared.
    frames(1);
    // "Gone" is looked up in the first step while no object has it. An answer of "none" that was
    // kept must therefore be dropped once A takes that tag.
    for (const char* tag : {"Ball", "Gone"}) EXPECT_EQ(found(tag), walked(tag)) << what << ", tag " << tag;
  }
}

TEST_F(SceneLoad, ReplacesEveryObjectAtTheEndOfTheFrame) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("zorvika-sceneload-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "a.json") << R"({"objects": [{"name": "Old", "components": [{"type": "HookProbe"}]}]})";
  std::ofstream(dir / "b.json") << R"({"objects": [{"name": "New", "components": [{"type": "HookProbe"}]}]})";
  EngineConfig cfg = stepPerFrame();
  // The position in this list is the index used below: 0 is a.json and 1 is b.json, so 2 is the
  // first index without a scene.
  cfg.scenes = {dir / "a.json", dir / "b.json"};
  restart(cfg);
  std::vector<int> loaded;
  // Added before the first load, so the listener hears of both scenes, the immediate one and the
  // deferred one.
  engine().addSceneListener([&](int i) { loaded.push_back(i); });
  std::string error;
  ASSERT_TRUE(engine().loadSceneNow(0, error)) << error;
  frames(1);
  engine().loadScene(1);
  journal_.clear();
  EXPECT_TRUE(engine().frame());
  // The old scene finishes its step and update before it is removed, and the new object is created
  // after that. New gets no start hook in this frame.
  EXPECT_EQ(journal_, (std::vector<std::string>{"Old.fixed", "Old.update", "Old.remove", "New.create"}));
  EXPECT_EQ(scene().find("Old"), nullptr);
  EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
  EXPECT_FALSE(engine().loadSceneNow(2, error));
  EXPECT_NE(error.find("scene index 2"), std::string::npos);
  fs::remove_all(dir);
}

// Replacing or clearing the scene while its hooks run would free what they
// walk: refused from every kind of hook, and the deferred load still works.
TEST_F(SceneLoad, IsRefusedFromInsideHooksButNotDeferred) {
  namespace fs = std::filesystem;
  const fs::path next = fs::temp_directory_path() / ("zorvika-next-" + std::to_string(::getpid()) + ".json");
  std::ofstream(next) << R"({"objects": [{"name": "Next"}]})";
  struct Case {
    const char* when;
    const char* what;
  };
  const Case cases[] = {{"create", "now"},  {"start", "text"},  {"fixed", "clear"}, {"trigger", "now"},
                        {"update", "now"},  {"update", "text"}, {"update", "clear"}, {"remove", "now"},
                        {"click", "clear"}, {"click", "now"}};
  declare<SceneSwitcher>("SceneSwitcher");
  EngineConfig cfg = stepPerFrame();
  cfg.scenes = {next};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.when) + " / " + c.what);
    // Each case starts from a restarted engine, so the scene that the previous case switched to is
    // gone.
    restart(cfg);
    std::vector<std::string> attempts;
    // Has to be set before the load, because the "create" case makes its attempt while the scene
    // is loading.
    gAttempts = &attempts;
    // The case's two words are spliced into the switcher's fields. The ball starts above the
    // trigger box and has to fall into it, so the trigger case needs some frames to pass. The
    // button is there for the click cases.
    const std::string json = std::string(R"({"objects": [
      {"name": "Switcher", "id": "s", "components": [
        {"type": "SceneSwitcher", "when": ")") + c.when + R"(", "what": ")" + c.what + R"("},
        {"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true}]},
      {"name": "Ball", "position": [0, 4, 0], "components": [{"type": "RigidBody"}, {"type": "SphereCollider"}]},
      {"name": "Go", "components": [{"type": "Button", "onClick": {"target": "s", "handler": "OnClick"}}]}]})";
    load(json);
    ASSERT_TRUE(engine().frame());
    // The remove and click cases do not come about by running frames, so the test sets them off
    // itself.
    if (std::string(c.when) == "remove") scene().remove(obj("Switcher"));
    if (std::string(c.when) == "click") {
      EXPECT_TRUE(obj("Go").getComponent<Button>()->press());
    }
    // Stops as soon as the deferred scene is in place; 200 frames bound the wait for the cases
    // that take longest.
    for (int i = 0; i < 200 && !scene().find("Next"); ++i) ASSERT_TRUE(engine().frame()) << engine().error();
    ASSERT_FALSE(attempts.empty());
    // The first attempt is the one that matters, since the same hook may have run again before the
    // scene changed. The message must also name the call to use in its place.
    EXPECT_NE(attempts[0].find("refused"), std::string::npos) << attempts[0];
    EXPECT_NE(attempts[0].find("Engine::loadScene(index)"), std::string::npos) << attempts[0];
    EXPECT_NE(scene().find("Next"), nullptr) << "the deferred load came through";
  }
  // The list belonged to the last round of the loop and is gone, so the pointer must not outlive
  // this test.
  gAttempts = nullptr;
  fs::remove(next);
}

TEST_F(SceneTest, ClearsOutsideHooks) {
  load(R"({"objects": [{"name": "A", "components": [{"type": "HookProbe"}]}]})");
  frames(1);
  std::string error;
  // Between frames no hook is running, so clear() is allowed. It still gives the objects their
  // onRemove, and the engine can run a frame on the empty scene.
  ASSERT_TRUE(scene().clear(error)) << error;
  EXPECT_TRUE(scene().objects().empty());
  EXPECT_EQ(journal_.back(), "A.remove");
  EXPECT_TRUE(engine().frame());
}

TEST(Clock, VirtualClockAdvancesExactlyOneFramePerTick) {
  Clock c = Clock::virtualClock(60);
  // The first tick gives time 0, so the 180 ticks after it make 180 / 60 = 3 seconds.
  c.tick();
  EXPECT_EQ(c.now(), 0.0f);
  for (int i = 0; i < 180; ++i) c.tick();
  // Compared exactly on purpose: 1/60 has no exact binary form, so a clock that added it up in
  // floats could drift away from 3.
  EXPECT_EQ(c.now(), 3.0f);
  EXPECT_FLOAT_EQ(c.deltaTime(), 1.0f / 60.0f);
}

TEST(Random, RangeIncludesBothEndsAndStaysInside) {
  struct Case { float min, max; };
  for (Case c : {Case{0.0f, 5.9f}, Case{1.5f, 2.5f}, Case{0.3f, 0.4f}, Case{1.0f, 1.0f}}) {
    // The lowest and the highest 24-bit values must give the two ends exactly, even for ends such
    // as 5.9 or 0.4 that are rounded as floats. The case with equal ends must give that one value
    // for both.
    EXPECT_EQ(Random::fromBits(0, c.min, c.max), c.min);
    EXPECT_EQ(Random::fromBits(0xFFFFFF, c.min, c.max), c.max);
  }
  Random r(42);
  for (int i = 0; i < 100000; ++i) {
    float v = r.range(0.0f, 5.9f);
    // ASSERT stops at the first value out of range instead of reporting up to 100000 failures.
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 5.9f);
  }
  Random a(7), b(7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(1, 2), b.range(1, 2)) << "same seed, same stream";
}

}  // namespace
