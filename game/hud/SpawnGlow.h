// SpawnGlow: a pad under each spawn point that glows hotter with every step
// of the difficulty, so the field itself shows the rise (dull ember at the
// start, white-hot at the last step) and cools again with a new game.
#pragma once

#include <string>

#include "engine/core/ClassBuilder.h"
#include "engine/core/ComponentOf.h"
#include "engine/core/Material.h"

namespace game {

class SpawnGlow : public engine::ComponentOf<SpawnGlow> {
 public:
  static void describe(engine::ClassBuilder<SpawnGlow>& b);

  void onStart() override;
  void onUpdate() override;

  // The pads' colour at step 0 to RampTable::kSteps.
  static engine::Color colourAt(int step);

  std::string material = "spawn-glow";  // the pads' own material, recoloured

 private:
  engine::Material* glow_ = nullptr;
  int shownStep = -1;
};

}  // namespace game
