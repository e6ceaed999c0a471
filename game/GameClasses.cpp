// GameClasses: the scene names of the gameplay, ball, prop, HUD and menu
// classes; a class a scene names must be declared here.
#include "game/GameClasses.h"

#include "engine/core/Registry.h"
#include "game/actors/ColourMark.h"
#include "game/actors/KillVolume.h"
#include "game/actors/Ball.h"
#include "game/actors/Gate.h"
#include "game/actors/Spinner.h"
#include "game/gameplay/GameController.h"
#include "game/hud/MapDialogs.h"
#include "game/hud/GoalHud.h"
#include "game/hud/StepAnnouncer.h"
#include "game/hud/SpeedGauge.h"
#include "game/hud/RewardText.h"
#include "game/menu/AgeGate.h"
#include "game/menu/RatePrompt.h"
#include "game/menu/ColourMarksSwitch.h"
#include "game/hud/ChainCounter.h"
#include "game/hud/EdgeWarning.h"
#include "game/hud/HitPops.h"
#include "game/hud/SpawnGlow.h"
#include "game/hud/StepBanner.h"
#include "game/hud/ViewShake.h"
#include "game/hud/WinPop.h"
#include "game/menu/Menu.h"
#include "game/menu/MenuBackdrop.h"
#include "game/menu/MotionSwitch.h"
#include "game/menu/MenuStartUp.h"
#include "game/services/ContinueVideo.h"
#include "game/services/MenuAds.h"
#include "game/services/Leaderboard.h"

namespace game {

// Ties each behaviour class to the string that scene files use for it. The string is the contract
// with content: a C++ class can be renamed freely, but changing its string breaks the scenes that
// name it. Many pairs differ, so search by the string when starting from a scene. Call it once the
// engine exists and before the first scene loads, as the scene fuzzer does.
void registerClasses(engine::Registry& registry) {
  registry.declare<GameController>("PlayerManager");
  // Scenes attach a ball under this name, while the ball's tag, such as "Enemy1", separately picks
  // its BallTable row.
  registry.declare<Ball>("EnemyManager2");
  registry.declare<KillVolume>("Destroy");
  registry.declare<Gate>("GateManager");
  registry.declare<Spinner>("Rotate");
  registry.declare<ColourMark>("ColourMark");
  registry.declare<ColourMarksSwitch>("ColourMarksSwitch");
  // SceneLookup reports a missing component by its registered name, so a "TextPoints" object
  // without a RewardText is logged as having no TextManager.
  registry.declare<RewardText>("TextManager");
  // Easily confused with the line above: "RewardTextAnimator" gives a StepAnnouncer, not a
  // RewardText.
  registry.declare<StepAnnouncer>("RewardTextAnimator");
  registry.declare<SpeedGauge>("SpeedIndicatorAnim");
  registry.declare<MapDialogs>("GamePlayControls");
  registry.declare<GoalHud>("GoalHud");
  registry.declare<HitPops>("HitPops");
  registry.declare<ChainCounter>("ChainCounter");
  registry.declare<ViewShake>("ViewShake");
  registry.declare<StepBanner>("StepBanner");
  registry.declare<SpawnGlow>("SpawnGlow");
  registry.declare<EdgeWarning>("EdgeWarning");
  registry.declare<WinPop>("WinPop");
  registry.declare<MotionSwitch>("MotionSwitch");
  // The game:: prefix changes nothing inside this namespace.
  registry.declare<game::Menu>("Menu");
  registry.declare<game::MenuStartUp>("ResourceManager");
  registry.declare<game::AgeGate>("Age");
  registry.declare<RatePrompt>("CheckSession");
  registry.declare<MenuBackdrop>("MenuBackdrop");
  registry.declare<MenuAds>("AdMobRun");
  registry.declare<ContinueVideo>("AdMobReward");
  registry.declare<Leaderboard>("Leaderboard");
}

}  // namespace game
