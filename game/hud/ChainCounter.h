// ChainCounter: the chain of one stroke: balls hit without lifting the
// finger. From the second, "x2", "x3", ... grows at the finger and the view
// shakes a little harder each time; it fades once the finger lifts.
#pragma once

#include "engine/core/ClassBuilder.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/RoundEvents.h"

namespace game {

class ChainCounter : public engine::ComponentOf<ChainCounter>, private RoundEvents::Listener {
 public:
  static void describe(engine::ClassBuilder<ChainCounter>& b);

  void onCreate() override;
  void onRemove() override;
  void onStart() override;
  void onUpdate() override;

  int chain() const { return chain_; }

  engine::GameObject* shake = nullptr;  // the object with the play view's ViewShake

 private:
  bool onHit(int templateNo, int colour) override;
  void place(float now);

  int chain_ = 0;        // hits of the stroke under way (0: none)
  int shownChain = 0;    // the count on screen (stays while it fades)
  float lastHit = -1.0f; // clock of the chain's last hit
  bool fingerDown = false;
};

}  // namespace game
