// InputField: a text-entry widget. A press focuses it; typed text and
// backspace edit it while focused, return presses its submit button; numeric
// fields take digits only. It may show its text through a Text widget and a
// placeholder Text while empty.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField final : public ComponentOf<InputField> {
 public:
  static void describe(ClassBuilder<InputField>& b) {
    b.field("text", &InputField::text)
        .field("placeholder", &InputField::placeholder)
        .field("numeric", &InputField::numeric)
        .field("maxLength", &InputField::maxLength)
        .field("fontSize", &InputField::fontSize)
        .field("color", &InputField::color)
        .field("textComponent", &InputField::textComponent)
        .field("placeholderText", &InputField::placeholderText)
        .field("keypad", &InputField::keypad)
        .field("submitButton", &InputField::submitButton)
        .field("focused", &InputField::focused, Access::Private);
  }
  std::string text;
  std::string placeholder;
  bool numeric = false;
  int maxLength = 32;
  int fontSize = 28;
  Color color{0.1f, 0.1f, 0.12f, 1.0f};
  // Shows the text instead of the field drawing it (null: the field draws).
  Text* textComponent = nullptr;
  // Drawn only while the text is empty.
  Text* placeholderText = nullptr;
  // The on-screen keyboard asks for digits; unlike `numeric` it filters nothing.
  bool keypad = false;
  // Pressed by the return key while focused, as a tap on it would (null: none).
  Button* submitButton = nullptr;
  bool focused = false;

  // Appends typed text (filtered), keeping maxLength.
  void type(const std::string& utf8);
  void backspace();
  void setText(const std::string& value);
  // Copies the text into textComponent and shows or hides the placeholder.
  void syncLinked();
};

}  // namespace engine
