// FrameTarget: frame start state, error draining and read-back of the
// default framebuffer.
#include "engine/render/server/gl/FrameTarget.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine {

bool FrameTarget::setupClean(std::string& error) {
  if (glGetError() == GL_NO_ERROR) return true;
  error = "GL error while setting up the renderer";
  return false;
}

std::string FrameTarget::driverInfo() {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VENDOR) + " / " + str(GL_RENDERER) + " / " + str(GL_VERSION);
}

FrameTarget::~FrameTarget() { releaseScaleTarget(); }

void FrameTarget::releaseScaleTarget() {
  if (scaleFbo_) glDeleteFramebuffers(1, &scaleFbo_);
  if (scaleBuffers_[0]) glDeleteRenderbuffers(2, scaleBuffers_);
  scaleFbo_ = 0;
  scaleBuffers_[0] = scaleBuffers_[1] = 0;
  scaleWidth_ = scaleHeight_ = 0;
}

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
  scaled_ = (outputWidth != width || outputHeight != height) && useScaleTarget(width, height);
  // Without a target of its own the frame fills the window's buffer as it is.
  outputWidth_ = scaled_ ? outputWidth : width;
  outputHeight_ = scaled_ ? outputHeight : height;
  glBindFramebuffer(GL_FRAMEBUFFER, scaled_ ? scaleFbo_ : 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!clear) return;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void FrameTarget::end() {
  if (!scaled_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaleFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, outputWidth_, outputHeight_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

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
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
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
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy_n(a, row, tmp.data());
    std::copy_n(b, row, a);
    std::copy_n(tmp.data(), row, b);
  }
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace engine
