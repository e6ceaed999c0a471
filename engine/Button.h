// Button: a pressable widget bound to a handler by name. Pressed only when
// enabled, interactable and on an active object; a non-interactable button
// draws dimmed.
#pragma once

#include "engine/Component.h"
#include "engine/FieldValue.h"
#include "engine/Registry.h"

namespace engine {

class Button : public ComponentOf<Button> {
 public:
  static void describe(ClassBuilder<Button>& b) {
    b.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
  }
  bool interactable = true;
  HandlerRef onClick;

  bool pressable() const { return interactable && isActiveAndEnabled(); }
  // Calls the bound handler if pressable; false otherwise.
  bool press();
};

}  // namespace engine
