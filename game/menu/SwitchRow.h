// SwitchRow: what every switch of the more dialog does each frame: show and
// hide with the dialog's panel, and paint itself and its ON/OFF text.
#pragma once

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

class SwitchRow {
 public:
  // `self` carries the switch's image and button; `state`'s text says ON or OFF.
  static void follow(engine::Component& self, engine::GameObject* state, bool on);
};

}  // namespace game
