// --draw-from: a window plays on the steady clock without drawing until the
// given engine second, then draws every frame, so a shot late in a game is taken.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WindowDrawFrom, NothingIsDrawnBeforeItAndEveryFrameAfter) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  const fs::path dir = fs::temp_directory_path() / ("zorvika-draw-from-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "s.txt") << "@2 screenshot " << (dir / "early.png").string() << "\n"
                               << "@20.05 screenshot " << (dir / "late.png").string() << "\n"
                               << "@20.1 screenshot " << (dir / "later.png").string() << "\n"
                               << "@20.1 dump\n@20.2 quit\n";
  std::ostringstream cmd;
  cmd << "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '" << ZORVIKA_BINARY
      << "' --draw-from 20 --map 1 --autoplay swipe --content '" << ZORVIKA_SOURCE_DIR << "/content' --store '"
      << (dir / "p.db").string() << "' --set-string zorv_max_ad_content_rating=G --set zorv_npa=1 --script '"
      << (dir / "s.txt").string() << "' --events '" << (dir / "e.jsonl").string() << "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0);
  const std::string events = slurp(dir / "e.jsonl");
  EXPECT_FALSE(fs::exists(dir / "early.png"));
  EXPECT_NE(events.find("no frame has been drawn yet"), std::string::npos) << "the early shot found a drawn frame";
  EXPECT_TRUE(fs::exists(dir / "late.png"));
  EXPECT_TRUE(fs::exists(dir / "later.png"));
  // The game went on through the quiet frames: the built-in player earned coins.
  EXPECT_NE(events.find("\"key\":\"OverallScore\""), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
