// PictureCache: one lookup for both kinds; the renderer's own error stands
// in when the file was found but could not be read.
#include "app/PictureCache.h"

#include <filesystem>
#include <ostream>

#include "engine/core/ContentResolver.h"
#include "engine/core/Engine.h"
#include "engine/render/server/Renderer.h"

namespace app {

namespace {

// Turns a picture's name into a renderer id, loading at most once per name. Sprites and textures
// share one lookup routine but keep separate maps, and the caller passes in the loading step.
// Scene renderers reach it through the callbacks they are given.
template <class Id, class Load>
Id resolve(engine::Engine& engine, engine::Renderer& renderer, std::map<std::string, Id>& cache,
           engine::ContentResolver::Kind kind, const char* what, const std::string& name, Load load) {
  // A new entry starts with a default id and stays in the map even when loading fails, so later
  // requests return that null id without another load or message.
  auto [it, fresh] = cache.try_emplace(name);
  if (fresh) {
    std::filesystem::path file;
    std::string why;
    if (engine.content().find(kind, name, file, why))
      it->second = load(file);
    else
      why = file.string() + ": " + why;
    if (it->second.isNull())
      engine.errors() << "zorvika: " << what << " '" << name << "': " << (why.empty() ? renderer.lastError() : why)
                      << "\n";
  }
  return it->second;
}

}  // namespace

void PictureCache::wire(engine::SceneRenderer& scene) {
  // The callbacks hold `this`, so the cache must still exist whenever the scene renderer calls
  // them.
  scene.setSpriteResolver([this](const std::string& name) { return sprite(name); });
  scene.setTextureResolver([this](const std::string& name) { return texture(name); });
}

engine::SpriteId PictureCache::sprite(const std::string& name) {
  return resolve(engine_, renderer_, sprites_, engine::ContentResolver::Kind::Image, "sprite", name,
                 [this](const std::filesystem::path& file) { return renderer_.loadSprite(file); });
}

engine::TextureId PictureCache::texture(const std::string& name) {
  return resolve(engine_, renderer_, textures_, engine::ContentResolver::Kind::Texture, "texture", name,
                 [this](const std::filesystem::path& file) { return renderer_.loadTexture(file); });
}

}  // namespace app
