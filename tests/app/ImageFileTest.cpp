// ImageFile without a window: a picture too big to decode is refused from its
// header, and a write the disk cuts short leaves no picture behind.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/AppRun.h"
#include "engine/render/server/ImageFile.h"

namespace fs = std::filesystem;

namespace {

// A PNG signature and header chunk claiming `side` x `side` RGBA pixels
// (stb_image reads the size without checking the CRC).
std::string pngHeader(std::uint32_t side) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (int twice = 0; twice < 2; ++twice)
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((side >> shift) & 0xff);
  png += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  return png;
}

}  // namespace

TEST(ImageFile, HugePictureIsRefusedBeforeItIsDecoded) {
  apprun::TempDir dir;
  apprun::writeFile(dir / "huge.png", pngHeader(16000) + std::string(4096, '\0'));
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  EXPECT_FALSE(engine::readImage(dir / "huge.png", w, h, rgba, error));
  EXPECT_NE(error.find("huge.png: 16000x16000 pixels, more than the 4096x4096 an image may have"), std::string::npos)
      << error;
  EXPECT_TRUE(rgba.empty());
}

TEST(ImageFile, WriteCutShortLeavesTheOldPictureAndNoPart) {
  apprun::TempDir dir;
  const fs::path png = dir / "shot.png";
  apprun::writeFile(png, "old");
  std::vector<std::uint8_t> noise(256 * 256 * 4);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
  // A file size limit stands in for a full disk: writes past it fail (EFBIG).
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool wrote = engine::writePng(png, 256, 256, noise, error);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(wrote);
  EXPECT_NE(error.find("cannot write " + png.string() + ": File too large"), std::string::npos) << error;
  EXPECT_EQ(apprun::readFile(png), "old");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"shot.png"}));
  // Room again: the picture lands whole.
  EXPECT_TRUE(engine::writePng(png, 256, 256, noise, error)) << error;
  int w = 0, h = 0;
  std::vector<std::uint8_t> back;
  EXPECT_TRUE(engine::readImage(png, w, h, back, error)) << error;
  EXPECT_EQ(back, noise);
}
