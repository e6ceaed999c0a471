// HitPops: every slot is placed from the ball's screen point at the hit and
// then animated on the clock; a free slot draws nothing. The text keeps
// clear of the HUD's band at the top, wherever on the field the hit was.
#include "game/hud/HitPops.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/ColourTable.h"
#include "game/hud/Tween.h"
#include "game/state/MotionSetting.h"

namespace game {

namespace {

constexpr float kGhostSeconds = 0.08f;
constexpr float kRingSeconds = 0.30f;
// A text stays full for 0.60 s and then fades for 0.30 s. Their sum, 0.90 s, is also the life of
// the whole slot: animate() frees it after that.
constexpr float kTextHold = 0.60f, kTextFade = 0.30f, kTextPop = 0.14f;
constexpr float kTextRise = 90.0f;     // reference pixels over its life
constexpr float kHudBand = 150.0f;     // reference pixels at the top kept for the HUD
constexpr float kSideMargin = 70.0f;
constexpr int kBuzzMs = 18;
// The burst per unit of the ball's size: balls are drawn from 1.8 to 20 units across.
constexpr float kBurstSize = 0.22f, kBurstSpeed = 4.5f;

// Joins stem and number into the object's name, so "PopText" and 1 look up "PopText1". Gives null
// when the object or its component is absent, so a slot may lack parts.
template <class T>
T* part(engine::Scene& scene, const char* stem, int n) {
  engine::GameObject* o = scene.find(stem + std::to_string(n));
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void HitPops::describe(engine::ClassBuilder<HitPops>& b) {
  b.field("view", &HitPops::view).field("shown", &HitPops::shown, engine::Access::Private);
}

// Taken back in onRemove(), so that no hit is reported to a component that has gone.
void HitPops::onCreate() { RoundEvents::of(scene()).listen(*this); }

void HitPops::onRemove() { RoundEvents::of(scene()).forget(*this); }

// Looks the parts up once and keeps the pointers for every later hit. Names count from 1, the
// array from 0. Hiding each slot turns off whatever the scene left enabled.
void HitPops::onStart() {
  for (int i = 0; i < kSlots; ++i) {
    Pop& p = pops_[static_cast<std::size_t>(i)];
    p.text = part<engine::Text>(scene(), "PopText", i + 1);
    p.textRect = part<engine::RectTransform>(scene(), "PopText", i + 1);
    p.ring = part<engine::Image>(scene(), "PopRing", i + 1);
    p.ringRect = part<engine::RectTransform>(scene(), "PopRing", i + 1);
    p.ghost = part<engine::MeshRenderer>(scene(), "PopBall", i + 1);
    p.burst = part<engine::ParticleSystem>(scene(), "PopBurst", i + 1);
    hide(p);
  }
}

// Without a camera the hit is refused before a slot is used up or counted.
bool HitPops::onPopped(const engine::GameObject& ball, int colour) {
  auto* cam = view ? view->getComponent<engine::Camera>() : nullptr;
  if (!cam) return false;
  Pop& pop = pops_[static_cast<std::size_t>(next_)];
  // Slots are taken in turn, busy or not: a ninth hit within 0.90 s takes over the slot of the
  // first and cuts its text short.
  next_ = (next_ + 1) % kSlots;
  start(pop, ball, colour, *cam);
  ++shown;
  if (!MotionSetting::reduced(engine())) engine().vibration().pulse(kBuzzMs);
  return true;
}

void HitPops::start(Pop& pop, const engine::GameObject& ball, int colour, const engine::Camera& cam) {
  const engine::Screen& screen = engine().screen();
  const engine::Vec3 at = ball.transform().position();
  pop.screen = cam.worldToScreenPoint(at, screen.width(), screen.height());
  pop.ballScale = ball.transform().lossyScale();
  // Dividing by 360 instead of 180 turns degrees into half the angle in radians. With a 60 degree
  // view, a ball 2 units wide at depth 10 on a screen 1000 pixels high measures 2 / (2 * 10 *
  // 0.577) * 1000, about 173 pixels.
  const float tanHalf = std::tan(cam.fieldOfView * std::numbers::pi_v<float> / 360.0f);
  pop.ballPixels = pop.screen.z > 0.0f
                       ? pop.ballScale.x / (2.0f * pop.screen.z * tanHalf) * static_cast<float>(screen.height())
                       : 0.0f;
  pop.born = engine().clock().now();
  pop.textW = pop.textH = -1;
  pop.drop = 0.0f;
  pop.drop = clearOfOthers(pop);
  const auto* look = ball.getComponent<engine::MeshRenderer>();
  if (pop.ghost) {
    pop.ghost->material = look ? look->material : nullptr;
    // A depth of 0 or less means the ball is not in front of the camera; its ghost and ring then
    // stay off, while the text still shows.
    pop.ghost->setEnabled(pop.screen.z > 0.0f);
    pop.ghost->transform().setPosition(at);
    pop.ghost->transform().setLocalScale(pop.ballScale);
  }
  if (pop.burst) {
    pop.burst->size = kBurstSize * pop.ballScale.x;
    pop.burst->speed = kBurstSpeed * pop.ballScale.x;
    pop.burst->play();
  }
  if (pop.ring) {
    engine::Color c = look && look->material ? look->material->color : engine::Color{1, 1, 1, 1};
    // Each channel is lifted by 0.35 and capped at 1, so the ring stands out from its ball: 0.2
    // becomes 0.55 and 0.8 becomes 1.
    pop.ring->color = {std::min(1.0f, c.r + 0.35f), std::min(1.0f, c.g + 0.35f), std::min(1.0f, c.b + 0.35f), 0.9f};
    pop.ring->setEnabled(pop.screen.z > 0.0f && !MotionSetting::reduced(engine()));
  }
  if (pop.text) {
    // A colour the table lacks shows "+0" instead of being looked up.
    const int reward = ColourTable::has(colour) ? ColourTable::at(colour).reward : 0;
    std::string label = std::to_string(reward);
    label.insert(label.begin(), '+');
    pop.text->content = std::move(label);
    pop.text->fontSize = kRewardFontSize;
    pop.text->setEnabled(true);
  }
  // Places everything at age 0 right away. Otherwise the reused text could show where its last hit
  // was, and a second hit in the same frame would measure its distance from that old place.
  animate(pop, pop.born);
}

// Balls hit in a row at the far end stand close together: each text goes a
// line lower than one still up where it would stand, so none covers another.
float HitPops::clearOfOthers(const Pop& pop) const {
  const float s = engine::RectTransform::uiScale(engine().screen().height());
  const engine::Vec3 at = textStart(pop);
  float drop = 0.0f;
  // Each try tests one line lower against where the busy texts stand now. A step of 55 exceeds the
  // 50 that counts as overlap, so one text exactly in the way costs one step. The tries are
  // bounded: if none is clear, the drop ends at 8 * 55 = 440.
  for (int tries = 0; tries < kSlots; ++tries) {
    bool clear = true;
    for (const Pop& other : pops_) {
      if (&other == &pop || other.born < 0.0f || !other.textRect) continue;
      const engine::Vec3 there = other.textRect->transform().position();
      if (std::abs(there.x - at.x) < 90.0f * s && std::abs(there.y - (at.y - drop * s)) < 50.0f * s) clear = false;
    }
    if (clear) break;
    drop += 55.0f;
  }
  return drop;
}

// Just over the ball, but never into the HUD's band: a hit at the far end
// shows its text under the bars instead of over them.
engine::Vec3 HitPops::textStart(const Pop& pop) const {
  const engine::Screen& screen = engine().screen();
  const float s = engine::RectTransform::uiScale(screen.height());
  const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  // The inner max keeps the upper bound from falling below the lower one on a very narrow screen,
  // which std::clamp does not allow.
  const float x = std::clamp(pop.screen.x, kSideMargin * s, std::max(kSideMargin * s, w - kSideMargin * s));
  const float top = std::max(40.0f * s, h - kHudBand * s);
  // Half the ball plus 30 reference pixels above its centre. At scale 1 on a height of 1000, a
  // ball 100 pixels wide at y 840 asks for 920 and gets the band's edge, 850.
  const float y = std::clamp(pop.screen.y + (0.5f * pop.ballPixels / s + 30.0f) * s, 40.0f * s, top);
  return {x, y, 0.0f};
}

void HitPops::onUpdate() {
  const float now = engine().clock().now();
  for (Pop& p : pops_)
    if (p.born >= 0.0f) animate(p, now);
}

void HitPops::animate(Pop& pop, float now) {
  const float age = now - pop.born;
  // Hiding sets born below 0, so onUpdate() passes the slot over until its next hit.
  if (age > kTextHold + kTextFade) return hide(pop);
  if (pop.ghost && pop.ghost->enabled()) {
    if (age >= kGhostSeconds) pop.ghost->setEnabled(false);
    else pop.ghost->transform().setLocalScale(pop.ballScale * (1.0f + 0.5f * Tween::progress(age, kGhostSeconds)));
  }
  if (pop.ring && pop.ring->enabled()) {
    const float k = Tween::progress(age, kRingSeconds);
    const float s = engine::RectTransform::uiScale(engine().screen().height());
    // Worked out in screen pixels, then divided by the scale because the rect's size is in
    // reference pixels. The ring starts at the ball's width, or 24 if that is larger, and ends 2.4
    // times as wide.
    const float d = std::max(pop.ballPixels, 24.0f * s) * (1.0f + 1.4f * k) / s;
    pop.ringRect->size = {d, d, 0.0f};
    pop.ringRect->transform().setPosition({pop.screen.x, pop.screen.y, 0.0f});
    pop.ring->color.a = 0.9f * (1.0f - k);
    if (k >= 1.0f) pop.ring->setEnabled(false);
  }
  placeText(pop, age);
}

void HitPops::placeText(Pop& pop, float age) {
  if (!pop.text || !pop.textRect) return;
  const engine::Screen& screen = engine().screen();
  const float s = engine::RectTransform::uiScale(screen.height());
  const float top = std::max(40.0f * s, static_cast<float>(screen.height()) - kHudBand * s);
  // Taken once a hit, not in every frame of its text's rise.
  if (pop.textW != screen.width() || pop.textH != screen.height()) {
    pop.textAt = textStart(pop);
    pop.textW = screen.width();
    pop.textH = screen.height();
  }
  const engine::Vec3 start = pop.textAt;
  // The drop is taken off before the rise, and both ends stay within the allowed band. With the
  // edge at 850, a text starting there does not rise at all, while one dropped by 55 starts at 795
  // and stops at 850 instead of 885.
  const float from = std::max(40.0f * s, start.y - pop.drop * s);
  const float y = std::min(top, from + kTextRise * s * Tween::progress(age, kTextHold + kTextFade));
  pop.textRect->transform().setPosition({start.x, y, 0.0f});
  const float grow = 0.6f + 0.4f * Tween::overshoot(Tween::progress(age, kTextPop));
  pop.textRect->transform().setLocalScale({grow, grow, grow});
  pop.text->color.a = Tween::holdThenFade(age, kTextHold, kTextFade);
}

// Frees the slot but keeps its part pointers for the next hit. The burst is not stopped here.
void HitPops::hide(Pop& pop) {
  pop.born = -1.0f;
  if (pop.text) pop.text->setEnabled(false);
  if (pop.ring) pop.ring->setEnabled(false);
  if (pop.ghost) pop.ghost->setEnabled(false);
}

}  // namespace game
