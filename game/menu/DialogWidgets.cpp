// DialogWidgets: widgets are looked up by name every time they are switched.
// A widget missing from the scene is logged by the lookup and skipped.
#include "game/menu/DialogWidgets.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/SceneLookup.h"

namespace Zorvika {

namespace {

engine::Component* widget(const game::SceneLookup& find, const char* name, WidgetKind kind) {
  switch (kind) {
    case WidgetKind::Image: return find.get<engine::Image>(name);
    case WidgetKind::Text: return find.get<engine::Text>(name);
    case WidgetKind::Button: return find.get<engine::Button>(name);
    case WidgetKind::Input: return find.get<engine::InputField>(name);
  }
  return nullptr;
}

}  // namespace

void switchWidgets(const game::SceneLookup& find, std::span<const WidgetStep> steps, bool on) {
  for (const WidgetStep& step : steps)
    if (engine::Component* w = widget(find, step.object, step.kind)) w->setEnabled(on);
}

}  // namespace Zorvika
