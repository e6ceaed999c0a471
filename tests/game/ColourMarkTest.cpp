// Colour marks: every colour has its own mark and picture; the switch
// ("zorv_colourMarks") reaches the draw list of a real map at once, both ways,
// for the balls and the results' colour dots; the more dialog's switch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SceneIndex.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "game/actors/ColourMark.h"
#include "game/actors/Ball.h"
#include "game/gameplay/GameController.h"
#include "game/state/PrefKeys.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

// The order is the colour number, 0 green to 5 yellow. dotSprites() keeps it and the results test
// compares by position, so moving a name here would pair a dot with another colour's picture.
const char* const kDots[] = {"StatsGreenDot", "StatsRedDot",    "StatsBlueDot",
                             "StatsPinkDot",  "StatsOrangeDot", "StatsYellowDot"};

TEST(ColourMarkTable, EveryColourHasItsOwnMarkAndPicture) {
  std::set<int> marks;
  std::set<std::string> sprites;
  for (int c = 0; c < ColourMark::kColours; ++c) {
    const int mark = ColourMark::markOf(c);
    // 0 is what markOf gives for a colour out of range, so a real colour must lie strictly between
    // 0 and kSurfaceMarkCount.
    EXPECT_GT(mark, 0) << "colour " << c;
    EXPECT_LT(mark, engine::kSurfaceMarkCount) << "colour " << c;
    marks.insert(mark);
    const std::string sprite = ColourMark::spriteOf(mark);
    sprites.insert(sprite);
    EXPECT_TRUE(fs::exists(fs::path(ZORVIKA_SOURCE_DIR) / "content/images" / (sprite + ".png"))) << sprite;
  }
  const auto colours = static_cast<std::size_t>(ColourMark::kColours);
  // The sets drop duplicates: two colours sharing a mark or a picture would leave fewer entries
  // than there are colours.
  EXPECT_EQ(marks.size(), colours);
  EXPECT_EQ(sprites.size(), colours);
  // Just below the range, just past its end and far out: each falls back to mark 0, whose picture
  // name is empty.
  for (int outside : {-1, ColourMark::kColours, 99}) EXPECT_EQ(ColourMark::markOf(outside), 0) << outside;
  EXPECT_STREQ(ColourMark::spriteOf(0), "");
}

// The shipped Road map, in process, on the virtual clock.
class ColourMarkMap : public ::testing::Test {
 protected:
  // The classes must be registered before start() loads a scene made of them. The store lives in
  // memory, so no setting outlasts a test.
  ColourMarkMap() : engine_(config(), engine::PrefStore::inMemory()) { game::registerClasses(engine_.registry()); }

  // Writes both keys before the load, so the scene's first frame already sees the switch. The
  // ASSERTs leave only this helper when they fail, not the test that called it.
  void start(int marks) {
    engine_.store().setInt(prefs::kCurrentMap, 2);
    engine_.store().setInt(prefs::kColourMarks, marks);
    std::string error;
    ASSERT_TRUE(engine_.loadSceneNow(2, error)) << error;
    // Until a few balls roll.
    while (engine_.clock().now() < 6.0f) ASSERT_TRUE(engine_.frame());
  }
  // Runs exactly one frame after the write, so whatever a test reads next is the state of the very
  // next frame.
  void setSwitch(int value) {
    engine_.store().setInt(prefs::kColourMarks, value);
    ASSERT_TRUE(engine_.frame());
  }

  // The marks of every sphere the frame draws.
  std::multiset<engine::SurfaceMark> drawnMarks() {
    // A multiset, because several balls may share a mark and the draw list need not follow the
    // scene's object order. Counts still have to agree.
    std::multiset<engine::SurfaceMark> out;
    for (const engine::MeshDraw& d : renderer_.build(engine_.scene(), 1280, 720, engine_.clock().now()).meshes)
      if (d.kind == engine::MeshKind::Sphere) out.insert(d.mark);
    return out;
  }
  // The marks the scene's sphere renderers hold; checks on the way that each
  // rolling ball holds its own colour's mark, or none with the switch off.
  std::multiset<engine::SurfaceMark> sceneMarks(bool on) {
    std::multiset<engine::SurfaceMark> out;
    int rolling = 0;
    for (const auto& o : engine_.scene().objects()) {
      auto* mesh = o->getComponent<engine::MeshRenderer>();
      // Leaves out renderers that would draw nothing (disabled, on an inactive object, or no
      // sphere), so that the result can be compared with drawnMarks().
      if (!mesh || !mesh->enabled() || !o->activeInHierarchy() || mesh->mesh != engine::MeshKind::Sphere) continue;
      out.insert(static_cast<engine::SurfaceMark>(mesh->mark));
      auto* ball = o->getComponent<Ball>();
      // Templates, with "Orig" in their tag, are already in `out` because they are drawn too. Only
      // the check against the colour number skips them.
      if (!ball || o->tag().find("Orig") != std::string::npos) continue;
      ++rolling;
      EXPECT_EQ(mesh->mark, on ? ColourMark::markOf(ball->matNo) : 0) << o->name() << " of colour " << ball->matNo;
    }
    // With no ball in the scene the check in the loop would never run and the test would pass
    // without having looked at anything.
    EXPECT_GE(rolling, 3) << "too few balls to tell";
    if (!on) {
      EXPECT_EQ(out.count(engine::SurfaceMark::None), out.size());
    }
    return out;
  }
  std::vector<std::string> dotSprites() {
    std::vector<std::string> out;
    for (const char* name : kDots) out.push_back(engine_.scene().find(name)->getComponent<engine::Image>()->sprite.name);
    return out;
  }

  engine::Engine engine_;
  engine::SceneRenderer renderer_;

 private:
  static engine::EngineConfig config() {
    engine::EngineConfig cfg;
    // A fixed seed, so that the balls rolled by 6 s do not change from run to run.
    cfg.seed = 5;
    cfg.contentDir = fs::path(ZORVIKA_SOURCE_DIR) / "content";
    std::string error;
    // EXPECT and not ASSERT: the function returns a value, and a failing ASSERT can only return
    // from a void function.
    EXPECT_TRUE(app::SceneIndex::read(cfg.contentDir, cfg.scenes, error)) << error;
    return cfg;
  }
};

TEST_F(ColourMarkMap, SwitchTakesEffectInTheNextFrameBothWays) {
  start(0);
  // Compares two routes to the same marks: the renderer's draw list and the components in the
  // scene. A mark that is set but not drawn, or drawn after it was cleared, makes them differ.
  EXPECT_EQ(drawnMarks(), sceneMarks(false));
  setSwitch(1);
  EXPECT_EQ(drawnMarks(), sceneMarks(true));
  EXPECT_EQ(drawnMarks().count(engine::SurfaceMark::None), 0u) << "every ball of the map is marked";
  setSwitch(2);  // a flag is set only by exactly 1
  EXPECT_EQ(drawnMarks(), sceneMarks(false));
  // The 2 above has already cleared the marks. Without this step the 0 that follows would change
  // nothing, and the way from on to off would go untested.
  setSwitch(1);
  setSwitch(0);
  EXPECT_EQ(drawnMarks(), sceneMarks(false));
}

TEST_F(ColourMarkMap, ResultsDotsCarryTheMarksOnlyWhileSwitchedOn) {
  start(1);
  auto* player = engine_.scene().findWithTag("Player")->getComponent<GameController>();
  // Ends the game directly instead of waiting for a ball; the frame after it lets the dots react
  // before they are read.
  player->GameOver();
  ASSERT_TRUE(engine_.frame());
  std::vector<std::string> marked;
  for (int c = 0; c < ColourMark::kColours; ++c) marked.push_back(ColourMark::spriteOf(ColourMark::markOf(c)));
  EXPECT_EQ(dotSprites(), marked);
  // ... and on screen, as sprites of the dots' rectangles.
  std::set<std::string> drawn;
  // The resolver notes each sprite name that build() asks for and answers all with one id. It
  // holds `drawn` by reference, so build() may run only while that set is alive.
  renderer_.setSpriteResolver([&drawn](const std::string& name) {
    drawn.insert(name);
    return engine::SpriteId{1};
  });
  renderer_.build(engine_.scene(), 1280, 720, engine_.clock().now());
  // Looks for each picture on its own, as the frame may draw other sprites besides the dots.
  for (const std::string& s : marked) EXPECT_TRUE(drawn.count(s)) << s;
  setSwitch(0);
  EXPECT_EQ(dotSprites(), std::vector<std::string>(6, ""));
}

// The more dialog's switches, each in a scene of the dialog's panel and the switch.
struct SwitchRowCase {
  const char* type;
  const char* handler;
  const char* key;
};
constexpr SwitchRowCase kSwitches[] = {{"ColourMarksSwitch", "OnColourMarksClick", prefs::kColourMarks},
                                       {"MotionSwitch", "OnReduceMotionClick", prefs::kReduceMotion}};

TEST(ColourMarkSwitch, FollowsTheDialogShowsItsStateAndFlipsTheKey) {
  for (const SwitchRowCase& row : kSwitches) {
    SCOPED_TRACE(row.type);
    // Each row has its own engine and store, so the key flipped by one switch cannot colour the
    // result of the other.
    engine::Engine e(engine::EngineConfig{}, engine::PrefStore::inMemory());
    game::registerClasses(e.registry());
    std::string error;
    // The button's target is the id of its own object, so the press reaches the row's component
    // beside it. The state text is linked by id too. All widgets start disabled, so anything
    // enabled later was enabled by the component.
    ASSERT_TRUE(e.loadSceneText(std::string(R"({"objects": [
      {"name": "MoreDialog", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]},
      {"name": "SwitchButton", "id": "switch", "components": [{"type": "RectTransform"},
        {"type": "Image", "enabled": false},
        {"type": "Button", "enabled": false, "label": "Switch",
         "onClick": {"target": "switch", "handler": ")") + row.handler + R"("}},
        {"type": ")" + row.type + R"(", "state": "state"}]},
      {"name": "SwitchState", "id": "state", "components": [{"type": "RectTransform"},
        {"type": "Text", "enabled": false}]}]})",
                                error))
        << error;
    engine::GameObject& sw = *e.scene().find("SwitchButton");
    auto* button = sw.getComponent<engine::Button>();
    auto* state = e.scene().find("SwitchState")->getComponent<engine::Text>();
    // True only with picture, button and state text all enabled.
    auto shown = [&] { return sw.getComponent<engine::Image>()->enabled() && button->enabled() && state->enabled(); };
    ASSERT_TRUE(e.frame());
    EXPECT_FALSE(shown());
    EXPECT_FALSE(button->press()) << "a hidden switch cannot be pressed";

    // The switch takes its cue from the panel's Image, and does so in a frame, hence the frame
    // before the check.
    e.scene().find("MoreDialog")->getComponent<engine::Image>()->setEnabled(true);
    ASSERT_TRUE(e.frame());
    EXPECT_TRUE(shown());
    EXPECT_EQ(state->content, "OFF");
    const struct {
      int stored;
      int written;
      const char* shows;
    } presses[] = {{0, 1, "ON"}, {1, 0, "OFF"}, {7, 1, "ON"}};  // only exactly 1 counts as on
    for (const auto& p : presses) {
      // Overwrites what the case before left, so every press starts from `stored`. The 7 reads as
      // off and the press writes 1, not 0.
      e.store().setInt(row.key, p.stored);
      ASSERT_TRUE(button->press());
      EXPECT_EQ(e.store().getInt(row.key), p.written) << "from " << p.stored;
      ASSERT_TRUE(e.frame());
      EXPECT_EQ(state->content, p.shows) << "from " << p.stored;
    }

    e.scene().find("MoreDialog")->getComponent<engine::Image>()->setEnabled(false);
    ASSERT_TRUE(e.frame());
    EXPECT_FALSE(shown());
  }
}

// A headless run of the real content on the store in `dir`; the dump events.
std::vector<nlohmann::json> dumps(const fs::path& dir, const std::string& args, const std::string& script) {
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the program starts.
  std::ofstream(dir / "s.txt") << script;
  std::ostringstream cmd;
  // The store file stays in `dir`. A second call with the same directory therefore starts with the
  // settings the first run saved.
  cmd << "'" << ZORVIKA_BINARY << "' --headless --seed 3 --content '" << ZORVIKA_SOURCE_DIR << "/content' --store '"
      << (dir / "p.db").string() << "' " << args << " --script '" << (dir / "s.txt").string() << "' --events '"
      << (dir / "e.jsonl").string() << "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
  std::ifstream in(dir / "e.jsonl");
  std::vector<nlohmann::json> out;
  // The event file holds one JSON object a line; other events are read and dropped.
  for (std::string line; std::getline(in, line);)
    if (auto e = nlohmann::json::parse(line); e["event"] == "dump") out.push_back(e);
  return out;
}

// The marks of the dumped balls; a rolling ball's must be its colour's.
std::vector<int> dumpedMarks(const nlohmann::json& dump) {
  std::vector<int> out;
  for (const auto& o : dump["objects"]) {
    const auto& c = o["components"];
    if (!c.contains("ColourMark") || !c.contains("MeshRenderer")) continue;
    // Templates are counted here as well; only rolling balls go through the colour check below.
    out.push_back(c["MeshRenderer"]["mark"]);
    if (c.contains("EnemyManager2") && std::string(o["tag"]).find("Orig") == std::string::npos) {
      EXPECT_EQ(c["MeshRenderer"]["mark"], ColourMark::markOf(c["EnemyManager2"]["matNo"])) << o["name"];
    }
  }
  return out;
}

// The process id keeps test programs running side by side apart. The destructor also clears the
// directory when a failed ASSERT leaves the test early.
struct RunDir {
  fs::path path = fs::temp_directory_path() / ("zorvika-marks-" + std::to_string(::getpid()));
  RunDir() { fs::create_directories(path); }
  ~RunDir() { fs::remove_all(path); }
};

TEST(ColourMarkRun, DumpShowsEachBallsMarkAmongItsRendererFields) {
  RunDir dir;
  auto d = dumps(dir.path, "--set zorv_currentLvl=2 --set zorv_colourMarks=1 --scene 2 --until 6.1", "@6 dump\n");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_GE(dumpedMarks(d[0]).size(), 8u);  // five templates and some rolling balls
}

TEST(ColourMarkRun, MoreDialogSwitchMarksAtOnceAndAfterARestartInAMap) {
  RunDir dir;
  const std::string consent = "--set-string zorv_max_ad_content_rating=G --set zorv_npa=1 ";
  // The second dump has the same time as the click and follows it in the script, so it catches the
  // marks before any later frame could set them.
  auto menu = dumps(dir.path, consent + "--until 2",
                    "@0.5 dump\n@1 press OnMoreClick\n@1.2 click ColourMarksButton\n@1.2 dump\n");
  ASSERT_EQ(menu.size(), 2u);
  const std::vector<int> before = dumpedMarks(menu[0]), after = dumpedMarks(menu[1]);
  ASSERT_EQ(before.size(), 6u) << "the menu's six balls";
  EXPECT_EQ(std::count(before.begin(), before.end(), 0), 6);
  EXPECT_EQ(std::set<int>(after.begin(), after.end()).size(), 6u) << "six marks, in the frame of the click";
  // Needed beside the count of six: six different values could still include 0, which is no mark.
  EXPECT_EQ(std::count(after.begin(), after.end(), 0), 0);

  // Same directory, but no colour mark setting on the command line: only the saved store can
  // switch the marks on in this run.
  auto map = dumps(dir.path, "--set zorv_currentLvl=2 --scene 2 --until 6.1", "@6 dump\n");
  ASSERT_EQ(map.size(), 1u);
  const std::vector<int> marks = dumpedMarks(map[0]);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), 0), 0) << "the next run, in a map";
}

}  // namespace
