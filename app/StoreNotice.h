// StoreNotice: tells the player once, in the game, that progress is waiting
// for disk space; the store keeps the values and writes them when room returns.
#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class StoreNotice {
 public:
  static constexpr double kShowSeconds = 6.0;

  // Listens to the engine's store and scenes; the notice shows from the
  // frame after the store first holds a value back.
  void attach(engine::Engine& engine);
  // Once a frame, after the game's hooks: builds, keeps or removes the strip.
  void frame(engine::Engine& engine);
  // Shows it as a store holding a value back would (the page's storage
  // refusing or not answering a copy).
  void raise() { raised_ = true; }

 private:
  bool raised_ = false;
  double until_ = -1.0;  // engine clock; below zero: not shown yet
  engine::GameObject* strip_ = nullptr;
};

}  // namespace app
