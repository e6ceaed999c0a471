// RoundEvents: a hub kept in the scene's slots; every event goes to the
// controller's listener, then to the others, and reports whether any acted.
#include "game/gameplay/RoundEvents.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace game {

RoundEvents& RoundEvents::of(engine::Scene& scene) { return scene.slots().get<RoundEvents>(); }

void RoundEvents::attach(GameController& controller, engine::GameObject& object, Listener& listener) {
  controller_ = &controller;
  controllerObject_ = &object;
  controllerListener_ = &listener;
}

void RoundEvents::detach(const GameController& controller) {
  if (controller_ != &controller) return;
  controller_ = nullptr;
  controllerObject_ = nullptr;
  controllerListener_ = nullptr;
}

void RoundEvents::listen(Listener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void RoundEvents::forget(const Listener& listener) { std::erase(listeners_, &listener); }

template <class F>
bool RoundEvents::tell(F f) {
  bool acted = controllerListener_ && f(*controllerListener_);
  // By index: a listener may begin to listen while another answers.
  for (std::size_t i = 0; i < listeners_.size(); ++i) acted = f(*listeners_[i]) || acted;
  return acted;
}

bool RoundEvents::hit(int templateNo, int colour) {
  return tell([&](Listener& l) { return l.onHit(templateNo, colour); });
}
bool RoundEvents::escaped(int templateNo) {
  return tell([&](Listener& l) { return l.onEscaped(templateNo); });
}
bool RoundEvents::lost() {
  return tell([](Listener& l) { return l.onLost(); });
}
bool RoundEvents::won() {
  return tell([](Listener& l) { return l.onWon(); });
}
bool RoundEvents::continued() {
  return tell([](Listener& l) { return l.onContinued(); });
}

bool RoundEvents::popped(const engine::GameObject& ball, int colour) {
  return tell([&](Listener& l) { return l.onPopped(ball, colour); });
}
bool RoundEvents::stepped(int n) {
  return tell([n](Listener& l) { return l.onStep(n); });
}

}  // namespace game
