// Dialog: an object is looked up once per step, then its widgets in order, so
// an object missing from the scene is logged once, not once per widget.
#include "game/Dialog.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SceneLookup.h"

namespace game {

namespace {

template <class T>
void enable(const SceneLookup& find, engine::GameObject* object, bool on) {
  if (T* widget = find.component<T>(object)) widget->setEnabled(on);
}

// The parts of an object that show now: a hide fades out only those.
unsigned shownParts(const engine::GameObject& object) {
  using engine::Fade;
  auto on = [](const engine::Component* c) { return c && c->enabled(); };
  unsigned parts = 0;
  if (on(object.getComponent<engine::Image>())) parts |= Fade::kImage;
  if (on(object.getComponent<engine::Text>())) parts |= Fade::kText;
  if (on(object.getComponent<engine::Button>())) parts |= Fade::kLabel;
  if (on(object.getComponent<engine::InputField>())) parts |= Fade::kField;
  return parts;
}

void fade(engine::GameObject& object, bool on) {
  auto* rt = object.getComponent<engine::RectTransform>();
  if (!rt) return;
  const unsigned shown = shownParts(object);
  // Showing what already shows, or hiding what is hidden, starts no fade.
  if (on ? shown != 0 : shown == 0) return;
  rt->fade.begin(object.scene().engine().clock().now(), on, shown);
}

void switchStep(const SceneLookup& find, const Dialog::Step& step, bool on) {
  engine::GameObject* object = find.object(step.object);
  if (!object) return;
  fade(*object, on);
  using W = Dialog::Widgets;
  switch (step.widgets) {
    case W::Image: return enable<engine::Image>(find, object, on);
    case W::Text: return enable<engine::Text>(find, object, on);
    case W::ImageThenInput:
      enable<engine::Image>(find, object, on);
      return enable<engine::InputField>(find, object, on);
    case W::ImageThenButton:
      enable<engine::Image>(find, object, on);
      return enable<engine::Button>(find, object, on);
    case W::ButtonThenImage:
      enable<engine::Button>(find, object, on);
      return enable<engine::Image>(find, object, on);
  }
}

}  // namespace

void Dialog::show(const engine::Component& owner) const { show(SceneLookup(owner, show_)); }
void Dialog::hide(const engine::Component& owner) const { hide(SceneLookup(owner, hide_)); }

void Dialog::switchAll(const SceneLookup& find, bool on) const {
  for (const Step& step : steps()) switchStep(find, step, on);
}

}  // namespace game
