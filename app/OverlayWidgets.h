// OverlayWidgets: the few widget builders that the app's own overlays (the
// SDK stand-ins' screens, the store's notice) make their objects with.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app::overlay {

template <class T>
T& add(engine::Engine& engine, engine::GameObject& object, const char* cls) {
  return static_cast<T&>(object.addComponent(engine.registry().create(cls)));
}

// Screen width in the canvas's reference pixels.
float fullWidth(engine::Engine& engine);

engine::GameObject& widget(engine::Engine& engine, engine::GameObject* parent, const std::string& name,
                           engine::Anchor anchor, engine::Vec3 pos, engine::Vec3 size);

void panel(engine::Engine& engine, engine::GameObject& o, engine::Color color, bool blocks, float radius = 0.0f);

engine::Text& label(engine::Engine& engine, engine::GameObject* parent, const std::string& name, engine::Anchor anchor,
                    engine::Vec3 pos, const std::string& content, int fontSize, engine::Color color,
                    float width = 900.0f);

// Removes the object (if any) at the end of the frame and forgets it.
void drop(engine::Engine& engine, engine::GameObject*& o);

}  // namespace app::overlay
