// MapSceneLookup: a map scene that lacks an object or widget its code looks up
// goes on without it and logs the object and the handler; the shipped maps lack none.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "GameFixture.h"
#include "ShippedMap.h"
#include "game/menu/MapList.h"
#include "game/services/ContinueVideo.h"

using namespace game;

namespace {

// Takes one object or component out of a working map scene and checks that the game plays on and
// logs the miss. Each row of kLacks names what to remove, the step that makes the code look for it
// and the exact warning expected. sceneLacking edits the scene as JSON and the test loads that
// text, runs the first frame, drives the step and plays on. The last test does the reverse: it
// takes each shipped map through its dialogs and accepts no line in either log.
class MapSceneLookup;

// One row: what is missing, how to reach the code that needs it, and the warning that must appear
// word for word.
struct Lack {
  const char* name;
  const char* object;     // removed from the fixture scene
  const char* component;  // when set, only this component is taken off `object`
  void (MapSceneLookup::*drive)();
  const char* line;
};

void PrintTo(const Lack& l, std::ostream* os) { *os << l.name; }

// The fixture scene without one object, or one component of it, read through the loader's text path.
std::string sceneLacking(const Lack& l) {
  SceneOptions o;
  // Added so that the row removing the video component has one to remove, and so that the
  // rewarded-video step finds one to call. The text continues an existing component list, hence
  // the leading comma.
  o.serviceComponents = R"(, {"type": "AdMobReward"})";
  nlohmann::json scene = nlohmann::json::parse(mapSceneJson(o));
  auto& objects = scene["objects"];
  auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& obj) { return obj["name"] == l.object; });
  if (it == objects.end()) {
    // A name the scene doesn't have would leave nothing removed, so it is reported as a failure
    // and the scene is returned whole.
    ADD_FAILURE() << "the fixture scene has no object " << l.object;
    return scene.dump();
  }
  // A null component means that the whole object goes, with everything it carries.
  if (!l.component) {
    objects.erase(it);
  } else {
    auto& cs = (*it)["components"];
    // If no component has this type the scene stays whole, and the row then fails for want of its
    // warning.
    cs.erase(std::remove_if(cs.begin(), cs.end(), [&](const auto& c) { return c["type"] == l.component; }), cs.end());
  }
  return scene.dump();
}

class MapSceneLookup : public GameFixture, public ::testing::WithParamInterface<Lack> {
 public:
  // Empty because these rows' lookups happen in onStart, which has already run when the step is
  // driven.
  void setUpOnly() {}
  // Five seconds at 60 frames a second, time for the spawner to work with one template missing.
  void spawnForAWhile() { frames(300); }
  void coinForAGreenBall() { pm().UpdateStat(0); }
  // Puts the start 16 seconds back, so that the next onUpdate reaches the first difficulty step
  // without playing up to it.
  void firstStep() {
    set(pm(), "iniTime", now() - 16.0f);
    frame();
  }
  // With spawning off and 186 seconds on the clock, one frame is enough to win and to fill in the
  // success dialog.
  void gameWon() {
    set(pm(), "enemyCreate", false);
    set(pm(), "iniTime", now() - 186.0f);
    frame();
  }
  // With nothing to offer a continue, the loss is seen only in the controller.
  void ballReachesPlayer() {
    placeBall(3, {0.0f, 0.5f, -18.0f}).getComponent<engine::RigidBody>()->setVelocity({0.0f, 0.0f, -6.0f});
    // The stored offer count can't serve as the signal here, since the object that makes the offer
    // is the one removed.
    ASSERT_NE(framesUntil([&] { return pm().IsLostOrWon(); }, 120), -1) << "the ball never reached the player";
  }
  void gameOver() { pm().GameOver(); }
  void resetGame() { pm().ResetGame(); }
  void restart() { controls().RestartClick(); }
  void continueOffer() { controls().ShowContinueDialog(); }
  void successDialog() { controls().ShowSuccessDialog(); }
  void watchVideo() { controls().OnClickWatchVideo(); }
  void videoRewarded() {
    // The lookup of the player happens in the component's onUpdate and not in this handler, so a
    // frame must follow.
    scene().find("InternalServices")->getComponent<ContinueVideo>()->HandleRewardBasedVideoRewarded();
    frame();
  }
};

// The warnings tell a lookup by tag from one by name, and the two differ for one object: Ball3 is
// missed as the tag 'Enemy3Orig'. A removed component gives the third form, "has no".
const Lack kLacks[] = {
    {"Template", "Ball3", nullptr, &MapSceneLookup::spawnForAWhile,
     "PlayerManager.onStart: no object tagged 'Enemy3Orig'"},
    {"ScoreText", "ScoreText", nullptr, &MapSceneLookup::coinForAGreenBall,
     "PlayerManager.UpdateStat: no object tagged 'Score'"},
    {"RewardText", "TextPoints", nullptr, &MapSceneLookup::coinForAGreenBall,
     "PlayerManager.UpdateStat: no object tagged 'RewTxt'"},
    {"StepText", "DifficultyText", nullptr, &MapSceneLookup::firstStep,
     "PlayerManager.onUpdate: no object tagged 'DifText'"},
    {"SuccessTime", "SuccessTimeText", nullptr, &MapSceneLookup::gameWon,
     "PlayerManager.onUpdate: no object named 'SuccessTimeText'"},
    {"Services", "InternalServices", nullptr, &MapSceneLookup::ballReachesPlayer,
     "PlayerManager.onTriggerEnter: no object named 'InternalServices'"},
    {"BestCoins", "CoinsBestText", nullptr, &MapSceneLookup::gameOver,
     "PlayerManager.GameOver: no object named 'CoinsBestText'"},
    {"Gate", "Cube.003", nullptr, &MapSceneLookup::resetGame, "PlayerManager.ResetGame: no object named 'Cube.003'"},
    {"GaugeBehaviour", "SpeedGauge", "SpeedIndicatorAnim", &MapSceneLookup::resetGame,
     "PlayerManager.ResetGame: object 'SpeedGauge' has no SpeedIndicatorAnim"},
    {"PlayerForRestart", "Player", nullptr, &MapSceneLookup::restart,
     "GamePlayControls.RestartClick: no object tagged 'Player'"},
    {"PriceText", "GoldRequiredText", nullptr, &MapSceneLookup::continueOffer,
     "GamePlayControls.ShowContinueDialog: no object named 'GoldRequiredText'"},
    {"PayButton", "UseGoldButton", "Button", &MapSceneLookup::continueOffer,
     "GamePlayControls.ShowContinueDialog: object 'UseGoldButton' has no Button"},
    {"SuccessPanel", "SuccessDialog", nullptr, &MapSceneLookup::successDialog,
     "GamePlayControls.ShowSuccessDialog: no object named 'SuccessDialog'"},
    {"Video", "InternalServices", "AdMobReward", &MapSceneLookup::watchVideo,
     "GamePlayControls.OnClickWatchVideo: object 'InternalServices' has no AdMobReward"},
    {"PointsForBalls", "TextPoints", nullptr, &MapSceneLookup::setUpOnly,
     "EnemyManager2.onStart: no object named 'TextPoints'"},
    {"PopSound", "InternalServices", "AudioSource", &MapSceneLookup::setUpOnly,
     "EnemyManager2.onStart: object 'InternalServices' has no AudioSource"},
    {"PlayerForVideo", "Player", nullptr, &MapSceneLookup::videoRewarded,
     "AdMobReward.onUpdate: no object tagged 'Player'"},
};

// Each row: the scene is set up, driven through the code that uses the missing
// object, then played on; nothing crashes and the miss is logged.
TEST_P(MapSceneLookup, GoesOnWithoutTheObjectAndLogsIt) {
  const Lack& l = GetParam();
  // Stored before the load so that the scene starts with this map.
  store().setInt(prefs::kCurrentMap, 1);  // the map whose bounds the fixture scene fits
  std::string error;
  ASSERT_TRUE(engine().loadSceneText(sceneLacking(l), error)) << error;
  // The first frame runs onStart, where some of the rows' warnings are logged.
  frame();
  (this->*l.drive)();
  frames(30);
  const auto& lines = engine().warnings();
  // Searched for among all the warnings, because one missing object can be looked up in several
  // places.
  EXPECT_NE(std::find(lines.begin(), lines.end(), l.line), lines.end()) << l.line;
  EXPECT_TRUE(engine().log().lines().empty()) << "the log carries the games service's lines alone";
}

INSTANTIATE_TEST_SUITE_P(EachLookup, MapSceneLookup, ::testing::ValuesIn(kLacks),
                         [](const auto& info) { return std::string(info.param.name); });

// The shipped maps, driven through every ending and dialog, log nothing.
TEST(MapSceneLookupContent, TheGamesMapScenesHaveEveryObjectTheirCodeUses) {
  for (int map = 1; map <= MapTable::kMaps; ++map) {
    SCOPED_TRACE("map " + std::to_string(map));
    std::string error;
    const auto shipped = loadShippedMap(map, error);
    ASSERT_TRUE(shipped) << error;
    engine::Engine& e = *shipped;
    const auto run = [&e](int n) {
      for (int i = 0; i < n; ++i) e.frame(engine::FrameHooks{});
    };
    run(120);
    auto& pm = *e.scene().findWithTag("Player")->getComponent<GameController>();
    auto& controls = *e.scene().find("InternalServices")->getComponent<MapDialogs>();
    pm.UpdateStat(0);
    pm.onTriggerEnter(*e.scene().findWithTag("Player"));
    controls.OnClickWatchVideo();
    controls.OnClickCancelContinue();
    // The restart must come before the exit question, because a lost game doesn't open it.
    controls.RestartClick();
    controls.ShowSuccessDialog();
    controls.HideSuccessDialog();
    controls.OnClickExit();
    controls.OnNoClickExit();
    run(60);
    // Each stray line becomes its own failure, so one run shows all of a map's missing objects.
    for (const std::string& line : e.log().lines()) ADD_FAILURE() << line;
    for (const std::string& line : e.warnings()) ADD_FAILURE() << line;
  }
}

}  // namespace
