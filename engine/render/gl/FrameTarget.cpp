// FrameTarget: frame start state, error draining and read-back of the
// default framebuffer.
#include "engine/render/gl/FrameTarget.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine {

// Prepares the default framebuffer for a frame and copies it back to memory. begin() stores the
// size that readPixels() later uses, so a read-back belongs after the begin() of the frame it
// reads. The error checks share GL's own error flags, and reading a flag clears it, so an error is
// reported to whichever check asks first.
bool FrameTarget::setupClean(std::string& error) {
  if (glGetError() == GL_NO_ERROR) return true;
  error = "GL error while setting up the renderer";
  return false;
}

std::string FrameTarget::driverInfo() {
  // glGetString gives null without a current context, and a std::string must not be built from
  // null.
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VENDOR) + " / " + str(GL_RENDERER) + " / " + str(GL_VERSION);
}

void FrameTarget::begin(int width, int height, bool clear) {
  width_ = width;
  height_ = height;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box and the write masks, so leftovers from earlier drawing would
  // leave parts uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!clear) return;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

int FrameTarget::drainErrors() {
  int n = 0;
  while (glGetError() != GL_NO_ERROR) ++n;
  return n;
}

bool FrameTarget::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) const {
  width = width_;
  height = height_;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.resize(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // RGBA rows are multiples of 4 bytes, so this alignment adds no padding and each row is exactly
  // `row` bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) {
    error = "glReadPixels failed";
    return false;
  }
  // GL rows come bottom-up.
  std::vector<std::uint8_t> tmp(row);
  // Height 5 swaps rows 0 and 4, then 1 and 3; row 2 stays.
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
