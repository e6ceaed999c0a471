// RoundEvents: how the pieces of a map scene and the game under way reach
// each other through the scene, not by finding each other: balls tell of a
// hit or an escape, the controller of a loss or a win, the dialogs and the
// video of a continue. The controller is told first, then the others in the
// order they began to listen.
#pragma once

#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class GameController;

class RoundEvents {
 public:
  // What a piece of the scene answers; each returns whether it acted.
  class Listener {
   public:
    virtual bool onHit(int /*templateNo*/, int /*colour*/) { return false; }
    virtual bool onEscaped(int /*templateNo*/) { return false; }
    virtual bool onLost() { return false; }
    virtual bool onWon() { return false; }
    virtual bool onContinued() { return false; }
    // Looks only, after onHit: the ball as it was hit (still in place, not yet drawn out).
    virtual bool onPopped(const engine::GameObject& /*ball*/, int /*colour*/) { return false; }
    // The ramp took step n (1 up).
    virtual bool onStep(int /*n*/) { return false; }

   protected:
    ~Listener() = default;
  };

  static RoundEvents& of(engine::Scene& scene);

  // The controller of the game under way registers itself when it is made.
  void attach(GameController& controller, engine::GameObject& object, Listener& listener);
  void detach(const GameController& controller);
  GameController* controller() const { return controller_; }
  engine::GameObject* controllerObject() const { return controllerObject_; }
  void listen(Listener& listener);
  void forget(const Listener& listener);

  // A ball was destroyed with reward; its template's slot is freed unless templateNo is 0.
  bool hit(int templateNo, int colour);
  // A ball went without reward (out of the play volume, or cleared): its slot is freed.
  bool escaped(int templateNo);
  bool lost();
  bool won();
  // A lost game goes on, paid for with coins or a video.
  bool continued();
  bool popped(const engine::GameObject& ball, int colour);
  bool stepped(int n);

 private:
  template <class F>
  bool tell(F f);

  GameController* controller_ = nullptr;
  engine::GameObject* controllerObject_ = nullptr;
  Listener* controllerListener_ = nullptr;
  std::vector<Listener*> listeners_;
};

}  // namespace game
