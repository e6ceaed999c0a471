// CanvasPainter: the frame's UI in pixel space over the 3D: rectangles
// (rounded, bordered, shadowed, sprites), text from the text cache, clips
// and the frame rate overlay. Owns the sprites' textures.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/server/RenderFrame.h"
#include "engine/render/server/Renderer.h"
#include "engine/render/server/gl/GlShader.h"
#include "engine/render/server/gl/TextCache.h"

namespace engine {

class CanvasPainter {
 public:
  CanvasPainter() = default;
  ~CanvasPainter();
  CanvasPainter(const CanvasPainter&) = delete;
  CanvasPainter& operator=(const CanvasPainter&) = delete;

  // Needs a current context; false with `error` when a shader or the font fails.
  bool init(const RendererOptions& options, std::string& error);
  // Draws `ui` in order, then the overlay line `fps` unless null.
  void paint(const std::vector<UiDraw>& ui, const std::string* fps, int screenW, int screenH, RenderStats& stats);

  // A sprite id for UiRect::sprite, or a null one with `error`.
  SpriteId createSprite(int width, int height, const std::uint8_t* rgba, std::string& error);
  void measureText(std::string_view text, float sizePx, float& width, float& height);
  std::size_t textEntries() const { return text_.entries(); }
  std::size_t textRasterised() const { return text_.rasterised(); }

 private:
  // One build of the UI shader each: llvmpipe runs every side of a branch.
  enum Mode { kFlat, kRound, kSprite, kText, kShaded, kModes };
  struct Program {
    GlShader shader;
    GLint quad, screen, box, color, borderColor, radius, border, gradient, shadow, texture;
    bool build(const char* defines, std::string& error);
  };
  struct Sprite {
    GLuint texture = 0;
    int width = 0, height = 0;
  };

  void begin(int screenW, int screenH);
  const Program& use(Mode mode);
  void drawRect(const UiRect& r);
  bool onPixelEdges(const UiRect& r) const;
  void drawText(const UiText& t);
  void applyClip(const UiClip& c);
  void drawFps(const std::string& line);

  Program programs_[kModes];
  const Program* current_ = nullptr;
  GLuint emptyVao_ = 0;
  TextCache text_;
  std::vector<Sprite> sprites_;
  // Set for the length of one paint().
  int screenW_ = 1, screenH_ = 1;
  RenderStats* stats_ = nullptr;
};

}  // namespace engine
