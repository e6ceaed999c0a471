// Input: this frame's touch and key state as the game sees it. The window or
// the headless script feeds it; the game only reads it.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/platform/Key.h"

namespace engine {

class Input {
 public:
  // Number of touches this frame (the desktop mouse counts as one).
  int touchCount() const { return touches_; }
  // Pixels, origin bottom-left, y up; stays at the last touch after release.
  Vec3 pointerPosition() const { return pointer_; }
  bool keyDown(Key key) const;
  // Text typed this frame (UTF-8), for focused input fields.
  const std::string& typedText() const { return typed_; }
  // A touch that ended this frame, and where (button presses).
  bool touchReleased() const { return released_; }
  bool touchBegan() const { return began_; }
  // Counts touches begun so far: tells this touch from an earlier one at the
  // same place (a button pressed only by the touch that began on it).
  unsigned touchId() const { return touchId_; }

  // Feeding side.
  void setTouch(bool down, float x, float y);
  void pressKey(Key key) { keys_.push_back(key); }
  void addText(const std::string& utf8) { typed_ += utf8; }
  // Rounds a touch down this frame to whole pixels: what a replay records is
  // then exactly what the game saw.
  void roundPointer();
  const std::vector<Key>& keysDown() const { return keys_; }
  // Drops what was fed this frame so far (a watched replay's window input),
  // keeping what the last frame ended with.
  void clearFrame();
  // Called at the start of every frame, before the feeders.
  void beginFrame();

 private:
  int touches_ = 0;
  bool wasDown_ = false;
  bool began_ = false;
  bool released_ = false;
  unsigned touchId_ = 0;
  Vec3 pointer_;
  std::vector<Key> keys_;
  std::string typed_;
};

}  // namespace engine
