// Full screen: the real game on a screen of another size than the window's
// default fills the whole screen with the whole game, not a cropped corner.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/server/ImageFile.h"

namespace {

namespace fs = std::filesystem;

struct ScreenCase {
  int width, height;
};

void PrintTo(const ScreenCase& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class WindowFullscreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(WindowFullscreen, TheMenuFillsTheScreen) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  const ScreenCase s = GetParam();
  const fs::path dir = fs::temp_directory_path() /
                       ("zorvika-fullscreen-" + std::to_string(::getpid()) + "-" + std::to_string(s.width));
  fs::create_directories(dir);
  std::ofstream(dir / "s.txt") << "@1 screenshot " << (dir / "menu.png").string() << "\n@1.2 quit\n";
  std::ostringstream cmd;
  // A display of its own, of the case's size; the GL driver's leaks at exit cannot be suppressed.
  cmd << "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 " << s.width << "x" << s.height << "x24' '"
      << ZORVIKA_BINARY << "' --fullscreen --content '" << ZORVIKA_SOURCE_DIR << "/content' --store '"
      << (dir / "p.db").string() << "' --script '" << (dir / "s.txt").string() << "' --events /dev/null >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  ASSERT_TRUE(engine::readImage(dir / "menu.png", w, h, rgba, error)) << error;
  EXPECT_EQ(w, s.width);
  EXPECT_EQ(h, s.height);
  // The menu has no black of its own: black is screen the game left undrawn.
  std::size_t black = 0;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (rgba[i] < 8 && rgba[i + 1] < 8 && rgba[i + 2] < 8) ++black;
  EXPECT_LT(black, rgba.size() / 4 / 100) << "more than 1 % of the screen undrawn";
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowFullscreen, ::testing::Values(ScreenCase{1920, 1080}, ScreenCase{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
