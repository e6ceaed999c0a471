// Button: a pressable widget bound to a handler by name. Pressed only when
// enabled, interactable and on an active object; a non-interactable button
// draws dimmed.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/FieldValue.h"
#include "engine/core/ClassBuilder.h"

namespace engine {

class Button final : public ComponentOf<Button> {
 public:
  static void describe(ClassBuilder<Button>& b) {
    b.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("label", &Button::label)
        .field("labelSize", &Button::labelSize)
        .field("labelColor", &Button::labelColor)
        .field("onRefused", &Button::onRefused);
  }
  bool interactable = true;
  HandlerRef onClick;
  // The label belongs to the button: it shows and hides with it.
  std::string label;
  int labelSize = 30;  // reference pixels
  Color labelColor{1, 1, 1, 1};
  // Called by a tap on the button while it shows but is not interactable, so
  // the game can say why (a locked map); unbound: such a tap does nothing.
  HandlerRef onRefused;

  bool pressable() const { return interactable && isActiveAndEnabled(); }
  // Plays the engine's press clip and calls the bound handler if pressable;
  // false otherwise (and silent).
  bool press();
  // Calls onRefused if the button shows but is not interactable; false otherwise.
  bool refuse();
  // A touch acts on the button only if it began on it: a release over a
  // button that appeared under a held finger (a dialog opening) or that the
  // finger slid onto presses nothing.
  void arm(unsigned touchId) { armedBy_ = touchId; }
  bool armedBy(unsigned touchId) const { return armedBy_ == touchId && touchId != 0; }

 private:
  unsigned armedBy_ = 0;  // the touch that began on this button; 0: none
};

}  // namespace engine
