// SceneLookup: scene objects and their widgets found by name for one handler
// of a component. A name that finds nothing is written to the engine log,
// naming the object and the handler, and yields null: the caller skips that
// step, so content that lacks a widget never crashes the game.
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

  // The component T on the object `name`; null (and logged) when either is missing.
  template <class T>
  T* get(std::string_view name) const {
    engine::GameObject* obj = object(name);
    if (!obj) return nullptr;
    T* c = obj->getComponent<T>();
    if (!c) lacks(name, typeid(T).name());
    return c;
  }

 private:
  void lacks(std::string_view name, const char* mangledType) const;
  void warn(const std::string& what) const;

  const engine::Component& owner_;
  const char* handler_;
};

}  // namespace game
