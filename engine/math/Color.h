// Color: linear RGBA with components from 0 to 1 (widgets, materials, sky).
// Plain data; conversions to GL or text live with their users.
#pragma once

namespace engine {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  bool operator==(const Color&) const = default;
};

}  // namespace engine
