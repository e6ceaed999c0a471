// MotionSetting: the "Reduce motion" switch as the in-play effects read it:
// on, they neither shake the view, nor buzz the phone, nor flash.
#pragma once

namespace engine {
class Engine;
}

namespace game {

class MotionSetting {
 public:
  // The stored flag reads 1.
  static bool reduced(engine::Engine& engine);
};

}  // namespace game
