// DialogWidgets: widgets are looked up by name every time they are switched.
#include "game/menu/DialogWidgets.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Zorvika {

namespace {

engine::Component* widget(engine::GameObject& obj, WidgetKind kind) {
  switch (kind) {
    case WidgetKind::Image: return obj.getComponent<engine::Image>();
    case WidgetKind::Text: return obj.getComponent<engine::Text>();
    case WidgetKind::Button: return obj.getComponent<engine::Button>();
    case WidgetKind::Input: return obj.getComponent<engine::InputField>();
  }
  return nullptr;
}

}  // namespace

void switchWidgets(engine::Scene& scene, std::span<const WidgetStep> steps, bool on) {
  for (const WidgetStep& step : steps) widget(*scene.find(step.object), step.kind)->setEnabled(on);
}

}  // namespace Zorvika
