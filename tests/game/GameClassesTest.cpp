// GameClasses: the scene contract of every registered class: its name, the
// fields a scene may set, and the handlers its buttons may call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/GameClasses.h"
#include "game/actors/BallTable.h"
#include "game/actors/ColourTable.h"
#include "game/maps/RampTable.h"

using namespace game;

namespace {

struct Contract {
  const char* name;
  std::size_t fields;
  std::vector<std::string> publicFields;  // in declaration order
  std::vector<std::string> handlers;
};

TEST(GameClasses, ScenesSeeTheDeclaredFieldsAndHandlers) {
  const Contract contracts[] = {
      // Four fields a ball template, three a colour, one a ramp step, and 39 of its own.
      {"PlayerManager", 4 * BallTable::kBalls + 3 * ColourTable::kColours + RampTable::kSteps + 39,
       {"cameraPause", "camera", "cameraEnd", "iniTime", "isKilled", "enemyDestroyEnabled", "greenBallMat",
        "redBallMat", "blueBallMat", "orangeBallMat", "yellowBallMat", "pinkBallMat"},
       {"GameOver", "SaveStats", "PauseGame", "ResumeGame", "PauseEnemies", "ResumeEnemies", "DestroyEnemies",
        "ResetGame", "ResetCameras"}},
      {"EnemyManager2", 7, {"matNo"}, {"DestroyItSelf", "PlayParticle"}},
      {"Destroy", 0, {}, {}},
      {"GateManager", 2, {}, {"ResetGates"}},
      {"Rotate", 0, {}, {}},
      {"TextManager", 7, {}, {}},
      {"RewardTextAnimator", 10, {"scaleSpeedMin", "scaleSpeedMax", "transformSpeedMin", "transformSpeedMax"},
       {"ActivateAnimation"}},
      {"SpeedIndicatorAnim", 5, {}, {}},
      {"GamePlayControls", 0, {},
       {"OnClickExit", "OnNoClickExit", "OnYesClickExit", "RestartClick", "ShowContinueDialog", "HideContinueDialog",
        "OnClickContinue", "OnClickWatchVideo", "OnClickCancelContinue", "ShowSuccessDialog", "HideSuccessDialog",
        "OnClickCancelSuccess"}},
  };
  engine::EngineConfig cfg;
  engine::Engine e(cfg, engine::PrefStore::inMemory());
  game::registerClasses(e.registry());
  for (const Contract& c : contracts) {
    SCOPED_TRACE(c.name);
    const engine::ClassInfo* info = e.registry().find(c.name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->fields().size(), c.fields);
    std::vector<std::string> publicFields, handlers;
    for (const auto& f : info->fields())
      if (f.isPublic) publicFields.push_back(f.name);
    for (const auto& h : info->handlers()) handlers.push_back(h.name);
    EXPECT_EQ(publicFields, c.publicFields);
    EXPECT_EQ(handlers, c.handlers);
  }
  // The mended guards close the controller's list, after every field a scene knows.
  const auto& fields = e.registry().find("PlayerManager")->fields();
  std::vector<std::string> last;
  for (std::size_t k = fields.size() - 4; k < fields.size(); ++k) last.push_back(fields[k].name);
  EXPECT_EQ(last, (std::vector<std::string>{"isLost", "isWon", "isHalted", "haltedAt"}));
}

// Each colour row names a material field the controller declares for scenes to fill.
TEST(GameClasses, EveryColourRowNamesAMaterialFieldOfTheController) {
  engine::EngineConfig cfg;
  engine::Engine e(cfg, engine::PrefStore::inMemory());
  game::registerClasses(e.registry());
  const engine::ClassInfo* info = e.registry().find("PlayerManager");
  ASSERT_NE(info, nullptr);
  for (int c = 0; c < ColourTable::kColours; ++c) {
    const engine::FieldInfo* f = info->field(ColourTable::at(c).materialField);
    ASSERT_NE(f, nullptr) << ColourTable::at(c).name;
    EXPECT_EQ(f->type, engine::FieldType::Material) << ColourTable::at(c).name;
    EXPECT_TRUE(f->isPublic) << ColourTable::at(c).name;
  }
}

}  // namespace
