// Tween: the few curves the in-play effects share (a pop that overshoots,
// a hold then a fade), as plain functions of an age in seconds.
#pragma once

namespace game {

class Tween {
 public:
  // t / span held to 0..1; 1 for a span of 0 or less.
  static float progress(float t, float span);
  // 0 -> 1 over k in 0..1, passing about 10 % beyond 1 on the way: a pop.
  static float overshoot(float k);
  // 1 while age < hold, then down to 0 over `fade` seconds.
  static float holdThenFade(float age, float hold, float fade);
};

}  // namespace game
