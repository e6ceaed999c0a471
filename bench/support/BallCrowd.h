// BallCrowd: keeps a crowd of the map's own balls live for the benches, as
// template copies the way the spawner makes them.
#pragma once

namespace engine {
class Scene;
}

namespace bench {

// Balls on the tap layer not yet removed (the five templates excluded).
int liveBalls(engine::Scene& scene);
// Up to one more ball per spawn point until `target` are live; `frame`
// spreads them a little so they do not overlap.
void topUpBalls(engine::Scene& scene, int target, int frame);
// Switches the player's trigger off, so that a crowd rolls past instead of
// ending the game.
void disablePlayerTrigger(engine::Scene& scene);

}  // namespace bench
