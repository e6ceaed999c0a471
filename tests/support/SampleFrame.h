// SampleFrame: a representative frame (a track, rolling balls, sparkles, a
// HUD and a dialog) for the renderer's smoke test, the frame-time bench and
// look-checks. Plain RenderFrame filling, as the scene layer would do it.
#pragma once

#include "engine/render/server/RenderFrame.h"

namespace engine {

struct SampleFrameOptions {
  int width = 1280;
  int height = 720;
  int balls = 20;
  bool dialog = true;
  bool particles = true;
  bool marks = false;  // each ball with the surface mark of its palette colour
  float time = 0.0f;  // seconds; moves the balls
};

RenderFrame sampleFrame(const SampleFrameOptions& options);

}  // namespace engine
