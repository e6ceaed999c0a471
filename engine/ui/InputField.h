// InputField: a text-entry widget. A press focuses it; typed text and
// backspace edit it while focused; numeric fields take digits only.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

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
        .field("focused", &InputField::focused, Access::Private);
  }
  std::string text;
  std::string placeholder;
  bool numeric = false;
  int maxLength = 32;
  int fontSize = 28;
  Color color{0.1f, 0.1f, 0.12f, 1.0f};
  bool focused = false;

  // Appends typed text (filtered), keeping maxLength.
  void type(const std::string& utf8);
  void backspace();
};

}  // namespace engine
