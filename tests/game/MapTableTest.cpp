// MapTable: the views that read the one map table (the levels dialog, the
// scene of each map, the unlock chain, the record keys) hold exactly the
// nine rows of the game, spelt as the stored keys are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/maps/MapTable.h"
#include "game/menu/MapList.h"

using namespace game;

namespace {

std::string str(const char* s) { return s ? s : "-"; }

// The levels dialog's rows follow from the map table: each map's widgets are
// named after it, the first has no lock, and each row's map is opened by the
// one before it (Rock, outside the chain, has no row).
TEST(MapTable, LevelsDialogListsTheChainInMapOrder) {
  int previous = 0;
  for (const game::MapEntry& m : game::kMapList) {
    ASSERT_TRUE(MapTable::has(m.map)) << m.map;
    const std::string name = MapTable::at(m.map).name;
    EXPECT_EQ(str(m.button), name + "Button");
    EXPECT_EQ(str(m.label), name + "Text");
    if (previous == 0) {
      EXPECT_EQ(str(m.lockImage), "-") << name << " is open from the start";
      EXPECT_EQ(str(m.unlockKey), "-");
    } else {
      EXPECT_EQ(str(m.lockImage), name + "LockedImage");
      EXPECT_EQ(str(m.unlockKey), name + "UnLocked");
      const Unlock* u = MapTable::unlock(previous);
      ASSERT_NE(u, nullptr) << "winning map " << previous << " opens nothing";
      EXPECT_EQ(u->nextMap, m.map);
      EXPECT_EQ(str(u->key), str(m.unlockKey));
    }
    EXPECT_GT(m.map, previous) << "in map order";
    previous = m.map;
  }
  EXPECT_EQ(MapTable::unlock(previous), nullptr) << "the last map opens nothing";
  EXPECT_EQ(std::size(game::kMapList), static_cast<std::size_t>(MapTable::kMaps - 1)) << "every map but Rock";
}

TEST(MapTable, RockAndRiverShareAScene) {
  std::vector<int> scenes;
  for (int map = 0; map <= 10; ++map) scenes.push_back(game::sceneOfMap(map));
  EXPECT_EQ(scenes, (std::vector<int>{-1, 1, 2, 3, 4, 5, 5, 6, 7, 8, -1}));
  static_assert(game::sceneOfMap(6) == 5);
}

TEST(MapTable, AWinOpensTheNextMapOfTheChain) {
  std::vector<std::string> chain;
  for (int map = 0; map <= 10; ++map) {
    const Unlock* u = MapTable::unlock(map);
    chain.push_back(u ? str(u->key) + " " + std::to_string(u->nextMap) : "-");
  }
  const std::vector<std::string> expected = {
      "-", "RoadUnLocked 2", "DesertUnLocked 3", "CityUnLocked 4", "RiverUnLocked 6", "-",
      "ParkingUnLocked 7", "TubeUnLocked 8", "HillUnLocked 9", "-", "-",
  };
  EXPECT_EQ(chain, expected);
}

TEST(MapTable, RecordKeysAreTheMapNameAndTheRecord) {
  for (int map = 1; map <= MapTable::kMaps; ++map) {
    const MapRecordKeys* keys = MapTable::records(map);
    ASSERT_NE(keys, nullptr);
    const std::string name = MapTable::row(map)->name;
    EXPECT_EQ(str(keys->score), name + "Score");
    EXPECT_EQ(str(keys->time), name + "Time");
    EXPECT_EQ(str(keys->difficulty), name + "Difficulty");
  }
  EXPECT_EQ(MapTable::records(0), nullptr);
  EXPECT_EQ(MapTable::records(10), nullptr);
  EXPECT_EQ(MapTable::find(0), nullptr);
}

}  // namespace
