// ContentResolver: the folder and extension of each kind, and the check that
// keeps a name from reaching outside the content folder (SceneFile's).
#include "engine/core/ContentResolver.h"

#include "engine/core/SceneFile.h"

namespace engine {

bool ContentResolver::find(Kind kind, const std::string& name, std::filesystem::path& file, std::string& why) const {
  if (kind == Kind::Sound) file = root_ / "sounds" / (name + ".wav");
  else file = root_ / (kind == Kind::Image ? "images" : "textures") / (name + ".png");
  if (SceneFile::check(root_, file, why)) return true;
  // A picture that is a photo of the game (a map's tile) is a JPEG: a PNG of it weighs several times more.
  if (kind != Kind::Image) return false;
  std::filesystem::path jpeg = file;
  jpeg.replace_extension(".jpg");
  std::string jpegWhy;
  if (!std::filesystem::exists(jpeg) || !SceneFile::check(root_, jpeg, jpegWhy)) return false;
  file = jpeg;
  return true;
}

}  // namespace engine
