// BallCrowd: keeps a crowd of the map's own balls live, as template copies
// made the way the spawner makes them: the benches' and the browser page's
// 200-ball measurements.
#pragma once

namespace engine {
class Scene;
}

namespace game {

class BallCrowd {
 public:
  // Balls on the tap layer not yet removed (the five templates excluded).
  static int live(engine::Scene& scene);
  // Up to one more ball per spawn point until `target` are live; `frame`
  // spreads them a little so they do not overlap.
  static void topUp(engine::Scene& scene, int target, int frame);
  // Switches the player's trigger off, so that a crowd rolls past instead of
  // ending the game.
  static void disablePlayerTrigger(engine::Scene& scene);
};

}  // namespace game
