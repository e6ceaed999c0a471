// InputField: editing rules (digit filter, length limit, UTF-8 safe backspace).
// The linked Text and placeholder only show the value; this file owns the editing.
#include "engine/ui/InputField.h"

#include <cctype>

namespace engine {

void InputField::type(const std::string& utf8) {
  for (char ch : utf8) {
    if (numeric && !std::isdigit(static_cast<unsigned char>(ch))) continue;
    if (static_cast<int>(text.size()) >= maxLength) break;
    text.push_back(ch);
  }
  syncLinked();
}

void InputField::backspace() {
  // Drop continuation bytes first so a multi-byte character goes whole.
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
  syncLinked();
}

void InputField::setText(const std::string& value) {
  text = value;
  syncLinked();
}

void InputField::syncLinked() {
  if (textComponent) textComponent->content = text;
  // Only while the field shows: a hidden dialog keeps its placeholder hidden.
  if (placeholderText && isActiveAndEnabled()) placeholderText->setEnabled(text.empty());
}

}  // namespace engine
