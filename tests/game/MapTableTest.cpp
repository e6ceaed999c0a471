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

TEST(MapTable, LevelsDialogListsEightMapsInMapOrder) {
  std::vector<std::string> rows;
  for (const game::MapEntry& m : game::kMapList)
    rows.push_back(std::to_string(m.map) + " " + str(m.button) + " " + str(m.label) + " " + str(m.lockImage) + " " +
                   str(m.unlockKey));
  const std::vector<std::string> expected = {
      "1 BiohazardButton BiohazardText - -",
      "2 RoadButton RoadText RoadLockedImage RoadUnLocked",
      "3 DesertButton DesertText DesertLockedImage DesertUnLocked",
      "4 CityButton CityText CityLockedImage CityUnLocked",
      "6 RiverButton RiverText RiverLockedImage RiverUnLocked",
      "7 ParkingButton ParkingText ParkingLockedImage ParkingUnLocked",
      "8 TubeButton TubeText TubeLockedImage TubeUnLocked",
      "9 HillButton HillText HillLockedImage HillUnLocked",
  };
  EXPECT_EQ(rows, expected);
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
