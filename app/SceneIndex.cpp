// SceneIndex: parses and checks the index file; every problem names the file
// so a broken content folder is easy to find. The index and every scene it
// lists must be regular files inside the content folder.
#include "app/SceneIndex.h"

#include <nlohmann/json.hpp>

#include "engine/core/Printable.h"
#include "engine/core/SceneFile.h"

namespace app {

bool SceneIndex::read(const std::filesystem::path& contentDir, std::vector<std::filesystem::path>& scenes,
                      std::string& error) {
  const std::filesystem::path dir = contentDir / "scenes";
  const std::filesystem::path file = dir / "index.json";
  std::string text, why;
  if (!engine::SceneFile::read(contentDir, file, text, why)) {
    error = "cannot read the scene list " + file.string() + ": " + why;
    return false;
  }
  const auto fail = [&](const std::string& problem) {
    error = "bad scene list " + file.string() + ": " + problem;
    return false;
  };
  nlohmann::json doc;
  if (!engine::SceneFile::parse(text, doc, why)) return fail(why);
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    return fail("expected {\"scenes\": [\"file.json\", ...]}");
  if (doc["scenes"].empty()) return fail("it lists no scenes");
  scenes.clear();
  for (const auto& entry : doc["scenes"]) {
    if (!entry.is_string() || entry.get_ref<const std::string&>().empty())
      return fail("every scene must be a file name");
    const std::string& name = entry.get_ref<const std::string&>();
    if (!engine::SceneFile::check(contentDir, dir / name, why))
      return fail("scene " + std::to_string(scenes.size()) + " \"" + engine::Printable::cut(name) + "\": " + why);
    scenes.push_back(dir / name);
  }
  return true;
}

}  // namespace app
