// SceneLoader: scene files set public fields and bind handlers by name;
// every kind of problem is reported with file, object path and field.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Inspector.h"
#include "engine/ui/Button.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Text.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {

// A component with one field for each kind of value these scenes set: number, integer, bool,
// string, colour, vector, object, component and material. Beside them stand a private field and a
// handler. The tests write its scene name "Target" with good and bad values and read the members
// back directly.
class Target : public ComponentOf<Target> {
 public:
  static void describe(ClassBuilder<Target>& b) {
    // The chain fixes the order in which the fields are listed, and the first test asserts it: ten
    // fields, "speed" first and "secret" last. Adding or moving a field here means changing those
    // numbers too.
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
  float speed = 0;
  int count = 0;
  bool on = false;
  std::string label;
  Color tint;
  Vec3 offset;
  // The scene gives an object id for both of these references. "other" takes the object itself,
  // while "peer" takes the Target found on that object, so an object without one is an error for
  // "peer".
  GameObject* other = nullptr;
  Target* peer = nullptr;
  const Material* look = nullptr;
  // The default is 5 and not 0, so a load that wrote or zeroed the private field would show up in
  // the check for 5.
  int secret = 5;
  // Left out of describe() on purpose of the count: it is plain test state that Poke raises, and
  // it does not belong to the ten listed fields.
  int pokes = 0;
  void Poke() { ++pokes; }
};

class SceneLoaderTest : public EngineFixture {
 protected:
  // The type has to be declared before a scene that names it is loaded. GoogleTest builds a new
  // fixture for each test, so the declaration is made again each time.
  SceneLoaderTest() : EngineFixture(EngineConfig{}) { declare<Target>("Target"); }
};
using SceneIncludes = SceneLoaderTest;

// Object A refers to "b" before B appears in the file, and B's button refers back to "a". The load
// can succeed only if ids are resolved after the objects and their components exist.
TEST_F(SceneLoaderTest, SetsEveryFieldKindAndBindsHandlers) {
  // An empty error text means the load succeeded. ASSERT is needed because the lines below
  // dereference what find() and getComponent() return, which would be null after a failed load.
  ASSERT_EQ(errorsOf(R"({
    "materials": [{"name": "red", "color": "#ff0000", "shininess": 8}],
    "objects": [
      {"name": "A", "id": "a", "components": [{"type": "Target", "speed": 2.5, "count": -3, "on": true,
        "label": "hi", "tint": [0.1, 0.2, 0.3], "offset": [1, 2, 3], "other": "b", "peer": "b", "look": "red"}]},
      {"name": "B", "id": "b", "components": [{"type": "Target"},
        {"type": "Button", "onClick": {"target": "a", "handler": "Poke"}}]}]})"),
            "");
  Scene& s = scene();
  auto* a = s.find("A")->getComponent<Target>();
  auto* b = s.find("B")->getComponent<Target>();
  EXPECT_EQ(a->speed, 2.5f);
  EXPECT_EQ(a->count, -3);
  EXPECT_TRUE(a->on);
  EXPECT_EQ(a->label, "hi");
  // The scene gives three numbers for the colour, so the fourth, alpha, has to be filled in as 1.
  EXPECT_EQ(a->tint, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
  EXPECT_EQ(a->offset, (Vec3{1, 2, 3}));
  EXPECT_EQ(a->other, s.find("B"));
  EXPECT_EQ(a->peer, b);
  ASSERT_NE(a->look, nullptr);
  // "#ff0000" is read as two hex digits per channel: ff is 255 of 255, giving 1, and 00 gives 0.
  // Alpha is again 1 when it is left out.
  EXPECT_EQ(a->look->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(a->secret, 5);
  // The handler runs inside press(): no frame passes between this call and the check that pokes is
  // 1.
  ASSERT_TRUE(s.find("B")->getComponent<Button>()->press());
  EXPECT_EQ(a->pokes, 1);
  // Declaration order is what the inspector shows.
  const auto& fields = a->classInfo()->fields();
  // The size is asserted first because front() and back() on an empty list are undefined.
  ASSERT_EQ(fields.size(), 10u);
  EXPECT_EQ(fields.front().name, "speed");
  EXPECT_EQ(fields.back().name, "secret");
  EXPECT_FALSE(fields.back().isPublic);
}

// Enum fields: the scene spells a name, the component holds the enum, the
// dump spells the name again.
TEST_F(SceneLoaderTest, ChoiceFieldsTakeTheirNamesOnce) {
  // Ball names no mesh, so it shows the default, while the other objects each spell a value that
  // differs from the component's plain first choice or uses a hyphenated name.
  ASSERT_EQ(errorsOf(R"({"objects": [
    {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "ramp"}]},
    {"name": "Ball", "components": [{"type": "MeshRenderer"}]},
    {"name": "Label", "components": [{"type": "RectTransform", "anchor": "bottom-left"},
                                     {"type": "Text", "align": "right"}]}]})"),
            "");
  Scene& s = scene();
  EXPECT_EQ(s.find("Crate")->getComponent<MeshRenderer>()->mesh, MeshKind::Ramp);
  EXPECT_EQ(s.find("Ball")->getComponent<MeshRenderer>()->mesh, MeshKind::Sphere);
  EXPECT_EQ(s.find("Label")->getComponent<RectTransform>()->anchor, Anchor::BottomLeft);
  EXPECT_EQ(s.find("Label")->getComponent<Text>()->align, TextAlign::Right);

  // The result is indexed by component type and then by field name. Ball's dump has to spell
  // "sphere" even though its scene text did not mention a mesh.
  EXPECT_EQ(app::Inspector::components(*s.find("Crate"))["MeshRenderer"]["mesh"], "ramp");
  EXPECT_EQ(app::Inspector::components(*s.find("Ball"))["MeshRenderer"]["mesh"], "sphere");
  const auto label = app::Inspector::components(*s.find("Label"));
  EXPECT_EQ(label["RectTransform"]["anchor"], "bottom-left");
  EXPECT_EQ(label["Text"]["align"], "right");

  // A value outside the declared names never reaches the enum.
  Text& text = *s.find("Label")->getComponent<Text>();
  // The field is fetched through the class info, so the checks below go through the same typed
  // setter for a component that is already alive.
  const FieldInfo& align = *text.classInfo()->field("align");
  // Text has three alignments, left, center and right, at indexes 0 to 2, so 3 is the first index
  // past the end.
  EXPECT_FALSE(align.set(text, ChoiceValue{3, "?"}));
  // A plain string is refused even when it spells a valid name, because the setter takes a
  // ChoiceValue. Turning a name into a choice has to happen before set() is called.
  EXPECT_FALSE(align.set(text, std::string("left")));
  // The load left the alignment at Right, so reading Left afterwards proves that this call wrote
  // the field and that the two refused calls are not what is being seen.
  EXPECT_TRUE(align.set(text, ChoiceValue{0, "left"}));
  EXPECT_EQ(text.align, TextAlign::Left);
}

TEST_F(SceneLoaderTest, ReportsEachProblemWithFileObjectAndField) {
  // "expected" is a fragment that must occur somewhere in the error text. Some cases leave out the
  // file name or the start of the message, so further text around it does not fail them.
  struct Case {
    const char* json;
    const char* expected;
  };
  // Each scene is wrong in one respect, so the message can be tied to its cause. Paths are built
  // from object names, as in P/Q for a child. Several cases sit just beside a valid value: "Left"
  // differs from "left" by case, "spher" lacks one letter, and the fog [80, 40] has two numbers
  // but ends before it starts. Tiling is tried with zero, a negative part and three parts.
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
       "inline.json: P: MeshRenderer.mesh: unknown value \"spher\" (expected one of sphere, box, plane, cylinder, ramp, cone, "
       "capsule)"},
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
      {R"({"include": ["missing.json"]})", "inline.json: include \"missing.json\": cannot open the file"},
      {R"({"materials": [{"name": "m", "texture": ""}]})", "material m: texture: expected the name of a picture"},
      {R"({"materials": [{"name": "m", "texture": "sand", "tiling": 0}]})", "material m: tiling: expected a size above 0"},
      {R"({"materials": [{"name": "m", "tiling": [1, 2, 3]}]})", "material m: tiling: expected a size above 0"},
      {R"({"materials": [{"name": "m", "tiling": [4, -1]}]})", "material m: tiling: expected a size above 0"},
      {R"({"environment": {"fog": [80, 40]}})", "environment: fog: expected [start, end] view distances"},
      {R"({"environment": {"fog": 40}})", "environment: fog: expected [start, end] view distances"},
      {R"({"environment": {"skyTop": "blue"}})", "environment: skyTop: expected a colour"},
  };
  // EXPECT lets the remaining cases run after a mismatch, and the printed JSON tells which case it
  // was.
  for (const Case& c : cases) {
    std::string errors = errorsOf(c.json);
    EXPECT_NE(errors.find(c.expected), std::string::npos) << c.json << "\n  gave: " << errors;
  }
}

// Each field kind refuses a value of the wrong form with the one line that
// names what it expects.
TEST_F(SceneLoaderTest, EachFieldKindNamesWhatItExpects) {
  // "component" is the JSON of a single component, and "message" is the complete error after the
  // file and object prefix.
  struct Case {
    const char* component;
    const char* message;
  };
  // The integer cases surround the 32-bit range of -2147483648 to 2147483647: 3000000000 is above
  // it and -2147483649 is one below. 18446744073709551615 is 2^64 - 1, which would turn into -1 if
  // it were simply cut down to an int. The colour cases cover too few hex digits, letters that are
  // not hex, and five numbers where four are the limit.
  const Case cases[] = {
      {R"({"type": "Target", "speed": "fast"})", "Target.speed: expected number"},
      {R"({"type": "Target", "count": 3000000000})", "Target.count: expected integer"},
      {R"({"type": "Target", "count": -2147483649})", "Target.count: expected integer"},
      {R"({"type": "Target", "count": 18446744073709551615})", "Target.count: expected integer"},
      {R"({"type": "Target", "on": 1})", "Target.on: expected bool"},
      {R"({"type": "Target", "label": ["hi"]})", "Target.label: expected string"},
      {R"({"type": "Target", "tint": "#ff00"})", "Target.tint: expected colour [r, g, b] or [r, g, b, a]"},
      {R"({"type": "Target", "tint": "#gg0000"})", "Target.tint: expected colour [r, g, b] or [r, g, b, a]"},
      {R"({"type": "Target", "tint": [1, 0, 0, 1, 1]})", "Target.tint: expected colour [r, g, b] or [r, g, b, a]"},
      {R"({"type": "Target", "offset": [1]})", "Target.offset: expected vector [x, y, z]"},
      {R"({"type": "Target", "offset": [1, "2"]})", "Target.offset: expected vector [x, y, z]"},
      {R"({"type": "Target", "other": 3})", "Target.other: expected object id"},
      {R"({"type": "Target", "peer": {}})", "Target.peer: expected object id (with the component)"},
      {R"({"type": "Target", "peer": "ghost"})", "Target.peer: dangling reference: no object has id \"ghost\""},
      {R"({"type": "Target", "look": 3})", "Target.look: expected material name"},
      {R"({"type": "Image", "sprite": 3})", "Image.sprite: expected sprite name"},
      {R"({"type": "Button", "onClick": "Poke"})",
       "Button.onClick: expected handler {\"target\": id, \"handler\": name}"},
      {R"({"type": "Button", "onClick": {"target": "p"}})",
       "Button.onClick: expected handler {\"target\": id, \"handler\": name}"},
      {R"({"type": "Button", "onClick": {"target": "ghost", "handler": "Poke"}})",
       "Button.onClick: dangling reference: no object has id \"ghost\""},
      {R"({"type": "Target", "enabled": 0})", "Target.enabled: expected true or false"},
  };
  // The whole text is compared, so a second problem line would fail the case. The object has the
  // id "p" so that the button case with target "p" has a valid target and lacks just the handler
  // name.
  for (const Case& c : cases)
    EXPECT_EQ(errorsOf(std::string(R"({"objects": [{"name": "P", "id": "p", "components": [)") + c.component + "]}]}"),
              std::string("scenes/inline.json: P: ") + c.message);
  // A null reference is allowed and clears it.
  EXPECT_EQ(errorsOf(R"({"objects": [{"name": "P", "components": [{"type": "Target", "other": null, "peer": null}]}]})"),
            "");
}

// The three problems sit in a component, in the next component of the same object and in the next
// object. Finding them together proves that the loader carries on after an unknown component and
// after a bad field.
TEST_F(SceneLoaderTest, CollectsEveryProblemOfAFile) {
  std::string errors = errorsOf(R"({"objects": [{"name": "P", "components": [{"type": "Nope"}, {"type": "Target", "on": 3}]},
                                               {"name": "Q", "position": [1]}]})");
  EXPECT_NE(errors.find("unknown component"), std::string::npos);
  EXPECT_NE(errors.find("Target.on: expected bool"), std::string::npos);
  EXPECT_NE(errors.find("Q: position"), std::string::npos);
}

TEST_F(SceneIncludes, PartsAreSharedAndOverriddenById) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folders.
  fs::path dir = fs::temp_directory_path() / ("zorvika-includes-" + std::to_string(::getpid()));
  fs::create_directories(dir / "parts");
  // The stream is a temporary that is destroyed at the semicolon, which flushes and closes the
  // file before the loader opens it. The other files of this test are written the same way.
  std::ofstream(dir / "parts" / "hud.json")
      << R"({"objects": [{"name": "Hud", "children": [{"name": "Score", "id": "score", "components": [{"type": "Text", "content": "0"}]}]}]})";
  // The shortest possible cycle is a file that includes itself. The name is looked up beside the
  // including file, in "parts", otherwise the error would be about a file that cannot be opened.
  std::ofstream(dir / "parts" / "loop.json") << R"({"include": ["loop.json"]})";
  // The override is keyed by the id "score" and reaches an object nested under Hud. Its Text entry
  // gives only a font size, so the content from the part has to survive.
  std::ofstream(dir / "map.json")
      << R"({"include": [{"file": "parts/hud.json", "override": {"score": {"position": [5, 6, 7], "components": [{"type": "Text", "fontSize": 40}]}}}],
            "objects": [{"name": "Ground"}]})";
  Scene scene(engine(), 1);
  SceneLoader loader(engine().registry());
  // The loader fills this local scene, not the one the fixture holds, and the error text is
  // printed if it fails.
  ASSERT_TRUE(loader.load(dir / "map.json", scene)) << loader.errorText();
  GameObject* score = scene.find("Score");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->transform().position(), (Vec3{5, 6, 7}));
  // "0" comes from the part and 40 from the override. Together they show that the override is
  // merged into the existing Text and does not replace it.
  EXPECT_EQ(score->getComponent<Text>()->content, "0");
  EXPECT_EQ(score->getComponent<Text>()->fontSize, 40);
  EXPECT_NE(scene.find("Ground"), nullptr);

  // A second scene and loader keep the results of the failing load apart from the good one.
  Scene other(engine(), 2);
  SceneLoader cyclic(engine().registry());
  EXPECT_FALSE(cyclic.load(dir / "parts" / "loop.json", other));
  EXPECT_NE(cyclic.errorText().find("include cycle"), std::string::npos) << cyclic.errorText();
  fs::remove_all(dir);
}

// A part placed several times from one include: each copy's top-level
// object takes the placement, its children follow; a bad placement is named.
TEST_F(SceneIncludes, APartIsPlacedOncePerPlacement) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("zorvika-place-" + std::to_string(::getpid()));
  fs::create_directories(dir / "parts");
  // The crown stands 2 above its tree in local space, which makes the effect of a placement's
  // position and scale on a child easy to work out.
  std::ofstream(dir / "parts" / "tree.json")
      << R"({"objects": [{"name": "Tree", "position": [0, 0, 0], "scale": [1, 1, 1],
             "children": [{"name": "Crown", "position": [0, 2, 0], "components": [{"type": "MeshRenderer", "mesh": "cone"}]}]}]})";
  // The first include places the part from a list, the second from a single object, so both forms
  // are covered. A placement may also rename the top-level object, as with Oak.
  std::ofstream(dir / "map.json") << R"({"include": [
      {"file": "parts/tree.json", "place": [{"position": [4, 0, -3]}, {"name": "Oak", "position": [-6, 1, 2], "scale": [2, 2, 2]}]},
      {"file": "parts/tree.json", "place": {"position": [0, 0, 9], "rotation": [0, 90, 0]}}]})";
  Scene scene(engine(), 1);
  SceneLoader loader(engine().registry());
  ASSERT_TRUE(loader.load(dir / "map.json", scene)) << loader.errorText();
  // Objects without a parent are the placed trees and the rest are crowns. Both lists keep the
  // scene's order, so the same index refers to the same tree in each.
  std::vector<std::pair<std::string, Vec3>> tops, crowns;
  for (const auto& o : scene.objects()) {
    if (!o->transform().parent()) tops.push_back({o->name(), o->transform().position()});
    else crowns.push_back({o->name(), o->transform().position()});
  }
  // The placements come out in the order they were written, first those of the first include. A
  // placement without a name keeps the part's own name, so Tree occurs twice.
  const std::vector<std::pair<std::string, Vec3>> wantTops = {
      {"Tree", {4, 0, -3}}, {"Oak", {-6, 1, 2}}, {"Tree", {0, 0, 9}}};
  EXPECT_EQ(tops, wantTops);
  ASSERT_EQ(crowns.size(), 3u);
  // Oak stands at height 1 and has scale 2, so its crown is at 1 + 2 * 2 = 5. The x and z values
  // are Oak's own, because the crown is offset along y alone.
  EXPECT_EQ(crowns[1].second, (Vec3{-6, 5, 2}));  // scaled with its tree
  // Index 1 is the first tree's child, since a child directly follows its parent in the list. Its
  // mesh shows that components in the part are carried into the copy.
  EXPECT_EQ(scene.objects()[1]->getComponent<MeshRenderer>()->mesh, MeshKind::Cone);

  // The position is valid, so the refusal can come only from "tag", which is not among the keys a
  // placement takes.
  std::ofstream(dir / "bad.json") << R"({"include": [{"file": "parts/tree.json", "place": [{"position": [1, 2, 3], "tag": "x"}]}]})";
  Scene other(engine(), 2);
  SceneLoader bad(engine().registry());
  EXPECT_FALSE(bad.load(dir / "bad.json", other));
  EXPECT_NE(bad.errorText().find("\"place\" must be an object or a list of objects of name, position"), std::string::npos)
      << bad.errorText();
  fs::remove_all(dir);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Reserves the full length once, which matters for the cases that repeat a piece up to 100000
// times. The count must not be negative, because the cast to size_t would make it enormous; zero
// gives an empty string.
std::string repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Builds the inside of a JSON object with n different keys, from x0 to x(n-1), so that each one is
// a problem of its own. For n = 2 it gives "x0": 1, "x1": 1. The first key is written outside the
// loop to keep the commas right, so n has to be at least 1.
std::string unknownFields(int n) {
  std::string out = "\"x0\": 1";
  for (int i = 1; i < n; ++i) out += ", \"x" + std::to_string(i) + "\": 1";
  return out;
}

// A content folder with good parts, hostile parts and a file outside it.
class HostileContent : public EngineFixture {
 protected:
  HostileContent() : EngineFixture(EngineConfig{}) {}
  void SetUp() override {
    // Clears what an earlier process with the same id may have left, because creating a link or
    // FIFO fails when the name already exists.
    fs::remove_all(dir_);
    // This also creates the parents, dir_ and content_, so it has to come before the first write.
    fs::create_directories(content_ / "scenes" / "parts" / "folder");
    write(dir_ / "outside.json", R"({"objects": [{"name": "Secret"}]})");
    write(content_ / "scenes/parts/hud.json", R"({"objects": [{"name": "Score", "id": "score"}]})");
    // A relative link target is resolved from the link's own folder, so this alias stays within
    // the content folder and has to load.
    fs::create_symlink("hud.json", content_ / "scenes/parts/alias.json");
    // The link itself lies inside the content folder and its target outside. Comparing the written
    // path would accept it, so the loader has to look at where the link leads.
    fs::create_symlink(dir_ / "outside.json", content_ / "scenes/parts/out.json");
    // Reading this device has no end, so the loader must refuse it before reading.
    fs::create_symlink("/dev/zero", content_ / "scenes/parts/zero.json");
    // Opening a FIFO for reading normally blocks until there is a writer, and this one has none. A
    // loader that opened it in the plain way would hang the test.
    ASSERT_EQ(::mkfifo((content_ / "scenes/parts/fifo.json").c_str(), 0600), 0);
    // The text is valid JSON followed by blanks, so size is the one reason to refuse it. Two bytes
    // plus the limit of 1048576 give the 1048578 in the expected message.
    write(content_ / "scenes/parts/big.json", std::string("{}").append(SceneFile::kMaxBytes, ' '));
    // Seven files that each include the next ten times: ten million includes.
    for (int i = 0; i < 7; ++i) {
      const std::string next = "\"c" + std::to_string(i + 1) + ".json\"";
      std::string text = "{\"include\": [";
      text += repeat(next + ", ", 9) + next + "]}";
      // The last file is empty, which ends the chain: the text built for it would name c7.json,
      // and that file is not created.
      write(part("c", i), i == 6 ? std::string("{}") : text);
    }
    // Each file has 900002 bytes. Four make 3600008, below the total limit of 4194304, and the
    // fifth brings them to 4500010, so the error has to name w4.json.
    for (int i = 0; i < 5; ++i)  // each under the file limit, too much together
      write(part("w", i), std::string("{}").append(900000, ' '));
  }
  // remove_all deletes the links themselves and does not follow them, so their targets outside the
  // folder are left alone.
  void TearDown() override { fs::remove_all(dir_); }

  fs::path part(std::string stem, int n) const {
    stem += std::to_string(n);
    return content_ / "scenes" / "parts" / (stem + ".json");
  }

  // Binary mode keeps the byte count equal to the length of the text, which the size cases depend
  // on. The temporary stream closes the file before the function returns.
  static void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  // Loads `text` as content/scenes/map.json; the error text, "" on success.
  std::string errorsOfMap(const std::string& text) {
    write(content_ / "scenes/map.json", text);
    // A new scene and loader for each call keep the errors and objects of one case from counting
    // towards the next.
    Scene scene(engine(), 1);
    SceneLoader loader(engine().registry());
    // The content root has to be set before load(), because the checks for includes outside the
    // folder are measured against it.
    loader.setContentRoot(content_);
    return loader.load(content_ / "scenes/map.json", scene) ? "" : loader.errorText();
  }

  // Must stay declared before content_: members are initialised in declaration order, and content_
  // is built from this path.
  const fs::path dir_ = fs::temp_directory_path() / ("zorvika-hostile-" + std::to_string(::getpid()));
  const fs::path content_ = dir_ / "content";
};

}  // namespace

TEST_F(HostileContent, EveryIncludeMustBeARegularFileInsideTheContentFolderAndEveryLimitHolds) {
  const int deep = 100000;  // the old loader overflowed its stack at 10,000 under the sanitizers
  struct Case {
    std::string scene;
    std::string expected;  // "" loads
  };
  // The count cases go one past a limit: 2000 objects plus Last, 250 bodies plus Pile, and 10000
  // components plus one. The include limit can be traced depth first. A c5 costs 11 includes with
  // its ten c6 files, and a c4 costs 111. After c0 to c3 and two c4 files the count is 226, and
  // the third c4 with two c5 files brings it to 249. The next c5 and six c6 files reach 256, so
  // the refused include is a c6 within c5.
  const Case cases[] = {
      {R"({"include": ["parts/alias.json"]})", ""},
      {R"({"include": ["/dev/zero"]})", "map.json: include \"/dev/zero\": it lies outside the content folder"},
      {R"({"include": ["parts/zero.json"]})", "include \"parts/zero.json\": it lies outside the content folder"},
      {R"({"include": ["../../outside.json"]})", "include \"../../outside.json\": it lies outside the content folder"},
      {R"({"include": ["parts/out.json"]})", "include \"parts/out.json\": it lies outside the content folder"},
      {R"({"include": ["/proc/self/environ"]})", "include \"/proc/self/environ\": it lies outside"},
      {R"({"include": ["parts/fifo.json"]})", "include \"parts/fifo.json\": it is a FIFO, not a scene file"},
      {R"({"include": ["parts/folder"]})", "include \"parts/folder\": it is a folder, not a scene file"},
      {R"({"include": ["parts/big.json"]})", "include \"parts/big.json\": it has 1048578 bytes, more than the 1048576"},
      {R"({"include": ["parts/w0.json", "parts/w1.json", "parts/w2.json", "parts/w3.json", "parts/w4.json"]})",
       "include \"parts/w4.json\": the scene's files have more than 4194304 bytes together"},
      {R"({"include": ["parts/c0.json"]})", "c5.json: include \"c6.json\": more than 256 includes in one scene"},
      {R"({"include": [{"file": "parts/hud.json", "override": {"score": )" + repeat(R"({"a": )", deep) + "1" +
           std::string(deep, '}') + "}}]}",
       "map.json: nested deeper than 100 levels at include[0].override.score.a.a.a"},
      {R"({"objects": [)" + repeat(R"({"name": "B", "components": [{"type": "SphereCollider"}]}, )", 2000) +
           R"({"name": "Last"}]})",
       "map.json: Last: more than 2000 objects in one scene"},
      {R"({"objects": [)" + repeat(R"({"name": "B", "components": [{"type": "RigidBody"}]}, )", 250) +
           R"({"name": "Pile", "components": [{"type": "RigidBody"}]}]})",
       "map.json: Pile: more than 250 rigid bodies in one scene"},
      {R"({"objects": [{"name": "Heavy", "components": [)" + repeat(R"({"type": "Text"}, )", 10000) +
           R"({"type": "Text"}]}]})",
       "map.json: Heavy: more than 10000 components in one scene"},
      {R"({"objects": [{"name": "P", "components": [{"type": "Text", )" + unknownFields(1000) + "}]}]}",
       "(more problems; the first 100 are shown)"},
      {"{\"objects\": [{\"name\": \"\\u001b[2J" + std::string(500000, 'n') + "\", \"bad\": 1}]}",
       "map.json: \\x1b[2Jnnn"},
  };
  for (const auto& c : cases) {
    const std::string errors = errorsOfMap(c.scene);
    // The empty string has to be handled apart, because find("") succeeds on any text and would
    // let a failed load pass.
    if (c.expected.empty()) {
      EXPECT_EQ(errors, "") << c.scene;
      continue;
    }
    // Both texts are cut for the failure message, since some of these scenes are hundreds of
    // thousands of characters long.
    EXPECT_NE(errors.find(c.expected), std::string::npos) << c.scene.substr(0, 200) << "\n  gave: " << errors.substr(0, 2000);
    // The limit is 48000 characters. A report that repeated the name of 500000 letters in full,
    // for example, would exceed it.
    EXPECT_LT(errors.size(), 120u * 400u) << c.expected;  // a bounded report, whatever the input
    // The escape character in the object name has to be reported as the visible text \x1b, so the
    // raw byte must not occur.
    EXPECT_EQ(errors.find('\x1b'), std::string::npos);
  }
  // After the refused include the FIFO is still in place, neither replaced nor removed by the
  // loader.
  EXPECT_TRUE(fs::is_fifo(content_ / "scenes/parts/fifo.json"));
}
