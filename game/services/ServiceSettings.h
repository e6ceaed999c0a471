// ServiceSettings: the account identifiers of the build (ad units, test
// device, games-service ids, store application id) from content/settings.json.
// A service whose settings are missing or malformed is left off.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/services/GamesIds.h"

namespace game {

struct AdUnits {
  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string rewardedVideoUnitId;
  std::string testDeviceId;
};

class ServiceSettings {
 public:
  std::optional<AdUnits> ads;       // absent: the game runs without ads
  bool gamesService = false;        // `games` filled and well formed
  GamesIds games;                    // empty unless every id is well formed
  // The online games server ("gamesServer", optional); empty: the
  // in-process service alone.
  std::string gamesServer;
  std::optional<std::string> storeApplicationId;
  // The id as the file has it, kept when malformed so messages can name it.
  std::string storeApplicationIdAsWritten;

  // Reads the file; each setting that is missing or malformed adds one line
  // naming it to `problems`. Fills `games` when its ids are all good.
  static ServiceSettings read(const std::filesystem::path& file, std::vector<std::string>& problems);
};

}  // namespace game
