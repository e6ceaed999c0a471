// UiActions: the lookups go through the scene each time, as a player's
// finger would find whatever stands there now.
#include "app/UiActions.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

// Null stands both for no scene and for no object of that name, so callers report the two alike.
engine::GameObject* find(engine::Engine& engine, const std::string& name) {
  return engine.hasScene() ? engine.scene().find(name) : nullptr;
}

}  // namespace

std::string UiActions::click(engine::Engine& engine, const std::string& object) {
  engine::GameObject* target = find(engine, object);
  if (!target) return "no object named '" + object + "'";
  auto* button = target->getComponent<engine::Button>();
  if (!button) return "object '" + object + "' has no button";
  // The press itself happens inside this test: a button that refuses gives a message, one that
  // accepts has already been pressed when "" is returned.
  if (!button->press()) return "button '" + object + "' cannot be pressed now";
  return "";
}

std::string UiActions::press(engine::Engine& engine, const std::string& handler) {
  // Looks up by handler, so the caller need not know the object's name. No scene, no button bound
  // to the handler and a refused press all end in the same message.
  engine::Button* button = engine.hasScene() ? engine::UiSystem::buttonForHandler(engine.scene(), handler) : nullptr;
  if (!button || !button->press()) return "no pressable button is bound to handler '" + handler + "'";
  return "";
}

std::string UiActions::type(engine::Engine& engine, const std::string& object, const std::string& text) {
  engine::GameObject* target = find(engine, object);
  if (!target) return "no object named '" + object + "'";
  auto* field = target->getComponent<engine::InputField>();
  if (!field) return "object '" + object + "' has no input field";
  // Goes straight to the field, without looking at which field has focus.
  field->setText(text);
  return "";
}

}  // namespace app
