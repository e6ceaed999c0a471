// PictureCache: the sprites and mesh textures a scene names, each loaded once
// through the engine's content resolver into a renderer; a miss is told once.
#pragma once

#include <map>
#include <string>

#include "engine/render/SceneRenderer.h"
#include "engine/render/server/SpriteId.h"
#include "engine/render/server/TextureId.h"

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace app {

class PictureCache {
 public:
  // Both must outlive the cache and the scene renderers it is wired to.
  PictureCache(engine::Engine& engine, engine::Renderer& renderer) : engine_(engine), renderer_(renderer) {}
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // Points `scene`'s sprite and texture lookups at this cache.
  void wire(engine::SceneRenderer& scene);
  engine::SpriteId sprite(const std::string& name);
  engine::TextureId texture(const std::string& name);

 private:
  engine::Engine& engine_;
  engine::Renderer& renderer_;
  std::map<std::string, engine::SpriteId> sprites_;
  std::map<std::string, engine::TextureId> textures_;
};

}  // namespace app
