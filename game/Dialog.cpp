// Dialog: an object is looked up once per step, then its widgets in order, so
// an object missing from the scene is logged once, not once per widget.
#include "game/Dialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/SceneLookup.h"

namespace game {

namespace {

template <class T>
void enable(const SceneLookup& find, engine::GameObject* object, bool on) {
  if (T* widget = find.component<T>(object)) widget->setEnabled(on);
}

void switchStep(const SceneLookup& find, const Dialog::Step& step, bool on) {
  engine::GameObject* object = find.object(step.object);
  if (!object) return;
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
