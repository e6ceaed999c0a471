// StoreNotice: a strip across the bottom of whatever scene is showing, above
// every dialog; a scene load takes it along and the next frame builds it anew
// while its time lasts.
#include "app/StoreNotice.h"

#include "app/OverlayWidgets.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Canvas.h"

namespace app {

namespace {

constexpr int kCanvasOrder = 1100;  // above the SDK stand-ins' screens too
constexpr float kHeight = 64.0f;

}  // namespace

void StoreNotice::attach(engine::Engine& engine) {
  // Called from inside a store write: only note it here, draw it in frame().
  engine.store().setProblemHook([this] { raised_ = true; });
  engine.addSceneListener([this](int) { strip_ = nullptr; });
}

void StoreNotice::frame(engine::Engine& engine) {
  if (!engine.hasScene()) return;
  const double now = engine.clock().nowPrecise();
  if (raised_ && until_ < 0.0) until_ = now + kShowSeconds;
  if (until_ < 0.0 || now >= until_) return overlay::drop(engine, strip_);
  if (strip_) return;
  using namespace overlay;
  strip_ = &engine.scene().createObject("StoreNotice");
  add<engine::Canvas>(engine, *strip_, "Canvas").order = kCanvasOrder;
  engine::GameObject& back = widget(engine, strip_, "StoreNoticeStrip", engine::Anchor::Bottom, {0, kHeight / 2, 0},
                                    {fullWidth(engine), kHeight, 0});
  panel(engine, back, {0.55f, 0.12f, 0.12f, 0.92f}, false);
  label(engine, strip_, "StoreNoticeText", engine::Anchor::Bottom, {0, kHeight / 2, 0},
        "The disk is full: your progress will be saved as soon as there is room.", 26, {1, 1, 1, 1}, 1200.0f);
  engine.scene().createPending();
}

}  // namespace app
