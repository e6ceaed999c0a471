// SettingsFuzz: feeds arbitrary bytes as content/settings.json to the
// settings reader, so a malformed settings file only ever turns services off.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/services/ServiceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader takes a file, as the game gives it one.
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("zorvika-settings-fuzz-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
  std::vector<std::string> problems;
  game::ServiceSettings settings = game::ServiceSettings::read(file, problems);
  // What the game would use of it: every id's form was checked on reading.
  if (settings.gamesService)
    for (const std::string& id : settings.games.achievements)
      if (!id.empty() && !game::GamesIds::wellFormed(id)) __builtin_trap();
  if (settings.gamesService && !game::GamesIds::wellFormed(settings.games.leaderboard)) __builtin_trap();
  return 0;
}
