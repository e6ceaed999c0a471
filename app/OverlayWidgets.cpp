// OverlayWidgets: objects made from code, not from a scene file, so each
// builder names the classes it adds through the engine's registry.
#include "app/OverlayWidgets.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

namespace app::overlay {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// Builds the objects of on-screen overlays directly in the engine's current scene. Everything
// visible starts as an object with an anchored rectangle; a coloured panel or a text component is
// then added to that same object, so the panel step needs an object that already exists. Screen
// pixels divided by the UI scale, which is taken from the screen's height, give the width to lay
// out against.
float fullWidth(engine::Engine& engine) {
  return static_cast<float>(engine.screen().width()) / engine::RectTransform::uiScale(engine.screen().height());
}

GameObject& widget(engine::Engine& engine, GameObject* parent, const std::string& name, engine::Anchor anchor, Vec3 pos,
                   Vec3 size) {
  GameObject& o = engine.scene().createObject(name, parent);
  auto& rt = add<engine::RectTransform>(engine, o, "RectTransform");
  rt.anchor = anchor;
  rt.anchoredPosition = pos;
  rt.size = size;
  return o;
}

void panel(engine::Engine& engine, GameObject& o, Color color, bool blocks, float radius) {
  auto& image = add<engine::Image>(engine, o, "Image");
  image.color = color;
  image.blocksTouches = blocks;
  image.cornerRadius = radius;
}

engine::Text& label(engine::Engine& engine, GameObject* parent, const std::string& name, engine::Anchor anchor, Vec3 pos,
                    const std::string& content, int fontSize, Color color, float width) {
  // The box height follows the font: size 40 gives a box 56 high.
  GameObject& o = widget(engine, parent, name, anchor, pos, {width, fontSize * 1.4f, 0});
  auto& text = add<engine::Text>(engine, o, "Text");
  text.content = content;
  text.fontSize = fontSize;
  text.color = color;
  return text;
}

void drop(engine::Engine& engine, GameObject*& o) {
  // Clearing the caller's own pointer makes a second call harmless.
  if (o) engine.scene().remove(*o);
  o = nullptr;
}

}  // namespace app::overlay
