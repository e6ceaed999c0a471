// ColourMarksSwitch: follows the more dialog's panel each frame, so the
// dialog's own show and hide steps stay as they are.
#include "game/menu/ColourMarksSwitch.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/ColourMark.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

constexpr const char* kDialog = "MoreDialog";
constexpr engine::Color kOnColour{0.18f, 0.70f, 0.35f, 1.0f};
constexpr engine::Color kOffColour{0.29f, 0.33f, 0.39f, 1.0f};

}  // namespace

void ColourMarksSwitch::describe(engine::ClassBuilder<ColourMarksSwitch>& b) {
  b.field("state", &ColourMarksSwitch::state).handler("OnColourMarksClick", &ColourMarksSwitch::OnColourMarksClick);
}

void ColourMarksSwitch::onUpdate() {
  const engine::GameObject* dialog = scene().find(kDialog);
  const auto* panel = dialog ? dialog->getComponent<engine::Image>() : nullptr;
  const bool open = panel && panel->enabled();
  const bool on = ColourMark::switchedOn(engine());
  engine::GameObject& self = gameObject();
  // It fades in and out with the panel it stands on.
  const auto* panelRect = dialog ? dialog->getComponent<engine::RectTransform>() : nullptr;
  for (engine::GameObject* part : {&self, state})
    if (auto* rt = part && panelRect ? part->getComponent<engine::RectTransform>() : nullptr) rt->fade = panelRect->fade;
  if (auto* image = self.getComponent<engine::Image>()) {
    image->setEnabled(open);
    image->color = on ? kOnColour : kOffColour;
  }
  if (auto* button = self.getComponent<engine::Button>()) button->setEnabled(open);
  if (auto* text = state ? state->getComponent<engine::Text>() : nullptr) {
    text->setEnabled(open);
    text->content = on ? "ON" : "OFF";
  }
}

void ColourMarksSwitch::OnColourMarksClick() {
  engine::PrefStore& store = engine().store();
  store.setInt(prefs::kColourMarks, ColourMark::switchedOn(engine()) ? 0 : 1);
}

}  // namespace game
