// ResolutionLimit: single-precision arithmetic truncated toward zero, so a
// 1366-wide screen lands on 1280 x 719 as the phones do.
#include "game/menu/ResolutionLimit.h"

namespace game {

ResolutionLimit limitResolution(int width, int height, engine::Orientation orientation) {
  const int side = orientation == engine::Orientation::LandscapeLeft ? width : height;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  if (side >= 1280) {
    const float factor = static_cast<float>(side) / 1280.0f;
    return {true, static_cast<int>(w / factor), static_cast<int>(h / factor)};
  }
  if (side > 800) return {true, static_cast<int>(w * 0.8f), static_cast<int>(h * 0.8f)};
  return {};
}

}  // namespace game
