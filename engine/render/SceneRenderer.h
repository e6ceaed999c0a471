// SceneRenderer: turns the scene's cameras, mesh renderers, particles and
// canvases into the renderer's plain draw list, reusing its buffers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/server/RenderFrame.h"

namespace engine {

class GameObject;
class Scene;

class SceneRenderer {
 public:
  // Turns a sprite name into a renderer sprite id (null: none); unset, sprites draw as flat colour.
  void setSpriteResolver(std::function<SpriteId(const std::string&)> resolver) { sprites_ = std::move(resolver); }
  // The same for a material's texture; unset, every material draws flat.
  void setTextureResolver(std::function<TextureId(const std::string&)> resolver) { textures_ = std::move(resolver); }
  // Fills `frame` for a screen of the given size; returns it for chaining.
  RenderFrame& build(Scene& scene, int width, int height, float now);
  // Opacity of the black drawn over everything just after a scene load (0: none).
  static float sceneFade(const Scene& scene, float now);

 private:
  void addPasses(Scene& scene, int width, int height);
  void addMeshes(Scene& scene);
  void addUi(Scene& scene, int height, float now);
  void addWidget(GameObject& obj, int height, float now);

  std::function<SpriteId(const std::string&)> sprites_;
  std::function<TextureId(const std::string&)> textures_;
  RenderFrame frame_;
  std::vector<GameObject*> order_;
};

}  // namespace engine
