// SceneLookup: scene objects and their widgets found by name or tag for one
// handler of a component. A lookup that finds nothing is an engine warning,
// naming the object and the handler, and yields null: the caller skips
// that step, so content that lacks an object or widget never crashes the game.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class SceneLookup {
 public:
  SceneLookup(const engine::Component& owner, const char* handler) : owner_(owner), handler_(handler) {}

  engine::GameObject* object(std::string_view name) const;
  // The first object with `tag`.
  engine::GameObject* tagged(std::string_view tag) const;
  // Warns that the scene has no object tagged `tag`, for a piece found
  // another way (the game controller, through the scene's RoundEvents).
  void lacksTagged(std::string_view tag) const;

  // The component T on a looked-up object; null (and warned) when it has none.
  template <class T>
  T* component(engine::GameObject* obj) const {
    if (!obj) return nullptr;
    T* c = obj->getComponent<T>();
    if (!c) lacks(obj->name(), T::staticTypeKey(), typeid(T).name());
    return c;
  }

  // The component T on the object `name`; null (and warned) when either is missing.
  template <class T>
  T* get(std::string_view name) const {
    return component<T>(object(name));
  }

  // The component T on the first object tagged `tag`; null (and warned) when either is missing.
  template <class T>
  T* getTagged(std::string_view tag) const {
    return component<T>(tagged(tag));
  }

 private:
  // Names the missing class as the scenes do, or by its C++ name when no scene can name it.
  void lacks(std::string_view name, const void* typeKey, const char* mangledType) const;
  void warn(const std::string& what) const;

  const engine::Component& owner_;
  const char* handler_;
};

}  // namespace game
