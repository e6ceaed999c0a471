// The lists a scene keeps between frames: what a change made in a hook does
// to the next frames' calls and to the widget draw order, and that no list
// keeps an object the scene no longer holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/SceneLists.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

// Points at the log of the case now running, a local of its loop pass. It must be set before a
// frame runs a probe, since note() writes through it without a null check.
std::vector<std::string>* gCalls = nullptr;
std::function<void(GameObject&)> gAct;  // run once, from the first update of the probe labelled "actor"

class ListProbe : public ComponentOf<ListProbe> {
 public:
  // Ties the "label" key of the scene text to the field; the act in onUpdate() depends on that
  // label being "actor".
  static void describe(ClassBuilder<ListProbe>& b) { b.field("label", &ListProbe::label); }
  std::string label;
  void onStart() override { note("start"); }
  void onUpdate() override {
    note("update");
    // The exchange empties gAct before the call, so the actor's next update does not act again.
    // The call comes last because one act removes the very object this probe belongs to. A case
    // with a null act skips it.
    if (label == "actor" && gAct) std::exchange(gAct, nullptr)(gameObject());
  }

 private:
  void note(const char* hook) { gCalls->push_back(label + "." + hook); }
};

// Every entry of every list names an object the scene holds.
template <class Entry>
void expectHeld(const Scene& scene, const SceneLists::List<Entry>& list, const char* name, const char* rule) {
  for (const Entry& e : list.entries) {
    const GameObject* object;
    // Some lists hold plain object pointers, others hold entries with an object member; the branch
    // is picked at compile time.
    if constexpr (std::is_pointer_v<Entry>) object = e;
    else object = e.object;
    bool held = false;
    // Only addresses are compared and the listed object is never dereferenced, so the check works
    // even if that object is already gone.
    for (const auto& o : scene.objects()) held = held || o.get() == object;
    EXPECT_TRUE(held) << rule << ": the " << name << " list keeps an object the scene no longer holds";
  }
}

// Both objects carry a Canvas and a probe, so each shows up in the calls and in the draw order,
// Actor first.
constexpr const char* kActorAndOther = R"({"objects": [
  {"name": "Actor", "components": [{"type": "ListProbe", "label": "actor"}, {"type": "Canvas"},
                                   {"type": "RectTransform", "size": [10, 10]}, {"type": "InputField"}]},
  {"name": "Other", "components": [{"type": "ListProbe", "label": "other"}, {"type": "Canvas"},
                                   {"type": "RectTransform", "size": [10, 10]}]}]})";

class SceneListsTest : public EngineFixture {
 protected:
  SceneListsTest() : EngineFixture(EngineConfig{}) { declare<ListProbe>("ListProbe"); }
};

TEST_F(SceneListsTest, ChangesMadeInHooksReachTheListsAtTheRightFrame) {
  struct Case {
    const char* rule;
    std::function<void(GameObject&)> act;  // from the actor's first update
    const char* next;                      // a scene loaded after the first frame, or null
    std::vector<std::string> second;       // the calls of the frame after the act
    std::vector<std::string> drawn;        // then the widget draw order
  };
  // Expected calls put a new probe's start ahead of the frame's updates. Updates then follow
  // object order: "added" sits on the actor and so runs before "other", while "copy" is a later
  // object and runs after it.
  const Case cases[] = {
      {"a component added to a seen object is called from the next frame",
       [](GameObject& o) {
         auto probe = std::make_unique<ListProbe>();
         probe->label = "added";
         o.addComponent(std::move(probe));
       },
       nullptr, {"added.start", "actor.update", "added.update", "other.update"}, {"Actor", "Other"}},
      {"a copy made in a hook waits one frame",
       [](GameObject& o) {
         GameObject& copy = o.scene().instantiate(o, {}, {});
         copy.setName("Copy");
         // A label of its own keeps the copy's calls apart from the actor's in the log.
         copy.getComponent<ListProbe>()->label = "copy";
       },
       nullptr, {"copy.start", "actor.update", "other.update", "copy.update"}, {"Actor", "Other", "Copy"}},
      {"a removed object leaves every list", [](GameObject& o) { o.scene().remove(o); }, nullptr, {"other.update"},
       {"Other"}},
      {"another scene's lists are rebuilt", nullptr,
       R"({"objects": [{"name": "Fresh", "components": [{"type": "ListProbe", "label": "fresh"}, {"type": "Canvas"}]}]})",
       {"fresh.start", "fresh.update"}, {"Fresh"}},
  };
  for (const Case& c : cases) {
    restart(EngineConfig{});
    std::vector<std::string> calls;
    gCalls = &calls;
    gAct = c.act;
    load(kActorAndOther);
    frames(1);
    // The act has already run inside actor.update here, yet the calls match an unchanged scene:
    // nothing added is called, and "other" still gets its update after the actor removed itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"actor.start", "other.start", "actor.update", "other.update"}))
        << c.rule << ": the changed lists reached the frame of the change";
    if (c.next) load(c.next);
    // Cleared after the optional load, so the log compared below holds the second frame alone.
    calls.clear();
    frames(1);
    EXPECT_EQ(calls, c.second) << c.rule;
    std::vector<GameObject*> order;
    UiSystem::drawOrder(scene(), order);
    std::vector<std::string> drawn;
    for (const GameObject* o : order) drawn.push_back(o->name());
    EXPECT_EQ(drawn, c.drawn) << c.rule;
    SceneLists& lists = scene().lists();
    expectHeld(scene(), lists.updaters, "per-frame hook", c.rule);
    expectHeld(scene(), lists.steppers, "per-step hook", c.rule);
    expectHeld(scene(), lists.unstarted, "start", c.rule);
    expectHeld(scene(), lists.widgets, "widget", c.rule);
    expectHeld(scene(), lists.canvases, "canvas", c.rule);
    // The log dies with this loop pass, so the pointer must not outlive it.
    gCalls = nullptr;
  }
}

// The layer list against a walk over every object, after each kind of change:
// each step fails if the list misses that change.
TEST_F(SceneListsTest, TheLayerListFollowsLayersCopiesAndRemovals) {
  load(R"({"objects": [{"name": "A", "layer": 3}, {"name": "B"}, {"name": "C", "layer": 3}, {"name": "D"}]})");
  constexpr int kLayer = 3;
  // The reference answer: it reads each object's layer afresh, in the scene's own order, so
  // listed() must match in order as well as in content.
  auto walked = [this] {
    std::vector<std::string> names;
    for (const auto& o : scene().objects())
      if (o->layer() == kLayer) names.push_back(o->name());
    return names;
  };
  auto listed = [this] {
    std::vector<std::string> names;
    for (const GameObject* o : scene().onLayer(kLayer)) names.push_back(o->name());
    return names;
  };
  // The steps share one scene and build on each other, so their order matters. Layer 3 starts as
  // A, C, becomes A, B, C when B joins, then B, C when A leaves. "The copy leaves again" takes the
  // last object as the copy made one step earlier.
  const std::vector<std::pair<const char*, std::function<void(Scene&)>>> steps{
      {"taken first", [](Scene&) {}},
      {"a seen object joins, in creation order", [](Scene& s) { s.find("B")->setLayer(kLayer); }},
      {"a seen object leaves", [](Scene& s) { s.find("A")->setLayer(0); }},
      {"a copy is added", [](Scene& s) { s.instantiate(*s.find("C"), {}, {}).setName("C2"); }},
      {"a copy made and moved at once", [](Scene& s) { s.instantiate(*s.find("D"), {}, {}).setLayer(kLayer); }},
      {"the copy leaves again", [](Scene& s) { s.objects().back()->setLayer(1); }},
      {"another layer asked for meanwhile",
       [](Scene& s) {
         // The result is dropped; the call only puts a request for another layer between the last
         // look at layer 3 and D's move onto it.
         s.onLayer(1);
         s.find("D")->setLayer(kLayer);
       }},
      {"removed objects", [](Scene& s) { s.remove(*s.find("B")), s.remove(*s.find("C2")); }},
  };
  for (const auto& [what, act] : steps) {
    act(scene());
    // A frame passes between the change and the comparison, so both sides are read outside any
    // hook, after the scene has taken the change in.
    frames(1);
    EXPECT_EQ(listed(), walked()) << what;
  }
}

}  // namespace
