// UiSystem: widget layout, hit testing and input-field editing. Later objects
// draw on top, so hit tests walk the object list backwards.
#include "engine/UiSystem.h"

#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace engine {

void UiSystem::layout(Scene& scene, int w, int h) {
  for (const auto& obj : scene.objects())
    if (auto* rt = obj->getComponent<RectTransform>()) rt->layout(w, h);
}

// Buttons that are not pressable are passed over, so they do not block a pressable one beneath
// them; neither do overlapping widgets without a Button.
Button* UiSystem::buttonAt(Scene& scene, float x, float y, int h) {
  const auto& objects = scene.objects();
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    auto* button = (*it)->getComponent<Button>();
    auto* rt = (*it)->getComponent<RectTransform>();
    if (button && rt && button->pressable() && rt->rect(h).contains(x, y)) return button;
  }
  return nullptr;
}

// Needs no position or RectTransform. When several pressable buttons share a handler, the first in
// list order wins, unlike in buttonAt, where the last does.
Button* UiSystem::buttonForHandler(Scene& scene, std::string_view handler) {
  for (const auto& obj : scene.objects()) {
    auto* button = obj->getComponent<Button>();
    if (button && button->pressable() && button->onClick.handler == handler) return button;
  }
  return nullptr;
}

void UiSystem::handleInput(Scene& scene, const Input& input, int w, int h) {
  Vec3 p = input.pointerPosition();
  if (input.touchBegan()) {
    // Focus follows presses: the field under the finger, or none.
    InputField* hit = nullptr;
    // Each field loses focus first, disabled ones too. The walk runs forward and overwrites hit,
    // so with overlapping fields the last one, drawn on top, gets the focus.
    for (const auto& obj : scene.objects()) {
      auto* field = obj->getComponent<InputField>();
      auto* rt = obj->getComponent<RectTransform>();
      if (!field) continue;
      field->focused = false;
      if (rt && field->isActiveAndEnabled() && rt->rect(h).contains(p.x, p.y)) hit = field;
    }
    if (hit) hit->focused = true;
  }
  // Runs after the focus step, so text arriving in the same frame as a press goes to the newly
  // focused field.
  if (!input.typedText().empty() || input.keyDown(Key::Backspace))
    for (const auto& obj : scene.objects()) {
      auto* field = obj->getComponent<InputField>();
      if (!field || !field->focused || !field->isActiveAndEnabled()) continue;
      // Backspace goes first, so it acts on the text from before this frame, not on what was just
      // typed.
      if (input.keyDown(Key::Backspace)) field->backspace();
      field->type(input.typedText());
    }
  // The button is looked up where the pointer is on release, so a touch that starts on one button
  // and ends on another presses the second.
  if (input.touchReleased())
    if (Button* b = buttonAt(scene, p.x, p.y, h)) b->press();
  (void)w;
}

}  // namespace engine
