// ContentResolver: the folder and extension of each kind, and the check that
// keeps a name from reaching outside the content folder (SceneFile's).
#include "engine/core/ContentResolver.h"

#include "engine/core/SceneFile.h"

namespace engine {

bool ContentResolver::find(Kind kind, const std::string& name, std::filesystem::path& file, std::string& why) const {
  if (kind == Kind::Sound) file = root_ / "sounds" / (name + ".wav");
  else file = root_ / (kind == Kind::Image ? "images" : "textures") / (name + ".png");
  return SceneFile::check(root_, file, why);
}

}  // namespace engine
