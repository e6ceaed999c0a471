// Ball: set-up lookups, the per-frame bounds test and the two ways
// a ball goes.
#include "game/actors/Ball.h"

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/PrefStore.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Scene.h"
#include "game/SceneLookup.h"
#include "game/actors/BallTable.h"
#include "game/actors/Bounds.h"
#include "game/actors/ColourTable.h"
#include "game/gameplay/RoundEvents.h"
#include "game/hud/RewardText.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

constexpr int kDyingLayer = 1;
constexpr float kDyingSeconds = 2.0f;

// The particle systems of the ball being hit, gathered anew for each hit.
struct HitEffects {
  std::vector<engine::ParticleSystem*> systems;
};

}  // namespace

void Ball::describe(engine::ClassBuilder<Ball>& b) {
  using engine::Access;
  b.field("matNo", &Ball::matNo)
      .field("currentLvl", &Ball::currentLvl, Access::Private)
      .field("textReward", &Ball::textReward, Access::Private)
      .field("audioRef", &Ball::audioRef, Access::Private)
      .field("pManager", &Ball::pManager, Access::Private)
      .field("isDying", &Ball::isDying, Access::Private)
      .field("slotReleased", &Ball::slotReleased, Access::Private);
  b.handler("DestroyItSelf", &Ball::DestroyItSelf).handler("PlayParticle", &Ball::PlayParticle);
}

void Ball::onStart() {
  // Read from the store, not the controller: a won game may already have
  // chosen the next map.
  currentLvl = engine().store().getInt(prefs::kCurrentMap);
  const game::SceneLookup find(*this, "onStart");
  textReward = find.get<RewardText>("TextPoints");
  audioRef = find.getTagged<engine::AudioSource>("Internal");
  pManager = RoundEvents::of(scene()).controllerObject();
  // A copy starts as a fresh ball, whatever became of its template.
  isDying = false;
  slotReleased = false;
}

void Ball::onUpdate() {
  // A dying ball has been paid and released; it only waits for its effect to end.
  if (isDying) return;
  if (Bounds::outside(currentLvl, transform().position())) DestroyOutOfBoundaries();
}

int Ball::templateNumber() const { return BallTable::number(gameObject().tag()); }

void Ball::DestroyOutOfBoundaries() {
  int n = templateNumber();
  if (n == 0) return;  // a template stays wherever it stands
  ReleaseSlot();
  scene().remove(gameObject());
}

void Ball::PlayParticle() {
  if (audioRef) audioRef->play(ColourTable::popPitch(matNo));
  int n = templateNumber();
  if (n == 0) return;
  const std::string_view effect = BallTable::at(n).particle;
  // Kept with the engine: a hit a tap allocates nothing.
  std::vector<engine::ParticleSystem*>& systems = engine().service<HitEffects>().systems;
  systems.clear();
  gameObject().getComponentsInChildren(systems, false);
  for (engine::ParticleSystem* p : systems)
    if (p->gameObject().name() == effect) p->play();
}

// The template whose slot this ball still holds, taken from it: 0 once freed
// (or for a template, which holds none).
int Ball::takeSlot() {
  const int n = templateNumber();
  if (n == 0 || slotReleased) return 0;
  slotReleased = true;
  return n;
}

void Ball::ReleaseSlot() {
  if (const int n = takeSlot()) RoundEvents::of(scene()).escaped(n);
}

void Ball::DestroyItSelf() {
  if (isDying) return;
  isDying = true;
  PlayParticle();
  RoundEvents& events = RoundEvents::of(scene());
  events.hit(takeSlot(), matNo);
  engine::GameObject& ball = gameObject();
  events.popped(ball, matNo);
  if (auto* body = ball.getComponent<engine::RigidBody>()) body->freezeAll();
  if (auto* renderer = ball.getComponent<engine::MeshRenderer>()) renderer->setEnabled(false);
  // Off the tap layer and out of every trigger: a dying ball is never hit twice.
  ball.setLayer(kDyingLayer);
  if (auto* collider = ball.getComponent<engine::SphereCollider>()) collider->setEnabled(false);
  scene().remove(ball, kDyingSeconds);
}

}  // namespace game
