// FrameTarget: the default framebuffer the renderer draws into: the state a
// frame starts from, the errors it ends with, reading it back, and what the
// driver calls itself.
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

  // Resets the state a frame relies on; clears the screen when no camera
  // pass will (`clear`).
  void begin(int width, int height, bool clear);
  // The number of GL errors raised since the last call.
  static int drainErrors();

  // The back buffer as RGBA8, top row first, of the size begin() last set.
  bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) const;

 private:
  int width_ = 1, height_ = 1;
};

}  // namespace engine
