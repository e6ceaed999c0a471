// ContentResolver: a sound's, an image's or a texture's name maps to its file in the
// content folder, and names that lead out of it or to something that is not
// a file are refused with the reason.
#include <gtest/gtest.h>

#include "engine/core/ContentResolver.h"
#include "tests/support/AppRun.h"

namespace {

using apprun::TempDir;
using apprun::writeFile;
using engine::ContentResolver;
namespace fs = std::filesystem;

// Lays out one folder tree and runs each row of the table against it, checking three things
// together: whether the name is found, which path comes back, and how the reason for a refusal
// begins.
TEST(ContentResolver, FindsSoundsAndImagesOnlyInsideTheContentFolder) {
  TempDir dir;
  writeFile(dir / "content/sounds/pop.wav", "RIFF");
  writeFile(dir / "content/images/coin.png", "PNG");
  writeFile(dir / "content/images/map-road.jpg", "JPEG");
  writeFile(dir / "content/images/both.png", "PNG");
  writeFile(dir / "content/images/both.jpg", "JPEG");
  writeFile(dir / "content/textures/photo.jpg", "JPEG");
  // The link sits where an image's .jpg would be but leads out of the folder, so the row for away
  // expects the .png path to be reported as missing and the .jpg not to be taken.
  fs::create_symlink(dir / "outside.png", dir / "content/images/away.jpg");
  writeFile(dir / "content/textures/sand.png", "PNG");
  writeFile(dir / "outside.png", "PNG");
  fs::create_symlink(dir / "outside.png", dir / "content/images/linked.png");
  // A folder with a sound's file name: the path exists, so existence alone must not count as
  // found.
  fs::create_directories(dir / "content/sounds/folder.wav");
  const ContentResolver content(dir / "content");
  struct Case {
    ContentResolver::Kind kind;
    const char* name;
    const char* file;  // under the temporary folder
    const char* why;   // the start of the reason, or null when found
  };
  const Case cases[] = {
      {ContentResolver::Kind::Sound, "pop", "content/sounds/pop.wav", nullptr},
      {ContentResolver::Kind::Image, "coin", "content/images/coin.png", nullptr},
      {ContentResolver::Kind::Image, "pop", "content/images/pop.png", "cannot open the file"},
      {ContentResolver::Kind::Image, "map-road", "content/images/map-road.jpg", nullptr},
      {ContentResolver::Kind::Image, "both", "content/images/both.png", nullptr},
      {ContentResolver::Kind::Image, "away", "content/images/away.png", "cannot open the file"},
      {ContentResolver::Kind::Texture, "photo", "content/textures/photo.png", "cannot open the file"},
      {ContentResolver::Kind::Texture, "sand", "content/textures/sand.png", nullptr},
      {ContentResolver::Kind::Texture, "coin", "content/textures/coin.png", "cannot open the file"},
      {ContentResolver::Kind::Image, "../../outside", "content/images/../../outside.png",
       "it lies outside the content folder"},
      {ContentResolver::Kind::Image, "linked", "content/images/linked.png", "it lies outside the content folder"},
      {ContentResolver::Kind::Sound, "folder", "content/sounds/folder.wav", "it is a folder"},
  };
  for (const Case& c : cases) {
    fs::path file;
    std::string why;
    EXPECT_EQ(content.find(c.kind, c.name, file, why), c.why == nullptr) << c.name << ": " << why;
    // The path is compared on refusals too, as find() fills it in either way; for ../../outside it
    // must keep its .. parts, since paths compare part by part without being normalized.
    EXPECT_EQ(file, dir / c.file) << c.name;
    if (c.why) {
      // rfind from position 0 can match only at the start, so text after the expected words is
      // free to vary.
      EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.name << ": " << why;
    }
  }
}

}  // namespace
