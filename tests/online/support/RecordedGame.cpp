// RecordedGame: the store lives in a folder of its own, removed after, so
// no player's save is touched.
#include "RecordedGame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "online/Secrets.h"

namespace onlinetest {

// Plays a whole game on each call and keeps nothing between calls, so a caller that needs the
// bytes more than once should hold on to them. An empty result means that playing or exporting
// failed.
std::string recordWonGame(const std::string& game) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zorvika-recorded-" + online::Secrets::randomHex(4));
  std::filesystem::create_directories(dir);
  const std::string store = (dir / "game.db").string();
  const std::string file = (dir / "game.replay").string();
  const std::string play = game + " --headless --store " + store +
                           " --set zorv_currentLvl=1 --scene 1 --autoplay --until 190 --events /dev/null >/dev/null";
  const std::string save = game + " replay-export " + store + " 1 " + file + " >/dev/null";
  std::string bytes;
  // The order matters: the export reads game number 1 from the store that the play has just
  // filled.
  if (std::system(play.c_str()) == 0 && std::system(save.c_str()) == 0) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove_all(dir);
  return bytes;
}

}  // namespace onlinetest
