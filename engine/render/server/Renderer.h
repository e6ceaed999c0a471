// Renderer: draws a RenderFrame with OpenGL ES 3.0 into the current context
// (the Window's). A "server": it knows the draw list, not the scene.
// Public header: no GL, no SDL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/server/RenderFrame.h"

namespace engine {

inline constexpr const char* kDefaultFontPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct RendererOptions {
  std::filesystem::path fontPath = kDefaultFontPath;
  std::size_t textCacheEntries = 256;  // distinct (string, size) textures kept
  int shadowMapSize = 1024;            // 0 = no shadows at all
  // Spheres ray-cast in their box (12 triangles each, perfectly round); off:
  // tessellated spheres of 288 down to 32 triangles by size on screen.
  bool sphereImpostors = true;
  // glGetError() after each frame into RenderStats::glErrors (for tests).
  bool checkErrors = false;
  // Multisample samples per pixel, at most what the context offers; 0: none;
  // below 0: 4 on a GPU, none on a software rasteriser (there 4 samples
  // cost several times the whole frame).
  int msaaSamples = -1;
};

// Counts for the last rendered frame (the text ones are totals).
struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int triangles = 0;
  int uiDraws = 0;
  std::size_t textEntries = 0;     // textures in the text cache now
  std::size_t textRasterised = 0;  // text renders since the start
  float fps = 0.0f;                // as shown by the overlay (averaged)
  int glErrors = 0;                // so far, with RendererOptions::checkErrors
  int samples = 0;                 // multisample samples of the last frame (0: none)
};

class Renderer {
 public:
  // Needs a current GLES 3.0 context; null with `error` when shaders or the
  // font fail.
  static std::unique_ptr<Renderer> create(const RendererOptions& options, std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void render(const RenderFrame& frame);

  // Sprites for UiRect::sprite; a null id means failure (lastError()).
  // Any file readImage() reads (PNG, JPEG, BMP, TGA).
  SpriteId loadSprite(const std::filesystem::path& path);
  // From tightly packed RGBA8 pixels, top row first.
  SpriteId createSprite(int width, int height, const std::uint8_t* rgba);
  // Mesh textures for MeshDraw::texture (tiled, mipmapped); the same files
  // and failures as sprites.
  TextureId loadTexture(const std::filesystem::path& path);
  TextureId createTexture(int width, int height, const std::uint8_t* rgba);

  // Size in pixels of one line of `text` as a UiText of `sizePx` draws it.
  void measureText(std::string_view text, float sizePx, float& width, float& height);

  // The back buffer as RGBA8, top row first (call after render(), before swap()).
  bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba);
  // readPixels() written as a PNG file.
  bool screenshot(const std::filesystem::path& png, std::string& error);

  const RenderStats& stats() const;
  const std::string& lastError() const;
  std::string glInfo() const;  // "vendor / renderer / version"

  struct Impl;  // opaque

 private:
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
