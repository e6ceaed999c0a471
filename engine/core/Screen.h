// Screen: the device screen the game sees: the device's size in pixels, its
// orientation, and the resolution the game renders at, which the game may
// set below the device's. Fed by the window or the headless options.
#pragma once

#include <string>

namespace engine {

enum class Orientation { LandscapeLeft, LandscapeRight, Portrait };

class Screen {
 public:
  // The resolution the game renders at: the device size until the game sets
  // one, then that, kept in proportion when the device size changes later.
  int width() const;
  int height() const;
  int deviceWidth() const { return deviceWidth_; }
  int deviceHeight() const { return deviceHeight_; }
  Orientation orientation() const { return orientation_; }
  void setSize(int width, int height) { deviceWidth_ = width; deviceHeight_ = height; }
  void setOrientation(Orientation o) { orientation_ = o; }
  void setResolution(int width, int height, bool fullScreen);
  bool resolutionSet() const { return setWidth_ > 0; }
  bool fullScreen() const { return fullScreen_; }

  static const char* name(Orientation o);
  static bool parse(const std::string& text, Orientation& out);

 private:
  static int scaled(int device, int set, int setDevice);

  int deviceWidth_ = 1280;
  int deviceHeight_ = 720;
  // The game's resolution and the device size it was set for (0 = none).
  int setWidth_ = 0;
  int setHeight_ = 0;
  int setDeviceWidth_ = 0;
  int setDeviceHeight_ = 0;
  bool fullScreen_ = false;
  Orientation orientation_ = Orientation::LandscapeLeft;
};

}  // namespace engine
