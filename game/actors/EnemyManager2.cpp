// EnemyManager2: set-up lookups, the per-frame bounds test and the two ways
// a ball goes.
#include "game/actors/EnemyManager2.h"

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
#include "game/gameplay/PlayerManager.h"
#include "game/hud/TextManager.h"
#include "game/state/PrefKeys.h"

namespace {

constexpr int kDyingLayer = 1;
constexpr float kDyingSeconds = 2.0f;

// The particle systems of the ball being hit, gathered anew for each hit.
struct HitEffects {
  std::vector<engine::ParticleSystem*> systems;
};

}  // namespace

void EnemyManager2::describe(engine::ClassBuilder<EnemyManager2>& b) {
  using engine::Access;
  b.field("matNo", &EnemyManager2::matNo)
      .field("currentLvl", &EnemyManager2::currentLvl, Access::Private)
      .field("textReward", &EnemyManager2::textReward, Access::Private)
      .field("audioRef", &EnemyManager2::audioRef, Access::Private)
      .field("pManager", &EnemyManager2::pManager, Access::Private)
      .field("isDying", &EnemyManager2::isDying, Access::Private)
      .field("slotReleased", &EnemyManager2::slotReleased, Access::Private);
  b.handler("DestroyItSelf", &EnemyManager2::DestroyItSelf).handler("PlayParticle", &EnemyManager2::PlayParticle);
}

void EnemyManager2::onStart() {
  // Read from the store, not the controller: a won game may already have
  // chosen the next map.
  currentLvl = engine().store().getInt(prefs::kCurrentLvl);
  const game::SceneLookup find(*this, "onStart");
  textReward = find.get<TextManager>("TextPoints");
  audioRef = find.getTagged<engine::AudioSource>("Internal");
  pManager = find.getTagged<PlayerManager>("Player");
  // A copy starts as a fresh ball, whatever became of its template.
  isDying = false;
  slotReleased = false;
}

void EnemyManager2::onUpdate() {
  // A dying ball has been paid and released; it only waits for its effect to end.
  if (isDying) return;
  if (Bounds::outside(currentLvl, transform().position())) DestroyOutOfBoundaries();
}

int EnemyManager2::templateNumber() const { return BallTable::number(gameObject().tag()); }

void EnemyManager2::DestroyOutOfBoundaries() {
  int n = templateNumber();
  if (n == 0) return;  // a template stays wherever it stands
  ReleaseSlot();
  scene().remove(gameObject());
}

void EnemyManager2::PlayParticle() {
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

void EnemyManager2::ReleaseSlot() {
  int n = templateNumber();
  if (n == 0 || slotReleased) return;
  slotReleased = true;
  if (pManager) pManager->DecreaseClonesCount(n);
}

void EnemyManager2::DestroyItSelf() {
  if (isDying) return;
  isDying = true;
  PlayParticle();
  ReleaseSlot();
  if (pManager) pManager->UpdateStat(matNo);
  engine::GameObject& ball = gameObject();
  if (auto* body = ball.getComponent<engine::RigidBody>()) body->freezeAll();
  if (auto* renderer = ball.getComponent<engine::MeshRenderer>()) renderer->setEnabled(false);
  // Off the tap layer and out of every trigger: a dying ball is never hit twice.
  ball.setLayer(kDyingLayer);
  if (auto* collider = ball.getComponent<engine::SphereCollider>()) collider->setEnabled(false);
  scene().remove(ball, kDyingSeconds);
}
