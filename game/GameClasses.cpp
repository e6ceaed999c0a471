// GameClasses: the scene names of the gameplay, ball, prop, HUD and menu
// classes; a class a scene names must be declared here.
#include "game/GameClasses.h"

#include "engine/core/Registry.h"
#include "game/actors/ColourMark.h"
#include "game/actors/Destroy.h"
#include "game/actors/EnemyManager2.h"
#include "game/actors/GateManager.h"
#include "game/actors/Rotate.h"
#include "game/gameplay/PlayerManager.h"
#include "game/hud/GamePlayControls.h"
#include "game/hud/GoalHud.h"
#include "game/hud/RewardTextAnimator.h"
#include "game/hud/SpeedIndicatorAnim.h"
#include "game/hud/TextManager.h"
#include "game/menu/Age.h"
#include "game/menu/CheckSession.h"
#include "game/menu/ColourMarksSwitch.h"
#include "game/menu/Menu.h"
#include "game/menu/ResourceManager.h"
#include "game/services/AdMobReward.h"
#include "game/services/AdMobRun.h"
#include "game/services/Leaderboard.h"

namespace game {

// Ties the name a scene file writes to a C++ type, one call per class, in whichever registry the
// caller passes; the function keeps no state, so the scene loader fuzzer can fill its own engine's
// registry with it too.
void registerClasses(engine::Registry& registry) {
  // A ball finds this class through the object tagged "Player"; without it a hit still plays and
  // removes the ball, but no slot is given back and no stat is counted.
  registry.declare<PlayerManager>("PlayerManager");
  registry.declare<EnemyManager2>("EnemyManager2");
  registry.declare<Destroy>("Destroy");
  registry.declare<GateManager>("GateManager");
  registry.declare<Rotate>("Rotate");
  registry.declare<ColourMark>("ColourMark");
  registry.declare<ColourMarksSwitch>("ColourMarksSwitch");
  registry.declare<TextManager>("TextManager");
  registry.declare<RewardTextAnimator>("RewardTextAnimator");
  registry.declare<SpeedIndicatorAnim>("SpeedIndicatorAnim");
  registry.declare<GamePlayControls>("GamePlayControls");
  registry.declare<GoalHud>("GoalHud");
  // Scene names carry no namespace: Zorvika::Menu is plain "Menu", so two classes from different
  // namespaces would need different strings here.
  registry.declare<Zorvika::Menu>("Menu");
  registry.declare<Zorvika::ResourceManager>("ResourceManager");
  registry.declare<Zorvika::Age>("Age");
  registry.declare<CheckSession>("CheckSession");
  registry.declare<AdMobRun>("AdMobRun");
  registry.declare<AdMobReward>("AdMobReward");
  registry.declare<Leaderboard>("Leaderboard");
}

}  // namespace game
