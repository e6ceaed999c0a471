// SceneLoaderFuzz: feeds arbitrary bytes to the scene loader, with the game's
// classes registered, so a malformed scene file can never crash the loader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "game/GameClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine* engine = [] {
    auto* e = new engine::Engine(engine::EngineConfig{}, engine::PrefStore::inMemory());
    game::registerClasses(e->registry());
    return e;
  }();
  std::string error;
  engine->loadSceneText(std::string(reinterpret_cast<const char*>(data), size), error);
  return 0;
}
