// MenuBackdrop: keeps the menu's backdrop alive: a ball rolls to and fro
// about where it stands, a title breathes. Owns only its object's motion.
#pragma once

#include "engine/core/ClassBuilder.h"
#include "engine/core/ComponentOf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace game {

class MenuBackdrop : public engine::ComponentOf<MenuBackdrop> {
 public:
  static void describe(engine::ClassBuilder<MenuBackdrop>& b);

  void onStart() override;
  void onUpdate() override;

  float roll = 0.0f;     // metres either side along x; 0: stays put
  float breathe = 0.0f;  // scale either side, as a fraction; 0: keeps its size
  float period = 4.0f;   // seconds of one swing
  float phase = 0.0f;    // fraction of a swing, so balls do not move as one

 private:
  engine::Vec3 home_;
  engine::Quat homeRotation_;
  engine::Vec3 homeScale_{1, 1, 1};
};

}  // namespace game
