// MapChoice: the game's maps as the command line names them (--map NAME or
// NUMBER, --list-maps) and the check that a run's scene and stored map agree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

class MapChoice {
 public:
  struct Map {
    int number;         // what the store keeps under key()
    std::string name;   // as the game shows it ("Biohazard")
    int scene;          // the scene index the map loads
    int opens;          // the map a win opens; 0: none
    bool listed;        // it has a button in the map list
  };

  MapChoice() = default;
  MapChoice(std::string key, std::vector<Map> maps) : key_(std::move(key)), maps_(std::move(maps)) {}

  // The store key of the chosen map; empty when the game has no maps.
  const std::string& key() const { return key_; }
  const std::vector<Map>& maps() const { return maps_; }
  // By number ("1") or by name in any case ("biohazard"); null when none is.
  const Map* find(std::string_view text) const;
  // --list-maps: one line a map, in map order.
  std::string list() const;
  // "1 biohazard, 2 road, ... or 9 hill", for the error of an unknown --map.
  std::string spoken() const;
  // A warning naming both when `scene` is a map's scene but the stored map
  // loads another one (or no map is stored); empty when they agree or the
  // scene is no map's.
  std::string disagreement(int scene, int storedMap) const;

 private:
  const Map* byNumber(int number) const;
  std::string sceneOwners(int scene) const;

  std::string key_;
  std::vector<Map> maps_;
};

}  // namespace app
