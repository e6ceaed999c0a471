// Every map's spawns show their balls: each ball a spawn point lets go is in
// clear sight of the play camera (on screen, big enough, nothing drawn in
// front) within its first second, on a desktop window and on a wide phone.
// Lanes that start under cover (Road's tunnel, Tube's side tubes) are roofed
// with glass; Parking's upper deck stands high enough to see under.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ShippedMap.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/actors/BallTable.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/RoundEvents.h"
#include "game/tools/BallView.h"

namespace {

struct Screen {
  const char* name;
  int width, height;
};
// 1280x720 as the window opens; 915x412 CSS pixels at a device ratio of 2.6.
constexpr Screen kScreens[] = {{"window", 1280, 720}, {"phone", 2379, 1071}};
constexpr int kFrames = 60 * 12;  // the balls let go in the first twelve seconds
constexpr int kFirstSecond = 60;


bool liveBall(const engine::GameObject& o) {
  return o.layer() == game::BallTable::kLayer && o.tag().size() == 6 && o.tag().rfind("Enemy", 0) == 0 &&
         o.activeInHierarchy();
}

TEST(SpawnSight, EverySpawnShowsItsBallsWithinTheirFirstSecond) {
  for (int map = 1; map <= 9; ++map) {
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE("map " + std::to_string(map) + " on the " + screen.name);
      std::string error;
      auto e = loadShippedMap(map, error);
      ASSERT_TRUE(e) << error;
      e->screen().setSize(screen.width, screen.height);
      engine::Scene& scene = e->scene();
      game::BallView view;
      std::vector<game::SeenBall> seen;
      std::map<std::uint64_t, int> born;  // ball id -> frame it was first live
      std::set<std::uint64_t> sighted;
      std::map<std::string, int> hidden;  // spawn tag -> balls never seen in their first second
      for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_TRUE(e->frame());
        game::GameController* game = game::RoundEvents::of(scene).controller();
        auto* camera = game && game->camera ? game->camera->getComponent<engine::Camera>() : nullptr;
        ASSERT_TRUE(camera) << "no play camera";
        view.look(scene, e->screen(), *camera, camera->transform().position(), 1000, seen);
        for (const game::SeenBall& b : seen) sighted.insert(b.id);
        for (const auto& o : scene.objects()) {
          if (!liveBall(*o)) continue;
          auto [it, fresh] = born.try_emplace(o->id(), frame);
          if (!fresh && frame - it->second == kFirstSecond && !sighted.count(o->id())) ++hidden[o->tag()];
        }
      }
      EXPECT_GT(born.size(), 3u) << "balls were let go";
      for (const auto& [tag, n] : hidden) ADD_FAILURE() << n << " balls of " << tag << " unseen in their first second";
    }
  }
}

}  // namespace
