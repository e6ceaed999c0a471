// UiSystem: lays out anchored widgets and turns touches into widget presses:
// a button is pressed by a touch that began and ends inside it, an input field is
// focused by a press and edited by typed keys, return submitting it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

class Button;
class GameObject;
class Input;
class InputField;
class Scene;

// A widget that decides a touch over its rectangle: a pressable button
// (`press`), or a shown panel that hides what lies under it (`press` null).
struct TouchTarget {
  ScreenRect rect;
  Button* press;
};

class UiSystem {
 public:
  // Places every anchored widget for the current screen size; the number
  // that had to be placed again (none in a frame where nothing moved them).
  static int layout(Scene& scene, int screenWidth, int screenHeight);
  // Handles this frame's touch release and typing.
  static void handleInput(Scene& scene, const Input& input, int screenWidth, int screenHeight);
  // Active widget objects in the order they draw: canvases by order, each
  // tree depth first. Later ones cover earlier ones.
  static void drawOrder(Scene& scene, std::vector<GameObject*>& out);
  // The topmost pressable button under a point, or null. A panel image with
  // blocksTouches set hides what lies under it.
  static Button* buttonAt(Scene& scene, float x, float y, int screenHeight);
  // The same over a draw order taken once, for many points in one frame.
  static Button* buttonAt(const std::vector<GameObject*>& order, float x, float y, int screenHeight);
  // The same, also taking a shown button that refuses the touch but has a
  // handler for that (onRefused): what a touch acts on.
  static Button* touchTarget(Scene& scene, float x, float y, int screenHeight);
  // The widgets of a draw order that decide a touch, topmost first: the
  // built-in player tests every ball in view against the same few.
  static void touchTargets(const std::vector<GameObject*>& order, int screenHeight, std::vector<TouchTarget>& out);
  static Button* buttonAt(const std::vector<TouchTarget>& targets, float x, float y);
  // The input field that has focus and shows, or null (the on-screen keyboard's).
  static InputField* focusedField(Scene& scene);
  // The first pressable button bound to `handler`, or null.
  static Button* buttonForHandler(Scene& scene, std::string_view handler);
};

}  // namespace engine
