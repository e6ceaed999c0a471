// SceneLoaderFuzz: feeds arbitrary bytes to the scene loader, with the game's
// classes registered and a content folder of parts to include (the game's own
// and hostile ones), so a malformed scene file can never crash the loader.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/GameClasses.h"

namespace {

namespace fs = std::filesystem;

fs::path contentFolder() {
  static const fs::path dir = fs::temp_directory_path() / ("zorvika-fuzz-" + std::to_string(::getpid()));
  return dir;
}

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The game's parts plus parts that loop, nest deep, fan out, point outside
// the folder or never answer. Inputs name them as "parts/<name>.json".
void makeContent() {
  const fs::path parts = contentFolder() / "scenes" / "parts";
  fs::create_directories(parts);
  fs::copy(fs::path(ZORVIKA_SOURCE_DIR) / "content" / "scenes" / "parts", parts, fs::copy_options::overwrite_existing);
  write(parts / "loop.json", R"({"include": ["loop.json"]})");
  write(parts / "fan.json", R"({"include": ["hud.json", {"file": "hud.json", "override": {"x": {}}}, "fan.json",
                               "templates.json", "templates.json", "dialogs.json"]})");
  write(parts / "ids.json", R"({"objects": [{"name": "A", "id": "a", "children": [{"name": "B", "id": "b",
                               "components": [{"type": "Text", "content": "x"}]}]}]})");
  std::error_code ec;
  fs::create_symlink("ids.json", parts / "alias.json", ec);
  fs::create_symlink("/etc/hostname", parts / "out.json", ec);
  fs::create_symlink("/dev/zero", parts / "zero.json", ec);
  ::mkfifo((parts / "fifo.json").c_str(), 0600);
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(contentFolder(), ignored);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine* engine = [] {
    makeContent();
    engine::EngineConfig config;
    config.contentDir = contentFolder();
    auto* e = new engine::Engine(std::move(config), engine::PrefStore::inMemory());
    game::registerClasses(e->registry());
    return e;
  }();
  std::string error;
  engine->loadSceneText(std::string(reinterpret_cast<const char*>(data), size), error);
  return 0;
}
