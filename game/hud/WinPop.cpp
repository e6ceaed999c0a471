// WinPop: the dialog's widgets are scaled about the screen centre they are
// anchored to, so the panel grows as one piece; its dim is left as it is.
// The stars sit on a canvas drawn above the dialogs.
#include "game/hud/WinPop.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/hud/Tween.h"

namespace game {

namespace {

// Plays the success panel's pop, its coin count and a burst of stars from one clock, wonAt.
// onStart() caches the widgets and stars, and onWon() opens a run through begin(). Each onUpdate()
// then hands the run's age to pop(), count() and fly(), until the controller is gone or no longer
// reports a finished game and end() puts everything back to rest.
constexpr const char* kPanel[] = {"SuccessDialog",    "SuccessText",     "SuccessUnlockText", "SuccessCoinsImage",
                                  "SuccessCoinsText", "SuccessTimeLabel", "SuccessTimeText",   "CancelSuccessButton"};
constexpr float kStarSeconds = 1.8f, kGravity = -900.0f;
constexpr engine::Color kStarColours[] = {
    {1.0f, 0.85f, 0.30f, 1.0f}, {0.45f, 0.90f, 0.50f, 1.0f}, {1.0f, 0.45f, 0.80f, 1.0f}, {0.40f, 0.65f, 1.0f, 1.0f}};

}  // namespace

void WinPop::describe(engine::ClassBuilder<WinPop>& b) {
  using engine::Access;
  b.field("stars", &WinPop::stars).field("wonAt", &WinPop::wonAt, Access::Private).field("coins", &WinPop::coins, Access::Private);
}

int WinPop::countedCoins(int total, float age) {
  const float k = Tween::progress(age, kCountSeconds);
  // Fast at first, slow at the end: 100 coins at 0.5 s give k = 0.5, eased = 0.75 and 75 shown.
  const float eased = 1.0f - (1.0f - k) * (1.0f - k);
  return static_cast<int>(std::lround(static_cast<double>(total) * eased));
}

void WinPop::onCreate() { RoundEvents::of(scene()).listen(*this); }

void WinPop::onRemove() { RoundEvents::of(scene()).forget(*this); }

void WinPop::onStart() {
  // Stops the build when a name is added to kPanel without room for it in widgets_.
  static_assert(std::size(kPanel) == std::tuple_size_v<decltype(widgets_)>);
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    engine::GameObject* o = scene().find(kPanel[i]);
    widgets_[i].rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
    // Taken once, before pop() moves anything; each pop scales this base and not the current
    // position, so the factors do not pile up.
    if (widgets_[i].rect) widgets_[i].base = widgets_[i].rect->anchoredPosition;
  }
  for (int i = 0; i < kStars; ++i) {
    engine::GameObject* o = scene().find("Confetti" + std::to_string(i + 1));
    Star& s = stars_[static_cast<std::size_t>(i)];
    s.image = o ? o->getComponent<engine::Image>() : nullptr;
    s.rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
    if (s.image) s.image->setEnabled(false);
  }
}

// The controller tells of its win every frame the dialog stands: only the first begins.
bool WinPop::onWon() {
  if (wonAt >= 0.0f) return false;
  begin();
  return true;
}

void WinPop::begin() {
  wonAt = engine().clock().now();
  const GameController* game = RoundEvents::of(scene()).controller();
  // Copied at the win, so the count has a fixed target for the whole run.
  coins = game ? game->round().earned : 0;
  if (stars) stars->setActive(true);
  engine::Random& r = engine().effectsRandom();
  for (int i = 0; i < kStars; ++i) {
    Star& s = stars_[static_cast<std::size_t>(i)];
    if (!s.image || !s.rect) continue;
    // Even stars start on the left and odd ones on the right; the same sign in the velocity sends
    // them outwards.
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    s.at = {side * 300.0f, 60.0f, 0.0f};
    s.velocity = {side * r.range(120.0f, 620.0f), r.range(300.0f, 900.0f), 0.0f};
    const float size = r.range(26.0f, 52.0f);
    s.rect->size = {size, size, 0.0f};
    // Four colours against two alternating sides: the left gets the first and third, the right the
    // second and fourth.
    s.image->color = kStarColours[static_cast<std::size_t>(i) % std::size(kStarColours)];
    s.image->setEnabled(true);
  }
  // Shows the first state at once, the panel at half size. The controller must already report the
  // game as finished here, or this call ends the run again.
  onUpdate();
}

void WinPop::onUpdate() {
  if (wonAt < 0.0f) return;
  const GameController* game = RoundEvents::of(scene()).controller();
  if (!game || !game->IsLostOrWon()) return end();  // a restart from the dialog
  const float age = engine().clock().now() - wonAt;
  pop(Tween::progress(age, kPopSeconds));
  count(age);
  fly(age, engine().clock().deltaTime());
}

void WinPop::pop(float k) {
  // Exactly 1 at the end, so the widgets land on their base positions without rounding error; on
  // the way the scale peaks near 1.05.
  const float s = k >= 1.0f ? 1.0f : 0.5f + 0.5f * Tween::overshoot(k);
  for (Widget& w : widgets_) {
    if (!w.rect) continue;
    // Position and size shrink by the same factor: a widget 200 from the centre sits at 100 when s
    // is 0.5.
    w.rect->anchoredPosition = w.base * s;
    w.rect->transform().setLocalScale({s, s, s});
  }
}

void WinPop::count(float age) {
  const engine::GameObject* o = scene().find("SuccessCoinsText");
  // Written in each frame of the run, over the total that SuccessMoment::show() puts in the same
  // widget.
  if (auto* text = o ? o->getComponent<engine::Text>() : nullptr) text->content = std::to_string(countedCoins(coins, age));
}

void WinPop::fly(float age, float dt) {
  const engine::Screen& screen = engine().screen();
  const float ui = engine::RectTransform::uiScale(screen.height());
  // Full alpha for 1.08 s, then 0.72 s of fading.
  const float fade = Tween::holdThenFade(age, kStarSeconds * 0.6f, kStarSeconds * 0.4f);
  if (fade <= 0.0f && stars && stars->activeSelf()) stars->setActive(false);
  for (Star& s : stars_) {
    // An enabled image also vouches for the rect used below, since begin() enables only stars that
    // have both.
    if (!s.image || !s.image->enabled()) continue;
    if (fade <= 0.0f) {
      s.image->setEnabled(false);
      continue;
    }
    // Velocity changes before position; a star thrown up at 900 per second is at its top after one
    // second.
    s.velocity.y += kGravity * dt;
    s.at = s.at + s.velocity * dt;
    // From reference pixels about the centre to screen pixels: at.x = 300 on a screen 1080 wide
    // with a ui of 1.5 gives 540 + 450 = 990.
    s.rect->transform().setPosition(
        {0.5f * static_cast<float>(screen.width()) + s.at.x * ui, 0.5f * static_cast<float>(screen.height()) + s.at.y * ui, 0.0f});
    s.image->color.a = fade;
  }
}

void WinPop::end() {
  wonAt = -1.0f;
  // A restart may come in the middle of the pop; this brings the panel back to its placed size and
  // position.
  pop(1.0f);
  for (Star& s : stars_)
    if (s.image) s.image->setEnabled(false);
  if (stars) stars->setActive(false);
}

}  // namespace game
