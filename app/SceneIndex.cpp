// SceneIndex: parses and checks the index file; every problem names the file
// so a broken content folder is easy to find.
#include "app/SceneIndex.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace app {

bool SceneIndex::read(const std::filesystem::path& contentDir, std::vector<std::filesystem::path>& scenes,
                      std::string& error) {
  const std::filesystem::path dir = contentDir / "scenes";
  const std::filesystem::path file = dir / "index.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the scene list " + file.string();
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  const auto fail = [&](const std::string& why) {
    error = "bad scene list " + file.string() + ": " + why;
    return false;
  };
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    return fail("expected {\"scenes\": [\"file.json\", ...]}");
  if (doc["scenes"].empty()) return fail("it lists no scenes");
  scenes.clear();
  for (const auto& entry : doc["scenes"]) {
    if (!entry.is_string() || entry.get_ref<const std::string&>().empty())
      return fail("every scene must be a file name");
    scenes.push_back(dir / entry.get<std::string>());
  }
  return true;
}

}  // namespace app
