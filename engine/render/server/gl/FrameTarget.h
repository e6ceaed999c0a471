// FrameTarget: the framebuffer the renderer draws into: the state a frame
// starts from, the errors it ends with, reading it back, and what the driver
// calls itself. A frame drawn below the window's size goes through a target
// of its own and is stretched onto the window's buffer at the end.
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

  FrameTarget() = default;
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;
  ~FrameTarget();

  // Resets the state a frame of width x height relies on, for an output of
  // outputWidth x outputHeight; clears the screen when no camera pass will
  // (`clear`).
  void begin(int width, int height, int outputWidth, int outputHeight, bool clear);
  // Stretches a scaled frame onto the window's buffer.
  void end();
  // The number of GL errors raised since the last call.
  static int drainErrors();

  // The back buffer as RGBA8, top row first, of the output size begin() last set.
  bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) const;

 private:
  bool useScaleTarget(int width, int height);
  void releaseScaleTarget();

  int width_ = 1, height_ = 1;
  int outputWidth_ = 1, outputHeight_ = 1;
  bool scaled_ = false;
  unsigned scaleFbo_ = 0, scaleBuffers_[2] = {0, 0};
  int scaleWidth_ = 0, scaleHeight_ = 0;
};

}  // namespace engine
