// Screen: the game's resolution follows the device in proportion, exactly
// as set while the device size stays the same.
#include "engine/core/Screen.h"

#include <algorithm>
#include <cstdint>

namespace engine {

// A width of 960 set on a 1920 device becomes 2400 * 960 / 1920 = 1200 on a 2400 one. The product
// is taken in 64 bits so it cannot overflow. A set device size of zero or less returns `set`,
// which avoids the division.
int Screen::scaled(int device, int set, int setDevice) {
  if (device == setDevice || setDevice <= 0) return set;
  return std::max(1, static_cast<int>(std::int64_t{device} * set / setDevice));
}

int Screen::width() const { return resolutionSet() ? scaled(deviceWidth_, setWidth_, setDeviceWidth_) : deviceWidth_; }

int Screen::height() const {
  return resolutionSet() ? scaled(deviceHeight_, setHeight_, setDeviceHeight_) : deviceHeight_;
}

void Screen::setResolution(int width, int height, bool fullScreen) {
  setWidth_ = std::max(1, width);
  setHeight_ = std::max(1, height);
  // The current device size becomes the base for later scaling, so each call starts the proportion
  // afresh.
  setDeviceWidth_ = deviceWidth_;
  setDeviceHeight_ = deviceHeight_;
  fullScreen_ = fullScreen;
}

const char* Screen::name(Orientation o) {
  switch (o) {
    case Orientation::LandscapeLeft: return "landscape-left";
    case Orientation::LandscapeRight: return "landscape-right";
    case Orientation::Portrait: return "portrait";
  }
  return "landscape-left";
}

bool Screen::parse(const std::string& text, Orientation& out) {
  // Compares with name(), so both directions share one spelling; `out` is untouched on failure.
  for (Orientation o : {Orientation::LandscapeLeft, Orientation::LandscapeRight, Orientation::Portrait})
    if (text == name(o)) {
      out = o;
      return true;
    }
  return false;
}

}  // namespace engine
