// Input: per-frame touch edges and key-down events.
// Edges are computed from the previous frame, so a tap is seen exactly once.
#include "engine/core/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Input::keyDown(Key key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

void Input::setTouch(bool down, float x, float y) {
  if (down) pointer_ = {x, y, 0.0f};
  touches_ = down ? 1 : 0;
  began_ = down && !wasDown_;
  released_ = !down && wasDown_;
  if (began_) ++touchId_;
}

void Input::roundPointer() {
  if (touches_ == 0) return;
  pointer_.x = std::round(pointer_.x);
  pointer_.y = std::round(pointer_.y);
}

void Input::clearFrame() {
  touches_ = 0;
  began_ = false;
  released_ = false;
  keys_.clear();
  typed_.clear();
}

void Input::beginFrame() {
  wasDown_ = touches_ > 0;
  touches_ = 0;
  began_ = false;
  released_ = false;
  keys_.clear();
  typed_.clear();
}

}  // namespace engine
