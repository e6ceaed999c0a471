// Screen: the device screen the game sees: size in pixels, orientation and a
// resolution limit the game may set. Fed by the window or the headless options.
#pragma once

#include <string>

namespace engine {

enum class Orientation { LandscapeLeft, LandscapeRight, Portrait };

class Screen {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  Orientation orientation() const { return orientation_; }
  void setSize(int width, int height) { width_ = width; height_ = height; }
  void setOrientation(Orientation o) { orientation_ = o; }
  // A game request to render at most this resolution (0 = no limit).
  void setResolution(int width, int height) { limitWidth_ = width; limitHeight_ = height; setSize(width, height); }
  int resolutionLimitWidth() const { return limitWidth_; }
  int resolutionLimitHeight() const { return limitHeight_; }

  static const char* name(Orientation o);
  static bool parse(const std::string& text, Orientation& out);

 private:
  int width_ = 1280;
  int height_ = 720;
  int limitWidth_ = 0;
  int limitHeight_ = 0;
  Orientation orientation_ = Orientation::LandscapeLeft;
};

}  // namespace engine
