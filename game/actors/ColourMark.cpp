// ColourMark: the mark-to-picture table and the per-frame check of the switch,
// so turning it on or off shows in the very next frame of any scene.
#include "game/actors/ColourMark.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/server/RenderFrame.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Image.h"
#include "game/services/GameSettings.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

constexpr std::array<const char*, engine::kSurfaceMarkCount> kSprites{
    "", "mark-dot", "mark-cross", "mark-ring", "mark-triangle", "mark-square", "mark-star"};

}  // namespace

void ColourMark::describe(engine::ClassBuilder<ColourMark>& b) {
  using engine::Access;
  b.field("colour", &ColourMark::colour)
      .field("mark", &ColourMark::mark, Access::Private)
      .field("plainSprite", &ColourMark::plainSprite, Access::Private);
}

int ColourMark::markOf(int colour) {
  return ColourTable::has(colour) ? static_cast<int>(ColourTable::at(colour).mark) : 0;
}

const char* ColourMark::spriteOf(int mark) {
  if (mark < 0 || mark >= engine::kSurfaceMarkCount) return "";
  return kSprites[static_cast<std::size_t>(mark)];
}

bool ColourMark::switchedOn(engine::Engine& engine) {
  // Every ball asks every frame: the key's lookup was a tenth of the frame's
  // work outside the physics step with 200 balls, so it is kept per revision.
  return GameSettings::switchedOn(engine, &GameSettings::colourMarks, prefs::kColourMarks);
}

void ColourMark::onStart() {
  if (auto* image = gameObject().getComponent<engine::Image>()) plainSprite = image->sprite.name;
  apply();
}

int ColourMark::wanted() { return switchedOn(engine()) ? markOf(colour) : 0; }

void ColourMark::onUpdate() {
  // The mark changes only with the switch or the colour: the renderer and the
  // image are looked up and written then, not for every ball every frame
  // (that was the largest share of the game's own work with 200 balls). With
  // neither the store nor the colour changed since the last frame, even the
  // switch is not asked again (its lookup was 4 % of a game outside Bullet).
  const std::uint64_t revision = engine().store().revision();
  if (revision == seenRevision_ && colour == seenColour_) return;
  seenRevision_ = revision;
  seenColour_ = colour;
  if (wanted() != mark) apply();
}

void ColourMark::apply() {
  seenRevision_ = engine().store().revision();
  seenColour_ = colour;
  mark = wanted();
  if (auto* renderer = gameObject().getComponent<engine::MeshRenderer>()) renderer->mark = mark;
  if (auto* image = gameObject().getComponent<engine::Image>())
    image->sprite.name = mark > 0 ? spriteOf(mark) : plainSprite;
}

}  // namespace game
