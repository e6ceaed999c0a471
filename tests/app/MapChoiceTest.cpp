// MapChoice: a map is found by its number or by its name in any case, and a
// scene that is not the stored map's is named together with that map.
#include <gtest/gtest.h>

#include <string>

#include "app/MapChoice.h"

using app::MapChoice;

namespace {

// Two maps sharing a scene, as Rock and River do, and one scene of its own.
MapChoice threeMaps() {
  return MapChoice("map", {{1, "Biohazard", 1, 3, true}, {2, "Rock", 5, 0, false}, {3, "River", 5, 0, true}});
}

}  // namespace

TEST(MapChoice, FindsByNumberOrNameInAnyCase) {
  struct Case {
    const char* text;
    int number;  // 0: none
  } cases[] = {
      {"1", 1}, {"3", 3}, {"biohazard", 1}, {"RIVER", 3}, {"Rock", 2},
      {"0", 0}, {"4", 0}, {"-1", 0}, {"1x", 0}, {"", 0}, {"riv", 0}, {" 1", 0},
  };
  const MapChoice maps = threeMaps();
  for (const Case& c : cases) {
    const MapChoice::Map* m = maps.find(c.text);
    EXPECT_EQ(m ? m->number : 0, c.number) << "'" << c.text << "'";
  }
}

TEST(MapChoice, ListAndSpokenNamesFollowMapOrder) {
  const MapChoice maps = threeMaps();
  EXPECT_EQ(maps.list(),
            "1 Biohazard scene 1, a win opens 3 River, in the map list\n"
            "2 Rock scene 5, a win opens nothing, not in the map list\n"
            "3 River scene 5, a win opens nothing, in the map list\n");
  EXPECT_EQ(maps.spoken(), "1 biohazard, 2 rock or 3 river");
}

TEST(MapChoice, ASceneThatIsNotTheStoredMapsIsNamedWithIt) {
  struct Case {
    int scene;
    int stored;
    const char* says;  // empty: they agree
  } cases[] = {
      {1, 1, ""},
      {5, 2, ""},
      {5, 3, ""},  // a shared scene agrees with either map
      {0, 3, ""},  // the menu is no map's scene
      {9, 1, ""},  // nor a scene the table does not know
      {1, 3,
       "--scene 1 is the scene of 1 Biohazard, but the stored map (map) is 3 River, whose scene is 5: River's set-up "
       "plays in another scene; --map river sets both"},
      {5, 1, "--scene 5 is the scene of 2 Rock and 3 River, but the stored map (map) is 1 Biohazard"},
      {1, 0, "--scene 1 is the scene of 1 Biohazard, but the stored map (map) is 0, no map"},
  };
  const MapChoice maps = threeMaps();
  for (const Case& c : cases) {
    const std::string said = maps.disagreement(c.scene, c.stored);
    if (*c.says == '\0') EXPECT_EQ(said, "") << c.scene << " " << c.stored;
    else EXPECT_EQ(said.rfind(c.says, 0), 0u) << said;
  }
}
