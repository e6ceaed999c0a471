// SceneIndex: the scene list of a content folder, read from
// scenes/index.json ({"scenes": ["menu.json", ...]}, relative to scenes/).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

class SceneIndex {
 public:
  // False with a message naming the file when it is missing or malformed.
  static bool read(const std::filesystem::path& contentDir, std::vector<std::filesystem::path>& scenes,
                   std::string& error);
};

}  // namespace app
