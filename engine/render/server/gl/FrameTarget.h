// FrameTarget: the framebuffer the renderer draws into: the state a frame
// starts from, the errors it ends with, reading it back, and what the driver
// calls itself. A multisampled frame is drawn offscreen and resolved; a frame
// below the window's size is stretched onto the window's buffer at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameTarget {
 public:
  // False with `error` when setting up the renderer left a GL error behind.
  static bool setupClean(std::string& error);
  static std::string driverInfo();  // "vendor / renderer / version"
  // The context rasterises on the CPU (llvmpipe, softpipe, SwiftShader).
  static bool softwareRasteriser();

  FrameTarget() = default;
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;
  ~FrameTarget();

  // Resets the state a frame of width x height relies on, for an output of
  // outputWidth x outputHeight; clears the screen when no camera pass will
  // (`clear`).
  void begin(int width, int height, int outputWidth, int outputHeight, bool clear);
  // Resolves a multisampled frame and stretches a scaled one onto the window's buffer.
  void end();
  // The most multisample samples wanted (0: none; below 0: a GPU's default,
  // none on a software rasteriser); the context's GL_MAX_SAMPLES caps it.
  void wantSamples(int samples) { wantedSamples_ = samples; }
  // The samples a pixel of the frame gets (0 before the first frame or without multisampling).
  int samples() const { return samples_; }
  // The number of GL errors raised since the last call.
  static int drainErrors();

  // The back buffer as RGBA8, top row first, of the output size begin() last set.
  bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) const;

 private:
  bool useScaleTarget(int width, int height);
  void releaseScaleTarget();
  bool useMultisampleTarget(int width, int height);
  void releaseMultisampleTarget();
  int contextSamples();

  int width_ = 1, height_ = 1;
  int outputWidth_ = 1, outputHeight_ = 1;
  bool scaled_ = false;
  unsigned scaleFbo_ = 0, scaleBuffers_[2] = {0, 0};
  int scaleWidth_ = 0, scaleHeight_ = 0;
  int wantedSamples_ = 0;
  int maxSamples_ = -1;  // GL_MAX_SAMPLES, asked once
  int samples_ = 0;
  bool multisampled_ = false;
  unsigned msFbo_ = 0, msBuffers_[2] = {0, 0};
  int msWidth_ = 0, msHeight_ = 0;
};

}  // namespace engine
