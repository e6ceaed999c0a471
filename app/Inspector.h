// Inspector: the body of a dump event, read from the live scene: every
// object's place and state, its widgets and each registered component's fields.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/FieldValue.h"

namespace engine {
class Component;
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class Inspector {
 public:
  using Json = nlohmann::ordered_json;

  // {"scene", "screen", "objects"} of the engine's current scene.
  static Json dump(engine::Engine& engine);
  static Json object(const engine::GameObject& object);
  static Json widgets(const engine::GameObject& object);
  static Json components(const engine::GameObject& object);
  // One declared field as the dump spells it (references by object name).
  static Json value(const engine::FieldValue& v);

 private:
  static Json fields(const engine::Component& component);
};

}  // namespace app
