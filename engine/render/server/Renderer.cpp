// Renderer: the lifecycle of the GL server and the order of a frame: the
// camera passes (ScenePasses), then the canvas (CanvasPainter) over them.
// No GL calls here; those live under gl/.
#include "engine/render/server/Renderer.h"

#include <algorithm>

#include "engine/render/server/FpsMeter.h"
#include "engine/render/server/ImageFile.h"
#include "engine/render/server/gl/CanvasPainter.h"
#include "engine/render/server/gl/FrameTarget.h"
#include "engine/render/server/gl/ScenePasses.h"

namespace engine {

// Everything the renderer owns, kept out of the header so that its users need no GL types. `error`
// holds the last failure of the sprite, texture and readback calls, which lastError() returns.
struct Renderer::Impl {
  RendererOptions options;
  FrameTarget target;
  ScenePasses scene;
  CanvasPainter canvas;
  FpsMeter fps;
  RenderStats stats;
  std::string error;
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

// The steps run in order and stop at the first failure, which leaves its reason in `error`; the
// half-built Impl is freed on return. The options are copied, so the caller's may go away
// afterwards.
std::unique_ptr<Renderer> Renderer::create(const RendererOptions& options, std::string& error) {
  error.clear();
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  impl->target.wantSamples(options.msaaSamples);
  if (!impl->scene.init(options, error) || !impl->canvas.init(options, error) || !FrameTarget::setupClean(error))
    return nullptr;
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Draws one frame. The four counters start again from zero because the passes and the canvas share
// the one stats object, while glErrors keeps adding up over frames. Each call also counts as one
// frame for the FPS meter.
void Renderer::render(const RenderFrame& frame) {
  Impl& r = *impl_;
  r.stats.drawCalls = 0;
  r.stats.meshInstances = 0;
  r.stats.triangles = 0;
  r.stats.uiDraws = 0;
  r.fps.tick();
  r.stats.fps = r.fps.fps();
  // A frame with no size yet is drawn as 1 x 1, so nothing below gets a zero or negative size.
  const int w = std::max(1, frame.width);
  const int h = std::max(1, frame.height);
  // Each output side falls back on its own: a 640 x 360 frame with both left at 0 goes out at 640
  // x 360.
  const int outW = frame.outputWidth > 0 ? frame.outputWidth : w;
  const int outH = frame.outputHeight > 0 ? frame.outputHeight : h;
  // With no camera pass nothing else would clear the screen, so the target is told to.
  r.target.begin(w, h, outW, outH, frame.passes.empty());
  for (const CameraPass& pass : frame.passes) r.scene.draw(frame, pass, w, h, r.stats);
  // Painted after every pass, so the canvas lies over the 3D. A null line means no frame rate
  // overlay.
  r.canvas.paint(frame.ui, frame.showFps ? &r.fps.line() : nullptr, w, h, r.stats);
  r.target.end();
  r.stats.samples = r.target.samples();
  if (r.options.checkErrors) r.stats.glErrors += FrameTarget::drainErrors();
  r.stats.textEntries = r.canvas.textEntries();
  r.stats.textRasterised = r.canvas.textRasterised();
}

SpriteId Renderer::createSprite(int width, int height, const std::uint8_t* rgba) {
  return impl_->canvas.createSprite(width, height, rgba, impl_->error);
}

// The pixels are freed on return, so createSprite() must be done with them by then. An unreadable
// file gives a null id, with the reason in lastError().
SpriteId Renderer::loadSprite(const std::filesystem::path& path) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels;
  if (!readImage(path, w, h, pixels, impl_->error)) return SpriteId{};
  return createSprite(w, h, pixels.data());
}

TextureId Renderer::createTexture(int width, int height, const std::uint8_t* rgba) {
  return impl_->scene.textures().create(width, height, rgba, impl_->error);
}

// Works as loadSprite() does, but the texture belongs to the scene passes and not to the canvas.
TextureId Renderer::loadTexture(const std::filesystem::path& path) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels;
  if (!readImage(path, w, h, pixels, impl_->error)) return TextureId{};
  return createTexture(w, h, pixels.data());
}

void Renderer::measureText(std::string_view text, float sizePx, float& width, float& height) {
  impl_->canvas.measureText(text, sizePx, width, height);
}

bool Renderer::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
  return impl_->target.readPixels(width, height, rgba, impl_->error);
}

// A failed readback reports through the stored error, which is copied out for the caller. A failed
// write goes straight to `error` and leaves lastError() as it was.
bool Renderer::screenshot(const std::filesystem::path& png, std::string& error) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels;
  if (!readPixels(w, h, pixels)) {
    error = impl_->error;
    return false;
  }
  return writePng(png, w, h, pixels, error);
}

// A reference to the live counts: the next render() changes them, so copy them to compare frames.
const RenderStats& Renderer::stats() const { return impl_->stats; }
const std::string& Renderer::lastError() const { return impl_->error; }
std::string Renderer::glInfo() const { return FrameTarget::driverInfo(); }

}  // namespace engine
