// ViewShake: a light shake of the drawn play view (a chain of hits). Only
// the picture moves: the camera's pose, and with it every tap, stays put.
#pragma once

#include "engine/core/ClassBuilder.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/GameObject.h"

namespace game {

class ViewShake : public engine::ComponentOf<ViewShake> {
 public:
  static void describe(engine::ClassBuilder<ViewShake>& b);

  void onUpdate() override;
  // Shakes by up to `degrees` (a stronger kick takes over a weaker one);
  // nothing while motion is reduced.
  void kick(float degrees);
  float amplitude() const { return amplitude_; }

  engine::GameObject* view = nullptr;  // the play camera

 private:
  float amplitude_ = 0.0f;  // degrees, dying away
};

}  // namespace game
