// SwitchRow: follows the more dialog's panel each frame, so the dialog's own
// show and hide steps stay as they are.
#include "game/menu/SwitchRow.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

constexpr const char* kDialog = "MoreDialog";
constexpr engine::Color kOnColour{0.18f, 0.70f, 0.35f, 1.0f};
constexpr engine::Color kOffColour{0.29f, 0.33f, 0.39f, 1.0f};

}  // namespace

void SwitchRow::follow(engine::Component& self, engine::GameObject* state, bool on) {
  const engine::GameObject* dialog = self.scene().find(kDialog);
  const auto* panel = dialog ? dialog->getComponent<engine::Image>() : nullptr;
  const bool open = panel && panel->enabled();
  engine::GameObject& object = self.gameObject();
  // It fades in and out with the panel it stands on.
  const auto* panelRect = dialog ? dialog->getComponent<engine::RectTransform>() : nullptr;
  for (engine::GameObject* part : {&object, state})
    if (auto* rt = part && panelRect ? part->getComponent<engine::RectTransform>() : nullptr) rt->fade = panelRect->fade;
  if (auto* image = object.getComponent<engine::Image>()) {
    image->setEnabled(open);
    image->color = on ? kOnColour : kOffColour;
  }
  if (auto* button = object.getComponent<engine::Button>()) button->setEnabled(open);
  if (auto* text = state ? state->getComponent<engine::Text>() : nullptr) {
    text->setEnabled(open);
    text->content = on ? "ON" : "OFF";
  }
}

}  // namespace game
