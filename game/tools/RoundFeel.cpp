// RoundFeel: a ball's share of its way is one minus its distance to the
// player's box over that distance when it appeared.
#include "game/tools/LiveBall.h"
#include "game/tools/RoundFeel.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/RoundEvents.h"
#include "game/tools/BallSizeMeter.h"

namespace game {

std::string RoundFeel::lossLine(float at, float sinceCalm) {
  char line[120];
  std::snprintf(line, sizeof line, "feel: lost at %.2f s, %.2f s after the last calm moment", at, sinceCalm);
  return line;
}

std::string RoundFeel::winLine(float closest) {
  char line[120];
  // `closest` is a share, so 0.82 is printed as 82 %.
  std::snprintf(line, sizeof line, "feel: won, the nearest ball came %.0f %% of its way in the last %.0f s",
                100.0f * closest, kLastStretch);
  return line;
}

// A ball's first frame only records its starting distance. From then on one that started 8 away
// and is now 2 away counts 0.75; one that has moved farther off cannot pull the result below 0.
float RoundFeel::deepest(const engine::GameObject& player) {
  float most = 0.0f;
  for (const auto& object : player.scene().objects()) {
    const engine::GameObject& ball = *object;
    if (!LiveBall::is(ball)) continue;
    const float left = BallSizeMeter::outsideBox(player, ball.transform().position());
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.id == ball.id(); });
    if (it == tracks_.end()) {
      tracks_.push_back({ball.id(), left, frame_});
      continue;
    }
    it->frame = frame_;
    // A ball that appeared touching the box has no way to measure, and its start of 0 would be a
    // divisor.
    if (it->start > 0.0f) most = std::max(most, 1.0f - left / it->start);
  }
  // Every live ball was stamped with this frame above, so an older stamp means the ball is gone.
  std::erase_if(tracks_, [this](const Track& t) { return t.frame != frame_; });
  return most;
}

void RoundFeel::frame(engine::Engine& engine) {
  if (!on_ || !engine.hasScene()) return;
  ++frame_;
  GameController* game = RoundEvents::of(engine.scene()).controller();
  engine::GameObject* player = game ? &game->gameObject() : nullptr;
  if (!game) return;
  // A different player object means a new game, so nothing measured in the last one may carry
  // over.
  if (player->id() != game_) {
    game_ = player->id();
    told_ = false;
    calmAt_ = closest_ = 0.0f;
    tracks_.clear();
  }
  if (told_) return;
  const float played = game->Played();
  if (game->IsLostOrWon()) {
    told_ = true;
    // The clock alone tells a win from a loss here.
    const bool won = played >= GameController::kWinSeconds;
    engine.log().write(won ? winLine(closest_) : lossLine(played, played - calmAt_));
    return;
  }
  const float most = deepest(*player);
  // With no live balls the share is 0, which counts as calm. Last calm at 40 s and lost at 46.5 s
  // reports 6.5 s.
  if (most <= kCalm) calmAt_ = played;
  if (played >= GameController::kWinSeconds - kLastStretch) closest_ = std::max(closest_, most);
}

}  // namespace game
