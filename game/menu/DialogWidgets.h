// DialogWidgets: a dialog as the list of its widgets in switching order, and
// the one routine that enables or disables them, for every menu dialog.
#pragma once

#include <span>

namespace game {
class SceneLookup;
}

namespace Zorvika {

enum class WidgetKind { Image, Text, Button, Input };

struct WidgetStep {
  const char* object;
  WidgetKind kind;
};

// Switches each widget in list order; a missing object or widget is logged
// by the lookup and skipped.
void switchWidgets(const game::SceneLookup& find, std::span<const WidgetStep> steps, bool on);

}  // namespace Zorvika
