// Headless runs end to end: a tiny scene with a probe component, driven by
// scripts through App, and the real binary for exit codes and kill.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/AppRun.h"
#include "app/App.h"
#include "app/GameModule.h"
#include "app/Version.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/core/Registry.h"
#include "engine/physics/RigidBody.h"
#include "game/GameClasses.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using apprun::RunResult;
using apprun::TempDir;
using apprun::parseLines;
using apprun::readFile;
using apprun::writeFile;

namespace {

// Records what the frame sees in the store, so a run's prefs event tells the story.
class CounterProbe : public engine::ComponentOf<CounterProbe> {
 public:
  // Field order here is the order a dump prints them in, which the dump test compares as text:
  // zeta comes first and alpha last, so a sorted listing would fail. OnPlay is the name that the
  // scene's onClick and relay entries and the script's press command refer to.
  static void describe(engine::ClassBuilder<CounterProbe>& b) {
    b.field("zeta", &CounterProbe::zeta)
        .field("secret", &CounterProbe::secret, engine::Access::Private)
        .field("target", &CounterProbe::target)
        .field("spare", &CounterProbe::spare)
        .field("body", &CounterProbe::body)
        .field("paint", &CounterProbe::paint)
        .field("tint", &CounterProbe::tint)
        .field("offset", &CounterProbe::offset)
        .field("label", &CounterProbe::label)
        .field("relay", &CounterProbe::relay)
        .field("alpha", &CounterProbe::alpha)
        .handler("OnPlay", &CounterProbe::onPlay);
  }

  // The scene leaves zeta, secret, spare and alpha out, so the dump must show these defaults: 7,
  // 0.25, null and true. Changing one means changing the expected text of the dump test.
  int zeta = 7;
  float secret = 0.25f;
  engine::GameObject* target = nullptr;
  engine::GameObject* spare = nullptr;
  engine::RigidBody* body = nullptr;
  const engine::Material* paint = nullptr;
  engine::Color tint;
  engine::Vec3 offset;
  std::string label;
  engine::HandlerRef relay;
  bool alpha = true;

  void onStart() override {
    engine().store().setInt("probe.started", 1);
    engine().log().write("probe started");
  }
  // Turns each frame's input into stored counters. A key is written only when its event happens,
  // so a test can take a missing key as proof that it did not.
  void onUpdate() override {
    const engine::Input& in = engine().input();
    if (in.touchCount() > 0) {
      // Tested before the counter below goes up, so the time is that of the first touched frame
      // alone; later frames of a hold find touches_ above zero.
      if (touches_ == 0) put("probe.firstTouchMs", nowMs());
      put("probe.touchFrames", ++touches_);
      put("probe.touchX", static_cast<int>(std::lround(in.pointerPosition().x)));
      put("probe.touchY", static_cast<int>(std::lround(in.pointerPosition().y)));
    }
    // The release is seen on a frame of its own, after the last touched one: a tap at 0.5 s counts
    // one touch frame at 500 ms and its release at 517 ms, so this check stands outside the
    // touchCount() block.
    if (in.touchReleased()) {
      put("probe.releases", ++releases_);
      put("probe.releaseMs", nowMs());
    }
    if (in.keyDown(engine::Key::Escape)) put("probe.escapes", ++escapes_);
  }
  void onPlay() { put("probe.plays", ++plays_); }

 private:
  void put(const char* key, int value) { engine().store().setInt(key, value); }
  // Rounded to whole milliseconds so that expected values can be exact integers: frame 31 at 60
  // frames a second is at 516.67 ms and is stored as 517, where a plain cast would give 516.
  int nowMs() const { return static_cast<int>(std::lround(engine().clock().nowPrecise() * 1000.0)); }
  int touches_ = 0, releases_ = 0, escapes_ = 0, plays_ = 0;
};

// The game of these runs: the game's classes and the probe, no built-in player.
class ProbeGame : public app::GameModule {
 public:
  // The scene names CounterProbe as a component type, and an undeclared type stops the run, as the
  // "Nope" row of FailuresBeforeTheFirstFrame shows. A test that brings its own game therefore
  // derives from this class.
  void registerClasses(engine::Registry& r) override {
    game::registerClasses(r);
    r.declare<CounterProbe>("CounterProbe");
  }
};

// Cam has the greater depth and looks from z = 10 towards the origin, where Crate stands; Marker
// lies further along the same line and Behind, at z = 20, is at its back. SideCam stands 5 to the
// side, so aiming through it would miss the screen centre. Probe sits under Rig to give it a world
// position unlike its local one. LockedButton shares PlayButton's handler, so a search by handler
// has a wrong button to avoid.
constexpr const char* kScene = R"({
  "materials": [{"name": "Red", "color": [1, 0, 0]}],
  "objects": [
    {"name": "SideCam", "position": [5, 0, 10], "components": [{"type": "Camera", "depth": 0}]},
    {"name": "Cam", "position": [0, 0, 10], "components": [{"type": "Camera", "depth": 1}]},
    {"name": "Rig", "position": [10, 0, 0], "children": [
      {"name": "Probe", "id": "probe", "tag": "Player", "layer": 3, "position": [1, 2, 3], "components": [
        {"type": "CounterProbe", "target": "ball", "body": "ball", "paint": "Red", "tint": [0, 0.5, 1],
         "offset": [1, 2, 3], "label": "probe", "relay": {"target": "probe", "handler": "OnPlay"}}]}]},
    {"name": "Ball", "id": "ball", "components": [{"type": "SphereCollider"}, {"type": "RigidBody"}]},
    {"name": "Crate"},
    {"name": "Marker", "tag": "Goal", "position": [0, 0, -5]},
    {"name": "Behind", "position": [0, 0, 20]},
    {"name": "Hidden", "active": false},
    {"name": "PlayButton", "components": [
      {"type": "Image", "color": [1, 0, 0]}, {"type": "Text", "content": "Play", "fontSize": 30, "enabled": false},
      {"type": "Button", "onClick": {"target": "probe", "handler": "OnPlay"}}]},
    {"name": "LockedButton", "components": [
      {"type": "Button", "interactable": false, "onClick": {"target": "probe", "handler": "OnPlay"}}]},
    {"name": "NameField", "components": [{"type": "InputField"}]},
    {"name": "Gauge", "components": [{"type": "Slider", "value": 0.75}]}
  ]
})";

// Fixture for in-process runs: SetUp writes a one-scene content folder into a temporary directory,
// run() plays it through App with arguments and a script, and store() then gives the preference
// file that run was offered.
class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override { writeContent(R"({"scenes": ["main.json"]})", kScene); }

  void writeContent(const std::string& index, const std::string& scene) {
    writeFile(dir_ / "content/scenes/index.json", index);
    writeFile(dir_ / "content/scenes/main.json", scene);
  }

  // Runs in-process with the probe registered; the script comes on stdin.
  RunResult run(std::vector<std::string> extra, const std::string& script = "", app::AppExtensions ext = {},
          bool headless = true) {
    // The default game lives on this stack frame, which is long enough because the run ends before
    // run() returns. ext is a copy, so filling in its pointer does not reach the caller, and a
    // game supplied by the test is kept.
    ProbeGame probeGame;
    if (!ext.game) ext.game = &probeGame;
    // A fresh store each run, so rows of a table never see each other's writes.
    store_ = dir_ / ("prefs-" + std::to_string(++runs_) + ".db");
    // The caller's arguments are added last, after these defaults.
    // HostilePathsAreRefusedBeforeAnythingIsTouched leans on this: it passes a second --store and
    // expects the message to name that one.
    std::vector<std::string> args = {"zorvika", "--content", (dir_ / "content").string(), "--store", store_.string()};
    if (headless) args.push_back("--headless");
    if (!script.empty()) args.insert(args.end(), {"--script", "-"});
    args.insert(args.end(), extra.begin(), extra.end());
    return apprun::runApp(args, script, ext);
  }

  const fs::path& store() const { return store_; }

  TempDir dir_;
  fs::path store_;
  int runs_ = 0;
};

}  // namespace

TEST_F(HeadlessRun, SetsReachTheStoreBeforeTheFirstSceneAndPrefsCloseTheRun) {
  RunResult r = run({"--set", "coins=5", "--set-string", "name=Ada", "--until", "0.1"});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_GE(r.events.size(), 3u);
  // Compared as text, so the order of the keys and the kind of the value count too: --set stores 5
  // as a number and --set-string stores Ada as a string. Both lines stand before the scene event,
  // so onStart already finds them in the store.
  EXPECT_EQ(r.events[0].dump(), R"({"t":0.0,"event":"store","key":"coins","value":5})");
  EXPECT_EQ(r.events[1].dump(), R"({"t":0.0,"event":"store","key":"name","value":"Ada"})");
  EXPECT_EQ(r.events[2].dump(), R"({"t":0.0,"event":"scene","index":0})");
  ASSERT_EQ(r.named("log").size(), 1u);
  EXPECT_EQ(r.named("log")[0]["line"], "probe started");
  EXPECT_EQ(r.events.back()["event"], "prefs");
  EXPECT_DOUBLE_EQ(r.events.back()["t"].get<double>(), 0.1);
  EXPECT_EQ(r.prefs().dump(), R"({"coins":5,"name":"Ada","probe.started":1})");
}

TEST_F(HeadlessRun, CommandRunsOnTheFirstFrameAtOrAfterItsTime) {
  struct Case {
    const char* fps;
    const char* at;
    double frameTime;
  };
  // The frame is the first whose time is not before the command's. At 30 fps, frame 15 is at 0.5,
  // too early for 0.51, so frame 16 at 0.5333 runs it; at 10 fps, 0.25 falls between frames 2 and
  // 3 and waits for 0.3. A command due exactly on a frame, such as 0.5 at 60 fps, runs on that
  // frame and not on the next.
  const Case cases[] = {{"60", "0", 0.0}, {"60", "0.5", 0.5}, {"30", "0.51", 16.0 / 30}, {"10", "0.25", 0.3}};
  for (const auto& c : cases) {
    RunResult r = run({"--fps", c.fps, "--until", "1"}, std::string("@") + c.at + " dump\n");
    auto dumps = r.named("dump");
    ASSERT_EQ(dumps.size(), 1u) << c.at;
    EXPECT_NEAR(dumps[0]["t"].get<double>(), c.frameTime, 1e-9) << c.fps << " fps, @" << c.at;
  }
}

TEST_F(HeadlessRun, TapIsOneFrameAndHoldLastsItsSeconds) {
  struct Case {
    const char* script;
    const char* seen;
  };
  // At 60 frames a second a tap covers one frame, at 500 ms, and is released on the next, at 517.
  // A hold of 0.5 s covers 30 frames, from 500 ms to 983, with its release on frame 60 at 1000.
  // The keys come out sorted, not in order of writing: probe.started is written first, yet stands
  // after probe.releases.
  const Case cases[] = {
      {"@0.5 tap 10 20\n",
       R"({"probe.firstTouchMs":500,"probe.releaseMs":517,"probe.releases":1,"probe.started":1,)"
       R"("probe.touchFrames":1,"probe.touchX":10,"probe.touchY":20})"},
      {"@0.5 hold 30 40 0.5\n",
       R"({"probe.firstTouchMs":500,"probe.releaseMs":1000,"probe.releases":1,"probe.started":1,)"
       R"("probe.touchFrames":30,"probe.touchX":30,"probe.touchY":40})"},
  };
  for (const auto& c : cases) {
    RunResult r = run({"--until", "2"}, c.script);
    EXPECT_EQ(r.prefs().dump(), c.seen) << c.script;
  }
}

TEST_F(HeadlessRun, TapObjectAimsThroughTheFrontCamera) {
  struct Case {
    const char* target;
    const char* warning;  // empty: a tap at the screen centre
  };
  // Crate is found by its name and Goal by the tag of Marker. Both lie straight ahead of Cam, so
  // both must give the centre of an 800 by 480 screen, 400 and 240.
  const Case cases[] = {
      {"Crate", ""},
      {"Goal", ""},  // Marker's tag
      {"Nobody", "no object named or tagged 'Nobody'"},
      {"Behind", "'Behind' is behind the camera"},
  };
  for (const auto& c : cases) {
    RunResult r = run({"--screen", "800x480", "--until", "0.5"}, std::string("@0.1 tap-object ") + c.target + "\n");
    Json seen = r.prefs();
    if (*c.warning) {
      ASSERT_EQ(r.named("warning").size(), 1u) << c.target;
      // The warning carries the script's line number and the time of its frame, and no touch may
      // follow, so a bad target does not fall back to some default point.
      EXPECT_EQ(r.named("warning")[0].dump(),
                Json({{"t", 0.1}, {"event", "warning"}, {"line", 1}, {"message", c.warning}}).dump());
      EXPECT_FALSE(seen.contains("probe.touchFrames"));
    } else {
      EXPECT_TRUE(r.named("warning").empty()) << c.target;
      EXPECT_EQ(seen["probe.touchX"], 400) << c.target;
      EXPECT_EQ(seen["probe.touchY"], 240) << c.target;
      EXPECT_EQ(seen["probe.touchFrames"], 1);
    }
  }
}

TEST_F(HeadlessRun, ButtonsKeysAndFieldsActOnTheScene) {
  // click finds a button by its object's name and press finds one by the handler it is bound to;
  // both end in CounterProbe::onPlay, which is why the count is 2. type takes the rest of its
  // line, space included, as the text.
  RunResult r = run({"--until", "0.5"},
              "@0.1 click PlayButton\n"
              "@0.2 press OnPlay\n"
              "@0.3 type NameField Ada Lovelace\n"
              "@0.3 key escape\n"
              "@0.4 dump\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.named("warning").empty());
  EXPECT_EQ(r.prefs()["probe.plays"], 2);
  EXPECT_EQ(r.prefs()["probe.escapes"], 1);
  // Counts the matches, since a dump without NameField would otherwise pass the loop with nothing
  // checked.
  int fields = 0;
  const auto dumps = r.named("dump");
  ASSERT_EQ(dumps.size(), 1u);
  for (const auto& o : dumps[0]["objects"]) {
    if (o["name"] != "NameField") continue;
    EXPECT_EQ(o["widgets"]["input"]["text"], "Ada Lovelace");
    ++fields;
  }
  EXPECT_EQ(fields, 1);
}

TEST_F(HeadlessRun, CommandsThatFindNothingWarnWithTheirLine) {
  RunResult r = run({"--until", "0.5"},
              "@0.1 click Nobody\n"
              "@0.1 click Probe\n"
              "@0.1 click LockedButton\n"
              "# the locked button is skipped, not chosen\n"
              "@0.1 press OnNothing\n"
              "@0.1 type Nobody hi\n"
              "@0.1 type Probe hi\n"
              "@0.1 autoplay on\n"
              "@0.2 screenshot shot.png\n");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> seen;
  for (const auto& w : r.named("warning"))
    seen.push_back(std::to_string(w["line"].get<int>()) + " " + w["message"].get<std::string>());
  const std::vector<std::string> expected = {
      "1 no object named 'Nobody'",
      "2 object 'Probe' has no button",
      "3 button 'LockedButton' cannot be pressed now",
      "5 no pressable button is bound to handler 'OnNothing'",
      "6 no object named 'Nobody'",
      "7 object 'Probe' has no input field",
      "8 the game in this build has no autoplay on",
      "9 screenshot is not available in this build",
  };
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(r.prefs().contains("probe.plays"));
}

TEST_F(HeadlessRun, AutoplayCallsTheInstalledHook) {
  // Deriving from ProbeGame keeps CounterProbe registered, which the scene needs. Returning true
  // says that the mode was taken, so no warning follows; the mode is stored as a string because a
  // string_view does not own its text.
  struct AutoplayGame : ProbeGame {
    bool autoplay(engine::Engine&, std::string_view mode) override {
      calls.emplace_back(mode);
      return true;
    }
    std::vector<std::string> calls;
  } game;
  app::AppExtensions ext;
  ext.game = &game;
  RunResult r = run({"--until", "0.5"}, "@0.1 autoplay on\n@0.2 autoplay off\n", ext);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"on", "off"}));
  EXPECT_TRUE(r.named("warning").empty());
}

TEST_F(HeadlessRun, DumpShowsObjectsWidgetsAndEveryDeclaredField) {
  RunResult r = run({"--screen", "800x480", "--until", "0.2"}, "@0.1 dump\n");
  auto dumps = r.named("dump");
  ASSERT_EQ(dumps.size(), 1u) << r.err;
  const Json& d = dumps[0];
  EXPECT_EQ(d["scene"], 0);
  EXPECT_EQ(d["screen"].dump(), R"({"width":800,"height":480})");
  // byName is for lookup and names for order: objects come as the scene file lists them, a parent
  // before its children, the inactive Hidden included. Comparing names also catches a missing
  // object, for which byName[] would quietly make an empty entry.
  std::map<std::string, Json> byName;
  std::vector<std::string> names;
  for (const auto& o : d["objects"]) {
    names.push_back(o["name"]);
    byName[o["name"]] = o;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"SideCam", "Cam", "Rig", "Probe", "Ball", "Crate", "Marker", "Behind",
                                             "Hidden", "PlayButton", "LockedButton", "NameField", "Gauge"}));

  const Json& probe = byName["Probe"];
  EXPECT_EQ(probe["tag"], "Player");
  EXPECT_EQ(probe["layer"], 3);
  EXPECT_EQ(probe["active"], true);
  EXPECT_EQ(probe["pos"].dump(), "[11.0,2.0,3.0]");  // world, through the parent
  // References are written as object names, not as ids: the scene's "ball" appears as "Ball" and
  // an unset one as null. tint was given three numbers and gains an alpha of 1.0, and relay shows
  // its object and handler.
  EXPECT_EQ(probe["components"]["CounterProbe"].dump(),
            R"({"zeta":7,"secret":0.25,"target":"Ball","spare":null,"body":"Ball","paint":"Red",)"
            R"("tint":[0.0,0.5,1.0,1.0],"offset":[1.0,2.0,3.0],"label":"probe",)"
            R"("relay":{"target":"Probe","handler":"OnPlay"},"alpha":true})");
  EXPECT_EQ(byName["Hidden"]["active"], false);

  EXPECT_EQ(byName["PlayButton"]["widgets"].dump(),
            R"({"image":{"enabled":true,"color":[1.0,0.0,0.0,1.0]},)"
            R"("text":{"enabled":false,"content":"Play","fontSize":30},)"
            R"("button":{"enabled":true,"interactable":true}})");
  EXPECT_EQ(byName["NameField"]["widgets"].dump(), R"({"input":{"enabled":true,"text":""}})");
  EXPECT_EQ(byName["Gauge"]["widgets"].dump(), R"({"slider":{"value":0.75}})");

  const Json& body = byName["Ball"]["components"]["RigidBody"];
  ASSERT_EQ(body["velocity"].size(), 3u);
  EXPECT_LT(body["velocity"][1].get<double>(), 0.0);  // falling: the live body, not a default
  EXPECT_EQ(body["frozen"], false);
}

TEST_F(HeadlessRun, QuitFlushesTheStoreAndEndsNormally) {
  // There is no --until here, so quit is what ends the run. The dump on the same frame stands
  // earlier in the script and is carried out; the one at 1 s never is, which the count of one dump
  // below confirms.
  RunResult r = run({}, "@0.25 dump\n@0.25 quit\n@1 dump\n");
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_GE(r.events.size(), 3u);
  const auto n = r.events.size();
  EXPECT_EQ(r.events[n - 3]["event"], "dump");  // quit closes the frame after earlier lines
  EXPECT_EQ(r.events[n - 2].dump(), R"({"t":0.25,"event":"store","flush":true})");
  EXPECT_EQ(r.events[n - 1]["event"], "prefs");
  EXPECT_EQ(r.named("dump").size(), 1u);
  std::ostringstream err;
  auto reopened = engine::PrefStore::open(store(), err);
  EXPECT_EQ(reopened->getInt("probe.started"), 1);
}

TEST_F(HeadlessRun, FailuresBeforeTheFirstFrame) {
  // One row is a scene index, a scene, a command line with its script, and the refusal expected of
  // them. In these rows code 2 means that the options or the script are wrong, and code 1 that the
  // content or the build cannot run them.
  struct Case {
    const char* index;
    const char* scene;
    std::vector<std::string> args;
    bool headless;
    std::string script;
    int code;
    const char* message;
  };
  // Two rows need their check before any reading: /dev/zero never ends, and the path of ".." steps
  // climbs out of the temporary folder towards a system file. 1e39 is a well-formed number, but
  // outside the allowed range and larger than a float can hold. With one scene in the list the
  // valid index runs from 0 to 0, so 4 is refused.
  const Case cases[] = {
      {"{\"scenes\": 5}", kScene, {}, true, "", 1, "zorvika: bad scene list "},
      {"{\"scenes\": []}", kScene, {}, true, "", 1, "it lists no scenes"},
      {"not json", kScene, {}, true, "", 1, "not valid JSON"},
      {"{\"scenes\": [\"main.json\"]}", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]},
        {"name": "B", "position": 3}]})", {}, true, "", 1, "unknown component \"Nope\""},
      {"{\"scenes\": [\"main.json\"]}", kScene, {"--scene", "4"}, true, "", 2,
       "zorvika: bad value '4' for --scene: expected a scene index from 0 to 0"},
      {"{\"scenes\": [\"main.json\"]}", kScene, {}, false, "", 1,
       "zorvika: window mode is not available in this build; use --headless\n"},
      {"{\"scenes\": [\"main.json\"]}", kScene, {}, true, "@1 dump\n@1 tap 1\n", 2,
       "script:2: tap takes 2 argument(s) (tap X Y), got 1\n"},
      {"{\"scenes\": [\"main.json\"]}", kScene, {}, true, "@1 tap 1e39 5\n", 2,
       "script:1: X and Y must be from -100000 to 100000 pixels (tap X Y)\n"},
      {"{\"scenes\": [\"main.json\", \"/dev/zero\"]}", kScene, {}, true, "", 1,
       "scene 1 \"/dev/zero\": it lies outside the content folder"},
      {"{\"scenes\": [\"../../../../../../../../proc/self/environ\"]}", kScene, {}, true, "", 1,
       "scene 0 \"../../../../../../../../proc/self/environ\": it lies outside the content folder"},
      {"{\"scenes\": [\".\"]}", kScene, {}, true, "", 1, "scene 0 \".\": it is a folder, not a scene file"},
      {"{\"scenes\": [\"gone.json\"]}", kScene, {}, true, "", 1, "scene 0 \"gone.json\": cannot open the file"},
  };
  for (const auto& c : cases) {
    writeContent(c.index, c.scene);
    RunResult r = run(c.args, c.script, {}, c.headless);
    EXPECT_EQ(r.code, c.code) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.named("prefs").empty());
    EXPECT_TRUE(r.named("scene").empty());
    if (c.code == 2) {
      EXPECT_FALSE(fs::exists(store())) << c.message;  // refused before the store opened
    }
  }
  // A scene with several problems reports every one of them.
  writeContent(cases[3].index, cases[3].scene);
  // This is the row with the unknown component. The loop looked for "Nope" only; the second
  // object's position of 3 must be reported in the same run, so the loader may not stop at the
  // first problem.
  RunResult r = run({});
  EXPECT_NE(r.err.find("position: expected a vector"), std::string::npos) << r.err;
}

namespace {

// Every entry under `root` with its kind and, for files, its bytes.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // The status is that of the entry itself, not of what a link points to, and only regular files
    // are read. That records a link as a link and keeps a FIFO from being opened, which would
    // block with no writer at the other end.
    const fs::file_status s = e.symlink_status();
    out[e.path().string()] = std::to_string(static_cast<int>(s.type())) + ":" +
                             (fs::is_regular_file(s) ? readFile(e.path()) : std::string());
  }
  return out;
}

}  // namespace

TEST_F(HeadlessRun, HostilePathsAreRefusedBeforeAnythingIsTouched) {
  const fs::path keep = dir_ / "keep.db", script = dir_ / "s.txt", fifo = dir_ / "fifo";
  {
    std::ostringstream err;
    engine::PrefStore::open(keep, err)->setInt("coins", 5);
  }
  writeFile(script, "@0 dump\n");
  const std::string events = (dir_ / "events.jsonl").string();
  // These scripts aim a screenshot at a file that matters: the store's -wal companion, the events
  // file, a scene, and the games file, which for keep.db is keep.games.db. They must be refused
  // before the run starts, though the pictures are due only at 1 s.
  writeFile(dir_ / "shots.txt", "@0 dump\n@1 screenshot " + keep.string() + "-wal\n");
  writeFile(dir_ / "shots2.txt", "@1 screenshot " + events + "\n");
  writeFile(dir_ / "shots3.txt", "@1 screenshot " + (dir_ / "content/scenes/main.json").string() + "\n");
  writeFile(dir_ / "shots4.txt", "@1 screenshot " + (dir_ / "keep.games.db").string() + "\n");
  writeFile(dir_ / "folder/inside.txt", "mine");
  fs::create_symlink(keep, dir_ / "link.jsonl");
  // Opening a FIFO for reading waits for a writer, so a program that opened it just to look would
  // hang here instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Three folder names of 200 bytes each take the path past the 504 bytes in the expected message,
  // whatever the temporary directory is called.
  const std::string tooLong = (dir_ / std::string(200, 'd') / std::string(200, 'd') / std::string(200, 'd') / "p.db").string();
  const std::string k = keep.string(), folder = (dir_ / "folder").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The store is reached by its own name, through a symbolic link and through a folder and back
  // with ".."; comparing the texts of two paths would miss the last two. The content rows include
  // new.jsonl, which does not exist yet, so lying inside the folder is enough for a refusal.
  const Case cases[] = {
      {{"--store", k, "--events", k}, "--events '" + k + "' names the preference store file of --store '" + k + "'"},
      {{"--store", k, "--events", k + "-wal"}, "store file (its -wal companion) of --store '" + k + "'"},
      {{"--store", k, "--events", k + "-shm"}, "store file (its -shm companion) of --store '" + k + "'"},
      {{"--store", k, "--events", (dir_ / "link.jsonl").string()}, "names the preference store file"},
      {{"--store", k, "--events", folder + "/../keep.db"}, "names the preference store file"},
      {{"--script", script.string(), "--events", script.string()}, "names the --script file"},
      {{"--store", folder}, "'" + folder + "' as the preference store (--store): it is a folder, not a store file; "
                            "nothing was changed"},
      {{"--store", fifo.string()}, "it is a FIFO, not a store file"},
      {{"--store", "/dev/null"}, "'/dev/null' as the preference store (--store): it is a device"},
      {{"--store", tooLong}, "bytes long, more than the 504 the store can take"},
      {{"--script", folder}, "zorvika: cannot read script '" + folder + "': it is a folder"},
      {{"--script", "/dev/zero"}, "zorvika: script '/dev/zero' has more than 16777216 bytes"},
      // A script's long word is shortened in its message: what follows it is sure.
      {{"--store", k, "--script", (dir_ / "shots.txt").string()},
       "' names the preference store file (its -wal companion) of --store '" + k + "'"},
      {{"--script", (dir_ / "shots2.txt").string(), "--events", events},
       "' names the --events file; writing a picture there would destroy it"},
      {{"--store", k, "--events", (dir_ / "keep.games.db").string()},
       "--events '" + (dir_ / "keep.games.db").string() + "' names the games file"},
      {{"--store", k, "--events", (dir_ / "keep.games.db-wal").string()}, "names the games file (its -wal companion)"},
      {{"--events", (dir_ / "content/scenes/index.json").string()}, "lies inside the content folder"},
      {{"--events", (dir_ / "content/new.jsonl").string()}, "lies inside the content folder"},
      {{"--events", (dir_ / "content/scenes/../../content/x").string()}, "lies inside the content folder"},
      {{"--script", (dir_ / "shots3.txt").string()},
       "' lies inside the content folder; writing a picture there would destroy the game's files"},
      {{"--store", k, "--script", (dir_ / "shots4.txt").string()},
       "' names the games file '" + (dir_ / "keep.games.db").string() + "'"},
  };
  for (const auto& c : cases) {
    // The snapshot covers the whole temporary directory, where run() also places its default
    // store, so even an empty new file makes the comparison fail. It is taken afresh for each row.
    const auto before = snapshot(keep.parent_path());
    RunResult r = run(c.args);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.message << "\n  gave: " << r.err;
    EXPECT_TRUE(r.events.empty()) << c.message;
    EXPECT_EQ(snapshot(keep.parent_path()), before) << c.message;
  }
  // /dev/null was offered as a store above; it must still be a character device and not a regular
  // file put in its place.
  struct stat null {};
  ASSERT_EQ(::stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));
  std::ostringstream err;
  EXPECT_EQ(engine::PrefStore::open(keep, err)->getInt("coins"), 5);
}

TEST_F(HeadlessRun, MediaNamesThatLeaveTheContentFolderAreNotRead) {
  // The copy of a real sound from the game's content, placed outside this run's content folder, so
  // its location is what the refusal must be about.
  writeFile(dir_ / "outside.wav", readFile(fs::path(ZORVIKA_SOURCE_DIR) / "content/sounds/pop.wav"));
  fs::create_directories(dir_ / "content/sounds");
  // The name "linked" has no ".." in it and stays inside the folder by its text; only following
  // the link shows that the file is elsewhere.
  fs::create_symlink(dir_ / "outside.wav", dir_ / "content/sounds/linked.wav");
  writeContent(R"({"scenes": ["main.json"]})", R"({"objects": [
      {"name": "Up", "components": [{"type": "AudioSource", "clip": "../../outside"}]},
      {"name": "Linked", "components": [{"type": "AudioSource", "clip": "linked"}]}]})");
  RunResult r = run({"--until", "0.1"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("zorvika: sound: audio: cannot load '" + (dir_ / "content/sounds/../../outside.wav").string() +
                       "': it lies outside the content folder"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("linked.wav': it lies outside the content folder"), std::string::npos) << r.err;
}

namespace {

struct Process {
  int code = -1;
  std::string out;
  std::string err;
};

// The real executable, with stdout and stderr captured in files.
Process runBinary(const std::string& args, const TempDir& dir) {
  const fs::path out = dir / "stdout", err = dir / "stderr";
  // The paths are quoted for the shell, while args is passed as it is, so a caller must quote the
  // paths in it. Input comes from /dev/null, so a program that read its standard input would see
  // the end at once and not wait.
  const std::string command = std::string("'") + ZORVIKA_BINARY + "' " + args + " >'" + out.string() + "' 2>'" +
                              err.string() + "' </dev/null";
  int status = std::system(command.c_str());
  Process p;
  p.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The next call with the same dir overwrites both files, so their text is copied into the result
  // here.
  p.out = readFile(out);
  p.err = readFile(err);
  return p;
}

}  // namespace

TEST(ZorvikaBinary, HelpVersionAndUsageErrors) {
  TempDir dir;
  Process help = runBinary("--help", dir);
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("usage: zorvika", 0), 0u);
  Process version = runBinary("--version", dir);
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("zorvika ") + app::productVersion() + "\n");
  Process bogus = runBinary("--headless --bogus", dir);
  EXPECT_EQ(bogus.code, 2);
  EXPECT_EQ(bogus.err, "zorvika: unknown option '--bogus' (see --help)\n");
  EXPECT_EQ(bogus.out, "");
}

TEST(ZorvikaBinary, MalformedScriptStopsBeforeTheFirstFrame) {
  TempDir dir;
  // hold needs a third argument, the seconds. The valid dump on the line before must not run
  // either: the whole script is checked first, hence the empty output and the missing store.
  writeFile(dir / "s.txt", "@0 dump\n@0.5 hold 1 2\n");
  Process p = runBinary(
      "--headless --store '" + (dir / "p.db").string() + "' --script '" + (dir / "s.txt").string() + "'", dir);
  EXPECT_EQ(p.code, 2);
  EXPECT_EQ(p.err, "script:2: hold takes 3 argument(s) (hold X Y S), got 2\n");
  EXPECT_EQ(p.out, "");
  EXPECT_FALSE(fs::exists(dir / "p.db"));
}

// The real game's content: hostile options and scripts are refused with exit
// 2 and a message naming the option or the line, before the store is made.
TEST(ZorvikaBinary, HostileOptionsAndScriptsNameTheCulprit) {
  struct Case {
    std::string args;
    std::string script;  // empty: no --script
    std::string message;
  };
  // The script rows with a valid first line put the fault on the second, so the reported number
  // has to be counted. The binary row gets an explicit length because it contains zero bytes, at
  // which a plain C string would end, and its literal is split after \x7f because the E would be
  // read as another hex digit. The last row's word has 1048576 letters and feeds the check on the
  // message's length below.
  const Case cases[] = {
      {"--fps 0", "", "bad value '0' for --fps"},
      {"--fps -60", "", "bad value '-60' for --fps"},
      {"--until 1e300", "", "bad value '1e300' for --until"},
      {"--seed 99999999999999999999999", "", "for --seed"},
      {"--scene 99", "", "bad value '99' for --scene: expected a scene index from 0 to 8"},
      {"--screen 0x0", "", "bad value '0x0' for --screen"},
      {"", "@0 dump\n@1e300 quit\n", "script:2: bad time '@1e300'"},
      {"", "@0 dump\n@nan quit\n", "script:2: bad time '@nan'"},
      {"", std::string("@0 dump\n\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe", 18) + "\n", "script:2: expected @T"},
      {"", "@0 tap 1 2\n@1 " + std::string(1 << 20, 'x') + "\n", "script:2: unknown command"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string args = "--headless --content '" + std::string(ZORVIKA_SOURCE_DIR) + "/content' --store '" +
                       (dir / "p.db").string() + "' " + c.args;
    if (!c.script.empty()) {
      writeFile(dir / "s.txt", c.script);
      args += " --script '" + (dir / "s.txt").string() + "'";
    }
    Process p = runBinary(args, dir);
    EXPECT_EQ(p.code, 2) << c.message;
    EXPECT_NE(p.err.find(c.message), std::string::npos) << c.message << "\n  gave: " << p.err.substr(0, 300);
    EXPECT_LT(p.err.size(), 400u) << "a message quotes a few bytes, not the input";
    EXPECT_EQ(p.out, "");
    EXPECT_FALSE(fs::exists(dir / "p.db")) << c.message;
  }
}

// A store's files are regular files or nothing, reached without a link, and
// never a stream: the run is refused before any of them is opened.
TEST(ZorvikaBinary, AStoreThatIsAStreamOrALinkIsRefused) {
  TempDir dir;
  const fs::path real = dir / "real.db";
  {
    std::ostringstream err;
    engine::PrefStore::open(real, err)->setInt("OverallScore", 500);
  }
  // /proc/self/fd/1 is whatever the running program has as standard output, so a store opened
  // through this link would be written into it.
  fs::create_symlink("/proc/self/fd/1", dir / "out.db");
  fs::create_symlink(real, dir / "link.db");
  writeFile(dir / "elsewhere", "not the game's");
  fs::create_symlink(dir / "elsewhere", dir / "real.db.lock.tmp");
  fs::create_symlink(dir / "elsewhere", dir / "real.games.db");
  const std::string d = dir / "";
  struct Case {
    std::string store;
    std::string why;
  };
  // Refusal comes from where the path lies, from the path itself being a link, or from a companion
  // file. In the last row real.db is an ordinary store, yet the link at real.games.db is enough to
  // refuse it.
  const Case cases[] = {
      {"/dev/stdout", "it lies in /dev"},
      {"/proc/self/fd/1", "it lies in /proc"},
      {d + "out.db", "it is a symbolic link"},
      {d + "link.db", "it is a symbolic link"},
      {d + "real.db", "the games file '" + d + "real.games.db' is a symbolic link"},
  };
  // runBinary rewrites its two capture files on each call, so they are taken out; the rest must
  // stay the same, and e.jsonl must not appear.
  auto files = [&] {
    auto now = snapshot(dir / "");
    now.erase((dir / "stdout").string());
    now.erase((dir / "stderr").string());
    return now;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.store);
    const auto before = files();
    Process p = runBinary("--headless --content '" + std::string(ZORVIKA_SOURCE_DIR) + "/content' --store '" + c.store +
                              "' --until 1 --events '" + d + "e.jsonl'",
                          dir);
    EXPECT_EQ(p.code, 2) << p.err;
    EXPECT_EQ(p.err, "zorvika: cannot use '" + c.store + "' as the preference store (--store): " + c.why +
                         "; nothing was changed\n");
    EXPECT_EQ(p.out, "") << "the store was written into standard output";
    EXPECT_EQ(files(), before);
  }
  // With the games link gone and the waiting link moved onto the lock's name, the lock is the
  // reason left to refuse this store. The rename also replaces a real.db.lock that may already be
  // there.
  fs::remove(dir / "real.games.db");
  fs::rename(dir / "real.db.lock.tmp", dir / "real.db.lock");
  Process lock = runBinary("--headless --content '" + std::string(ZORVIKA_SOURCE_DIR) + "/content' --store '" + d +
                               "real.db' --until 1 --events /dev/null",
                           dir);
  EXPECT_EQ(lock.code, 2);
  EXPECT_EQ(lock.err, "zorvika: cannot use '" + d + "real.db' as the preference store (--store): its lock '" + d +
                          "real.db.lock' is a symbolic link; nothing was changed\n");
  EXPECT_EQ(readFile(dir / "elsewhere"), "not the game's");
}

// A script of endless dumps: the events stop at their cap with one line and
// the run ends there with exit 1, its store kept; the default cap is 100 MB.
TEST(ZorvikaBinary, EventsStopAtTheirCapAndTheRunEnds) {
  struct Case {
    const char* name;
    int dumps;
    std::string cap;  // --max-events-bytes, or empty for the default
    bool toStdout;
    std::uint64_t limit;
  };
  // The rows hold only while the dumps fill the cap: 200 of them need about 1500 bytes each for
  // 300000, and 1100 need about 90900 each for 100000000. If dumps became shorter than that, the
  // quit at 2 s would come first and the run would end normally.
  const Case cases[] = {
      {"a small cap, to a file", 200, "300000", false, 300000},
      {"a small cap, to standard output", 200, "300000", true, 300000},
      {"the default cap", 1100, "", false, 100000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string script;
    for (int i = 0; i < c.dumps; ++i) script += "@1 dump\n";
    writeFile(dir / "s.txt", script + "@2 quit\n");
    const fs::path events = dir / "e.jsonl";
    Process p = runBinary("--headless --content '" + std::string(ZORVIKA_SOURCE_DIR) + "/content' --store '" +
                              (dir / "p.db").string() + "' --set zorv_currentLvl=1 --scene 1 --set kept=42 --script '" +
                              (dir / "s.txt").string() + "'" + (c.cap.empty() ? "" : " --max-events-bytes " + c.cap) +
                              (c.toStdout ? "" : " --events '" + events.string() + "'"),
                          dir);
    EXPECT_EQ(p.code, 1) << p.err;
    const std::string written = c.toStdout ? p.out : readFile(events);
    // A line that would pass the cap is left out whole, so the size may end below the limit while
    // the last byte is still a newline.
    EXPECT_LE(written.size(), c.limit);
    EXPECT_GT(written.size(), c.limit / 2) << "the cap stopped the stream too early";
    EXPECT_EQ(written.back(), '\n') << "a line was cut";
    const std::string where = c.toStdout ? "standard output" : "--events '" + events.string() + "'";
    EXPECT_EQ(p.err, "zorvika: events stopped: " + where + " reached the --max-events-bytes cap of " +
                         std::to_string(c.limit) + " bytes; the run ends here\n");
    std::ostringstream out, err;
    ASSERT_EQ(engine::printPrefsJson(dir / "p.db", out, err), 0) << err.str();
    EXPECT_EQ(Json::parse(out.str()).value("kept", 0), 42);
  }
  TempDir dir;
  // 1e9 is a number, but the option wants plain digits, so it is refused like a word.
  for (const char* bad : {"0", "-1", "1e9", "many"}) {
    Process p = runBinary(std::string("--headless --max-events-bytes ") + bad, dir);
    EXPECT_EQ(p.code, 2);
    EXPECT_EQ(p.err, std::string("zorvika: bad value '") + bad +
                         "' for --max-events-bytes: expected a whole number of bytes from 1 (see --help)\n");
  }
}

TEST(ZorvikaBinary, KillKeepsCommittedWritesButSavesNothingMore) {
  TempDir dir;
  writeFile(dir / "content/scenes/index.json", R"({"scenes": ["a.json"]})");
  writeFile(dir / "content/scenes/a.json", R"({"objects": [{"name": "A"}]})");
  writeFile(dir / "s.txt", "@0.1 dump\n@0.2 kill\n@0.3 quit\n");
  const fs::path store = dir / "p.db", events = dir / "events.jsonl";
  Process p = runBinary("--headless --content '" + (dir / "content").string() + "' --store '" + store.string() +
                            "' --events '" + events.string() + "' --set kept=42 --script '" +
                            (dir / "s.txt").string() + "'",
                        dir);
  // 137 is 128 plus 9, the number of SIGKILL, as shells report a process ended by that signal.
  EXPECT_EQ(p.code, 137) << p.err;
  std::vector<std::string> names;
  for (const auto& e : parseLines(readFile(events))) names.push_back(e["event"]);
  EXPECT_EQ(names, (std::vector<std::string>{"store", "scene", "dump"}));  // no flush, no prefs
  std::ostringstream out, err;
  EXPECT_EQ(engine::printPrefsJson(store, out, err), 0) << err.str();
  // The --set value was saved when it was set and not held back until exit, so it survives without
  // a flush.
  EXPECT_EQ(Json::parse(out.str()).dump(), R"({"kept":42})");
}

// A full disk or a reader that goes away stops the events with one line; the
// game plays on to its end and its store keeps every write.
TEST(ZorvikaBinary, EventsThatCannotBeWrittenStopWithOneLineAndTheGameGoesOn) {
  struct Case {
    std::string name;
    std::string events;  // --events value, or empty for standard output
    std::string pipe;    // where standard output goes
    std::string message;
  };
  // Linux's /dev/full fails each write with "No space left on device". In the other row head takes
  // one byte and leaves, after which a write to the pipe fails.
  const Case cases[] = {
      {"full disk", "/dev/full", ">/dev/null", "cannot write to --events '/dev/full' (No space left on device)"},
      {"reader gone", "", "| head -c 1 >/dev/null", "cannot write to standard output (Broken pipe)"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir / "content/scenes/index.json", R"({"scenes": ["a.json"]})");
    writeFile(dir / "content/scenes/a.json", R"({"objects": [{"name": "A"}]})");
    std::string script;
    // A pipe still accepts what its buffer holds, 64 KiB by default on Linux, so the output must
    // be larger than that to be sure to meet the closed end.
    for (int i = 0; i < 4000; ++i) script += "@0.1 dump\n";
    writeFile(dir / "s.txt", script + "@0.5 quit\n");
    const fs::path store = dir / "p.db";
    // Without pipefail the status of the pipeline would be that of head, and the program's exit 1
    // would be lost. The command is written to a file and given to bash by name, because the shell
    // that std::system uses may not have this option.
    std::string run = "set -o pipefail; '" + std::string(ZORVIKA_BINARY) + "' --headless --content '" +
                      (dir / "content").string() + "' --store '" + store.string() + "' --set kept=42 --script '" +
                      (dir / "s.txt").string() + "'" + (c.events.empty() ? "" : " --events " + c.events) + " 2>'" +
                      (dir / "stderr").string() + "' </dev/null " + c.pipe + "\n";
    writeFile(dir / "run.sh", run);
    const int status = std::system(("bash '" + (dir / "run.sh").string() + "'").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.name << ": status " << status;
    const std::string err = readFile(dir / "stderr");
    const std::string line = "zorvika: events stopped: " + c.message + "; the game and its store go on without them\n";
    const auto at = err.find(line);
    EXPECT_NE(at, std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(err.find("events stopped", at + line.size()), std::string::npos) << c.name << ": one line, not one a write";
    std::ostringstream out, perr;
    EXPECT_EQ(engine::printPrefsJson(store, out, perr), 0) << c.name << ": " << perr.str();
    EXPECT_EQ(Json::parse(out.str()).dump(), R"({"kept":42})") << c.name;
  }
}

// --map stores the map and starts in its scene; a --scene that is not the
// stored map's is named with it on stderr and still runs.
TEST(ZorvikaBinary, MapByNameOrNumberSetsTheMapAndItsScene) {
  // Map and scene numbers differ: maps 5 and 6 share scene 5, and map 7 has scene 6, so a row
  // checks both the scene entered and the number stored. --map beats a --set of the same key, as 3
  // turns into 2. A --scene beside --map is obeyed, with a message on stderr when it is not that
  // map's scene.
  struct Case {
    const char* args;
    int code;
    int scene;          // of the first scene event; -1: none
    int stored;         // zorv_currentLvl at exit
    const char* err;    // a part of stderr; empty: stderr is empty
  } cases[] = {
      {"--map 1", 0, 1, 1, ""},
      {"--map Hill", 0, 8, 9, ""},
      {"--map river", 0, 5, 6, ""},
      {"--map 5", 0, 5, 5, ""},
      {"--set zorv_currentLvl=3 --map road", 0, 2, 2, ""},
      {"--map 7 --scene 6", 0, 6, 7, ""},
      {"--scene 6 --set zorv_currentLvl=6", 0, 6, 6, "the scene of 7 Parking, but the stored map (zorv_currentLvl) is 6 River"},
      {"--map 7 --scene 5", 0, 5, 7, "is 7 Parking, whose scene is 6"},
      {"--map 0", 2, -1, 0, "bad value '0' for --map: expected 1 biohazard, 2 road"},
      {"--map sea", 2, -1, 0, "or 9 hill (see --list-maps)"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path store = dir / "p.db", events = dir / "e.jsonl";
    Process p = runBinary("--headless --content '" + std::string(ZORVIKA_SOURCE_DIR) + "/content' --store '" +
                              store.string() + "' --until 0.1 --events '" + events.string() + "' " + c.args,
                          dir);
    EXPECT_EQ(p.code, c.code) << c.args << "\n" << p.err;
    if (*c.err == '\0') EXPECT_EQ(p.err, "") << c.args;
    else EXPECT_NE(p.err.find(c.err), std::string::npos) << c.args << "\n" << p.err;
    if (c.code != 0) continue;
    int scene = -1, stored = 0;
    std::istringstream lines(readFile(events));
    for (std::string line; std::getline(lines, line);) {
      const auto e = nlohmann::json::parse(line);
      // Only the first scene event counts, since a later one would not say where the run started;
      // the stored map is taken from the prefs event.
      if (e["event"] == "scene" && scene < 0) scene = e["index"];
      if (e["event"] == "prefs") stored = e["values"].value("zorv_currentLvl", 0);
    }
    EXPECT_EQ(scene, c.scene) << c.args;
    EXPECT_EQ(stored, c.stored) << c.args;
  }
}

TEST(ZorvikaBinary, ListMapsAndAReportRunThatEndsWithItsGame) {
  TempDir dir;
  Process list = runBinary("--list-maps", dir);
  EXPECT_EQ(list.code, 0);
  EXPECT_EQ(list.out.rfind("1 Biohazard scene 1, a win opens 2 Road, in the map list\n", 0), 0u) << list.out;
  EXPECT_NE(list.out.find("\n5 Rock scene 5, a win opens nothing, not in the map list\n"), std::string::npos);
  // No --until and no script: the run ends once the game is won or lost.
  Process played = runBinary("--headless --content '" + std::string(ZORVIKA_SOURCE_DIR) + "/content' --store '" +
                                 (dir / "p.db").string() + "' --events /dev/null --map 1 --autoplay --report",
                             dir);
  EXPECT_EQ(played.code, 0) << played.err;
  // Events go to /dev/null, so standard output holds the report alone and can be tested from its
  // first character.
  EXPECT_EQ(played.out.rfind("Biohazard: ", 0), 0u) << played.out;
  EXPECT_NE(played.out.find(", won, unlocked Road"), std::string::npos) << played.out;
  // In the menu there is no game to wait for: the run ends at once and says how to start one.
  Process menu = runBinary("--headless --content '" + std::string(ZORVIKA_SOURCE_DIR) + "/content' --store '" +
                               (dir / "m.db").string() + "' --events /dev/null --autoplay --report",
                           dir);
  // Having no game to report is an answer and not an error, hence exit 0; the whole output is
  // compared, so nothing but this one line may be printed.
  EXPECT_EQ(menu.code, 0) << menu.err;
  EXPECT_EQ(menu.out, "scene 0: no game here (--map NAME or NUMBER starts one)\n");
}
