// SceneLoader: scene files set public fields and bind handlers by name;
// every kind of problem is reported with file, object path and field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Inspector.h"
#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/store/PrefStore.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Feeds scene text and files to the loader and checks the objects that result or the errors it
// reports. Target is the probe: it has a field of each kind the tests set, a private one and a
// handler, all made known under the names that the JSON uses. The fixture registers it once, and
// each test then loads its scenes into the fixture's engine. The include test works on real files
// with an engine of its own, because includes are found through paths.
class Target : public ComponentOf<Target> {
 public:
  // The strings are the names scene files must use, whatever the members are called. The order
  // counts as well: a test expects ten fields with `speed` first and `secret` last, so a new field
  // changes that test.
  static void describe(ClassBuilder<Target>& b) {
    b.field("speed", &Target::speed)
        .field("count", &Target::count)
        .field("on", &Target::on)
        .field("label", &Target::label)
        .field("tint", &Target::tint)
        .field("offset", &Target::offset)
        .field("other", &Target::other)
        .field("peer", &Target::peer)
        .field("look", &Target::look)
        .field("secret", &Target::secret, Access::Private)
        .handler("Poke", &Target::Poke);
  }
  // The defaults differ from the values the tests load, so a field the loader skipped shows up.
  float speed = 0;
  int count = 0;
  bool on = false;
  std::string label;
  Color tint;
  Vec3 offset;
  GameObject* other = nullptr;
  Target* peer = nullptr;
  const Material* look = nullptr;
  // Not zero, so that an untouched value can be told from a cleared one.
  int secret = 5;
  int pokes = 0;
  void Poke() { ++pokes; }
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() : engine_(EngineConfig{}, PrefStore::inMemory()) {
    // Has to come before any load, or "Target" would be reported as an unknown component.
    engine_.registry().declare<Target>("Target");
  }
  // Loads and returns the error text ("" when the load succeeded).
  std::string errorsOf(const std::string& json) {
    std::string error;
    return engine_.loadSceneText(json, error) ? "" : error;
  }
  Engine engine_;
};

TEST_F(SceneLoaderTest, SetsEveryFieldKindAndBindsHandlers) {
  // A refers to "b" before B appears in the text, so ids can only be resolved once the objects
  // exist. The same id fills `other` with the object and `peer` with the Target on it.
  ASSERT_EQ(errorsOf(R"({
    "materials": [{"name": "red", "color": "#ff0000", "shininess": 8}],
    "objects": [
      {"name": "A", "id": "a", "components": [{"type": "Target", "speed": 2.5, "count": -3, "on": true,
        "label": "hi", "tint": [0.1, 0.2, 0.3], "offset": [1, 2, 3], "other": "b", "peer": "b", "look": "red"}]},
      {"name": "B", "id": "b", "components": [{"type": "Target"},
        {"type": "Button", "onClick": {"target": "a", "handler": "Poke"}}]}]})"),
            "");
  Scene& s = engine_.scene();
  auto* a = s.find("A")->getComponent<Target>();
  auto* b = s.find("B")->getComponent<Target>();
  EXPECT_EQ(a->speed, 2.5f);
  EXPECT_EQ(a->count, -3);
  EXPECT_TRUE(a->on);
  EXPECT_EQ(a->label, "hi");
  // Three numbers are enough for a color; alpha then becomes 1.
  EXPECT_EQ(a->tint, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
  EXPECT_EQ(a->offset, (Vec3{1, 2, 3}));
  EXPECT_EQ(a->other, s.find("B"));
  EXPECT_EQ(a->peer, b);
  ASSERT_NE(a->look, nullptr);
  EXPECT_EQ(a->look->color, (Color{1, 0, 0, 1}));
  // The scene does not mention it, so the default stays.
  EXPECT_EQ(a->secret, 5);
  // The button sits on B but its target is A, so the count has to rise on A.
  ASSERT_TRUE(s.find("B")->getComponent<Button>()->press());
  EXPECT_EQ(a->pokes, 1);
  // Declaration order is what the inspector shows.
  const auto& fields = a->classInfo()->fields();
  // The handler is not counted among the fields.
  ASSERT_EQ(fields.size(), 10u);
  EXPECT_EQ(fields.front().name, "speed");
  EXPECT_EQ(fields.back().name, "secret");
  EXPECT_FALSE(fields.back().isPublic);
}

// Enum fields: the scene spells a name, the component holds the enum, the
// dump spells the name again.
TEST_F(SceneLoaderTest, ChoiceFieldsTakeTheirNamesOnce) {
  // Ball leaves out its mesh on purpose: the default, a sphere, must be dumped by name just like a
  // value that was set.
  ASSERT_EQ(errorsOf(R"({"objects": [
    {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "ramp"}]},
    {"name": "Ball", "components": [{"type": "MeshRenderer"}]},
    {"name": "Label", "components": [{"type": "RectTransform", "anchor": "bottom-left"},
                                     {"type": "Text", "align": "right"}]}]})"),
            "");
  Scene& s = engine_.scene();
  EXPECT_EQ(s.find("Crate")->getComponent<MeshRenderer>()->mesh, MeshKind::Ramp);
  EXPECT_EQ(s.find("Ball")->getComponent<MeshRenderer>()->mesh, MeshKind::Sphere);
  EXPECT_EQ(s.find("Label")->getComponent<RectTransform>()->anchor, Anchor::BottomLeft);
  EXPECT_EQ(s.find("Label")->getComponent<Text>()->align, TextAlign::Right);

  // The way back: the enum read above is spelled as in the scene text, so a dumped value can be
  // written into a scene again.
  EXPECT_EQ(app::Inspector::components(*s.find("Crate"))["MeshRenderer"]["mesh"], "ramp");
  EXPECT_EQ(app::Inspector::components(*s.find("Ball"))["MeshRenderer"]["mesh"], "sphere");
  const auto label = app::Inspector::components(*s.find("Label"));
  EXPECT_EQ(label["RectTransform"]["anchor"], "bottom-left");
  EXPECT_EQ(label["Text"]["align"], "right");

  // A value outside the declared names never reaches the enum.
  Text& text = *s.find("Label")->getComponent<Text>();
  const FieldInfo& align = *text.classInfo()->field("align");
  // The names left, center and right have the numbers 0 to 2, so 3 is the first one outside.
  EXPECT_FALSE(align.set(text, ChoiceValue{3, "?"}));
  // Even a valid name is refused as a plain string; the field takes only a ChoiceValue, which
  // carries number and name.
  EXPECT_FALSE(align.set(text, std::string("left")));
  EXPECT_TRUE(align.set(text, ChoiceValue{0, "left"}));
  // It was Right after the load, so Left shows that the accepted value was stored.
  EXPECT_EQ(text.align, TextAlign::Left);
}

TEST_F(SceneLoaderTest, ReportsEachProblemWithFileObjectAndField) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Each entry holds one mistake and a part of the message it must give. Text loaded without a
  // file is reported as inline.json, and nested objects as a path such as P/Q. Values are not bent
  // to fit: 1.5 is not rounded to an integer, and "Left" does not match "left". A new entry should
  // name the object and field, since those are what lead an author to the mistake.
  const Case cases[] = {
      {R"({"objects": [{"name": "P", "children": [{"name": "Q", "components": [{"type": "Nope"}]}]}]})",
       "inline.json: P/Q: unknown component \"Nope\""},
      {R"({"objects": [{"name": "P", "components": [{"type": "Target", "sped": 1}]}]})",
       "inline.json: P: Target.sped: unknown field of Target"},
      {R"({"objects": [{"name": "P", "components": [{"type": "Target", "count": 1.5}]}]})",
       "inline.json: P: Target.count: expected integer"},
      {R"({"objects": [{"name": "P", "components": [{"type": "Target", "other": "ghost"}]}]})",
       "P: Target.other: dangling reference: no object has id \"ghost\""},
      {R"({"objects": [{"name": "P", "id": "x"}, {"name": "R", "id": "x"}]})", "inline.json: R: duplicate id \"x\""},
      {R"({"objects": [{"name": "P", "components": [{"type": "Target", "secret": 1}]}]})",
       "P: Target.secret: is private and cannot be set from a scene file"},
      {R"({"objects": [{"name": "P", "id": "p", "components": [{"type": "Target", "peer": "p2"}]}, {"name": "Q", "id": "p2"}]})",
       "P: Target.peer: object \"p2\" does not carry the referenced component"},
      {R"({"objects": [{"name": "P", "components": [{"type": "Target", "look": "gold"}]}]})",
       "P: Target.look: no material named \"gold\""},
      {R"({"objects": [{"name": "P", "id": "p", "components": [{"type": "Button", "onClick": {"target": "p", "handler": "Nope"}}]}]})",
       "has no component with handler \"Nope\""},
      {R"({"objects": [{"name": "P", "components": [{"type": "MeshRenderer", "mesh": "spher"}]}]})",
       "inline.json: P: MeshRenderer.mesh: unknown value \"spher\" (expected one of sphere, box, plane, cylinder, ramp)"},
      {R"({"objects": [{"name": "P", "children": [{"name": "Q", "components": [{"type": "RectTransform", "anchor": 2}]}]}]})",
       "inline.json: P/Q: RectTransform.anchor: expected one of none, center, left, right, top, bottom, top-left, "
       "top-right, bottom-left, bottom-right"},
      {R"({"objects": [{"name": "P", "components": [{"type": "Text", "align": "Left"}]}]})",
       "P: Text.align: unknown value \"Left\" (expected one of left, center, right)"},
      {R"({"objects": [{"name": "P", "layer": 40}]})", "P: layer: expected an integer from 0 to 31"},
      {R"({"objects": [{"nam": "P"}]})", "an object needs a \"name\" string"},
      {R"({"objects": [{"name": "P"}], "extra": 1})", "unknown key \"extra\""},
      {R"({"objects": [)", "not valid JSON"},
      {R"([1, 2])", "expected a JSON object at the top"},
      {R"({"include": ["missing.json"]})", "missing.json: cannot open the file"},
  };
  for (const Case& c : cases) {
    std::string errors = errorsOf(c.json);
    // Searches for a part of the text, so an expectation may leave out the file name or whatever
    // follows.
    EXPECT_NE(errors.find(c.expected), std::string::npos) << c.json << "\n  gave: " << errors;
  }
}

TEST_F(SceneLoaderTest, CollectsEveryProblemOfAFile) {
  // Three mistakes in two objects: an unknown type, a number where a bool belongs and a position
  // with one number instead of three. The first must not keep the loader from reaching the others.
  std::string errors = errorsOf(R"({"objects": [{"name": "P", "components": [{"type": "Nope"}, {"type": "Target", "on": 3}]},
                                               {"name": "Q", "position": [1]}]})");
  EXPECT_NE(errors.find("unknown component"), std::string::npos);
  EXPECT_NE(errors.find("Target.on: expected bool"), std::string::npos);
  EXPECT_NE(errors.find("Q: position"), std::string::npos);
}

TEST(SceneIncludes, PartsAreSharedAndOverriddenById) {
  namespace fs = std::filesystem;
  // The process id gives each run a folder of its own.
  fs::path dir = fs::temp_directory_path() / ("zorvika-includes-" + std::to_string(::getpid()));
  // Creates the folder and its `parts` subfolder in one call; the streams below do not create
  // folders.
  fs::create_directories(dir / "parts");
  std::ofstream(dir / "parts" / "hud.json")
      << R"({"objects": [{"name": "Hud", "children": [{"name": "Score", "id": "score", "components": [{"type": "Text", "content": "0"}]}]}]})";
  // Includes itself. The name is looked up beside the including file, so it means parts/loop.json.
  std::ofstream(dir / "parts" / "loop.json") << R"({"include": ["loop.json"]})";
  // The override finds the shared object by its id, "score", not by its name. It gives a position
  // and a font size but no content.
  std::ofstream(dir / "map.json")
      << R"({"include": [{"file": "parts/hud.json", "override": {"score": {"position": [5, 6, 7], "components": [{"type": "Text", "fontSize": 40}]}}}],
            "objects": [{"name": "Ground"}]})";
  Engine e(EngineConfig{}, PrefStore::inMemory());
  Scene scene(e, 1);
  SceneLoader loader(e.registry());
  ASSERT_TRUE(loader.load(dir / "map.json", scene)) << loader.errorText();
  GameObject* score = scene.find("Score");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->transform().position(), (Vec3{5, 6, 7}));
  // The content still comes from hud.json: an override merges into the component of the same type
  // instead of replacing it.
  EXPECT_EQ(score->getComponent<Text>()->content, "0");
  EXPECT_EQ(score->getComponent<Text>()->fontSize, 40);
  // The map's own objects are loaded next to the included ones.
  EXPECT_NE(scene.find("Ground"), nullptr);

  Scene other(e, 2);
  SceneLoader cyclic(e.registry());
  // A file that includes itself must end in an error rather than in endless loading.
  EXPECT_FALSE(cyclic.load(dir / "parts" / "loop.json", other));
  EXPECT_NE(cyclic.errorText().find("include cycle"), std::string::npos) << cyclic.errorText();
  fs::remove_all(dir);
}

}  // namespace
