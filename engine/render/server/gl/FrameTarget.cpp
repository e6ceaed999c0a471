// FrameTarget: frame start state, the multisampled and scaled offscreen
// targets, error draining and read-back of the default framebuffer.
#include "engine/render/server/gl/FrameTarget.h"

#include <GLES3/gl3.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

// Routes a frame either straight into the window's framebuffer 0 or through offscreen
// renderbuffers that are kept until the frame size changes. begin() picks the path and sets the
// starting state, the passes draw, and end() moves the pixels from msFbo_ to scaleFbo_ to
// framebuffer 0, skipping the steps the frame does not use. readPixels() reads framebuffer 0 at
// the output size begin() stored, so it belongs after end(). All of it, the destructor included,
// needs a current GL context.
bool FrameTarget::setupClean(std::string& error) {
  if (glGetError() == GL_NO_ERROR) return true;
  error = "GL error while setting up the renderer";
  return false;
}

std::string FrameTarget::driverInfo() {
  // glGetString can return null, from which a std::string must not be built; "?" keeps the
  // three-part layout.
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VENDOR) + " / " + str(GL_RENDERER) + " / " + str(GL_VERSION);
}

namespace {

constexpr int kGpuSamples = 4;

// A substring search, since drivers surround the rasteriser's name with version details; it is
// case-sensitive.
bool namesSoftware(const std::string& renderer) {
  for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader"})
    if (renderer.find(cpu) != std::string::npos) return true;
  return false;
}

#ifdef __EMSCRIPTEN__
// WebGL masks GL_RENDERER; the debug extension, where offered, names the real one.
EM_JS(int, webglSoftware, (), {
  var gl = typeof GLctx !== "undefined" ? GLctx : null;
  var ext = gl && gl.getExtension("WEBGL_debug_renderer_info");
  var name = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : "";
  return /llvmpipe|softpipe|SwiftShader/i.test(name) ? 1 : 0;
});
#endif

}  // namespace

// A renderer string that is null counts as hardware.
bool FrameTarget::softwareRasteriser() {
#ifdef __EMSCRIPTEN__
  if (webglSoftware()) return true;
#endif
  const GLubyte* s = glGetString(GL_RENDERER);
  return s && namesSoftware(reinterpret_cast<const char*>(s));
}

FrameTarget::~FrameTarget() {
  releaseScaleTarget();
  releaseMultisampleTarget();
}

// The limit is queried on first use, when a context is current, and a negative wish becomes a
// number in the same step. On a GPU with a limit of 8, a wish of -1 gives 4 and a wish of 16 gives
// 8.
int FrameTarget::contextSamples() {
  if (maxSamples_ < 0) {
    GLint max = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max);
    maxSamples_ = std::max(0, static_cast<int>(max));
    if (wantedSamples_ < 0) wantedSamples_ = softwareRasteriser() ? 0 : kGpuSamples;
  }
  return std::min(wantedSamples_, maxSamples_);
}

// Both renderbuffers are generated together, so the first name stands for the pair. Zeroing the
// names and sizes makes a second call do nothing and the next use build afresh.
void FrameTarget::releaseMultisampleTarget() {
  if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
  if (msBuffers_[0]) glDeleteRenderbuffers(2, msBuffers_);
  msFbo_ = 0;
  msBuffers_[0] = msBuffers_[1] = 0;
  msWidth_ = msHeight_ = 0;
}

bool FrameTarget::useMultisampleTarget(int width, int height) {
  const int samples = contextSamples();
  if (samples <= 0) return false;
  if (msFbo_ && msWidth_ == width && msHeight_ == height) return true;
  releaseMultisampleTarget();
  glGenFramebuffers(1, &msFbo_);
  glGenRenderbuffers(2, msBuffers_);
  glBindRenderbuffer(GL_RENDERBUFFER, msBuffers_[0]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  GLint got = 0;
  // The driver may allot more samples than requested, so samples() reports what the buffer really
  // has.
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
  glBindRenderbuffer(GL_RENDERBUFFER, msBuffers_[1]);
  // Colour and depth need equal sample counts, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msBuffers_[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msBuffers_[1]);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    // Not offered after all: every later frame takes the single-sampled path.
    releaseMultisampleTarget();
    // Zero, unlike -1, does not trigger a new query in contextSamples(), so the failed allocation
    // is not tried again each frame.
    maxSamples_ = 0;
    return false;
  }
  samples_ = got;
  msWidth_ = width;
  msHeight_ = height;
  return true;
}

void FrameTarget::releaseScaleTarget() {
  if (scaleFbo_) glDeleteFramebuffers(1, &scaleFbo_);
  if (scaleBuffers_[0]) glDeleteRenderbuffers(2, scaleBuffers_);
  scaleFbo_ = 0;
  scaleBuffers_[0] = scaleBuffers_[1] = 0;
  scaleWidth_ = scaleHeight_ = 0;
}

// One plain target serves both as the destination of the resolve and as the source of the stretch.
// A failure is not remembered: the next frame that needs the target tries again.
bool FrameTarget::useScaleTarget(int width, int height) {
  if (scaleFbo_ && scaleWidth_ == width && scaleHeight_ == height) return true;
  releaseScaleTarget();
  glGenFramebuffers(1, &scaleFbo_);
  glGenRenderbuffers(2, scaleBuffers_);
  glBindRenderbuffer(GL_RENDERBUFFER, scaleBuffers_[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, scaleBuffers_[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, scaleFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaleBuffers_[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, scaleBuffers_[1]);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    releaseScaleTarget();
    return false;
  }
  scaleWidth_ = width;
  scaleHeight_ = height;
  return true;
}

void FrameTarget::begin(int width, int height, int outputWidth, int outputHeight, bool clear) {
  width_ = width;
  height_ = height;
  const bool stretch = outputWidth != width || outputHeight != height;
  multisampled_ = useMultisampleTarget(width, height);
  // GLES 3 blits into no multisampled buffer and resolves only between equal
  // formats: a multisampled frame is resolved into a plain target of its own,
  // which is then copied or stretched onto the window's buffer.
  scaled_ = (stretch || multisampled_) && useScaleTarget(width, height);
  // Samples that cannot be resolved could never reach the window, so without the plain target the
  // frame is drawn directly.
  if (!scaled_) multisampled_ = false;
  if (!multisampled_) samples_ = 0;
  // Without a target of its own the frame fills the window's buffer as it is.
  outputWidth_ = scaled_ && stretch ? outputWidth : width;
  // If a 960x540 frame for a 1920x1080 window gets no target, the output size falls back to
  // 960x540, and readPixels() then reads just that area.
  outputHeight_ = scaled_ && stretch ? outputHeight : height;
  // Bound only now because building either target leaves framebuffer 0 bound.
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_ ? msFbo_ : scaled_ ? scaleFbo_ : 0);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor test and the write masks, so state left by the previous frame would
  // otherwise limit the clear below.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!clear) return;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A frame without a target of its own is already in the window's buffer. Both blits obey the
// scissor test, so it must be off by now.
void FrameTarget::end() {
  if (!scaled_) return;
  if (multisampled_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaleFbo_);
    // A resolve cannot scale, so source and destination rectangles are the same; stretching is
    // left to the second blit.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Tiled GPUs need not write the samples back to memory.
    const GLenum spent[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, spent);
  }
  // Equal sizes copy pixel for pixel; linear filtering is needed only when the frame is stretched.
  const GLenum filter = outputWidth_ == width_ && outputHeight_ == height_ ? GL_NEAREST : GL_LINEAR;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaleFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, outputWidth_, outputHeight_, GL_COLOR_BUFFER_BIT, filter);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// GL can hold several error flags and each glGetError clears one, hence the loop. The result
// counts flags, not failing calls, as a repeated error is recorded once until read.
int FrameTarget::drainErrors() {
  int n = 0;
  while (glGetError() != GL_NO_ERROR) ++n;
  return n;
}

bool FrameTarget::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) const {
  width = outputWidth_;
  height = outputHeight_;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.resize(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  // A multisampled buffer cannot be read: resolve it into a plain one first.
  GLuint resolved = 0, colour = 0;
  if (samples > 0) {
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    // The blit wants the same format as the window's buffer.
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glRenderbufferStorage(GL_RENDERBUFFER, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, width, height);
    glGenFramebuffers(1, &resolved);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
  }
  // Rows of four-byte pixels are already multiples of 4, so this alignment adds no padding and
  // matches the buffer's row size.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // An error raised earlier and not yet drained also makes the read fail.
  const bool failed = glGetError() != GL_NO_ERROR;
  if (samples > 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &resolved);
    glDeleteRenderbuffers(1, &colour);
  }
  if (failed) {
    error = "glReadPixels failed";
    return false;
  }
  // GL rows come bottom-up.
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from the outside in: with height 5, rows 0 and 4, then 1 and 3, while row 2 stays
  // put.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy_n(a, row, tmp.data());
    std::copy_n(b, row, a);
    std::copy_n(tmp.data(), row, b);
  }
  // Makes the picture opaque whatever alpha drawing left in the buffer.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace engine
