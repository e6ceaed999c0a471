// ScriptRunner: command dispatch and the scripted touch. A command that finds
// nothing to act on does nothing but say so in a warning event.
#include "app/ScriptRunner.h"

#include <cstdlib>

#include "app/EventWriter.h"
#include "app/GameModule.h"
#include "app/Inspector.h"
#include "app/UiActions.h"
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace app {

namespace {

// Virtual frame times are exact fractions; this only absorbs rounding.
constexpr double kTimeSlack = 1e-9;

// Scans the components of all objects and keeps the enabled camera with the greatest depth. The
// comparison is strict, so of two cameras at equal depth the one met first stays. Null when no
// camera is active, which the caller has to handle.
const engine::Camera* frontCamera(const engine::Scene& scene) {
  const engine::Camera* best = nullptr;
  for (const auto& o : scene.objects())
    for (const auto& c : o->components())
      if (auto* cam = dynamic_cast<const engine::Camera*>(c.get()))
        if (cam->isActiveAndEnabled() && (!best || cam->depth > best->depth)) best = cam;
  return best;
}

}  // namespace

// Member order matters here: commands_ is declared ahead of done_, so done_ takes its size from
// the list already moved in. Swapped, it would read a vector not yet constructed.
ScriptRunner::ScriptRunner(engine::Engine& engine, EventWriter& events, std::vector<ScriptCommand> commands,
                           GameModule* game)
    : engine_(engine), events_(events), commands_(std::move(commands)), done_(commands_.size(), false), game_(game) {}

// Runs the due commands of one phase in list order, then moves firstPending_ past the finished
// front. With a dump at index 0 and a tap at index 1, both due now, the input phase runs the tap
// and firstPending_ stays 0; the late phase runs the dump and it jumps to 2.
template <class Run>
void ScriptRunner::runDue(bool inputPhase, Run run) {
  const double now = engine_.clock().nowPrecise() + kTimeSlack;
  for (std::size_t i = firstPending_; i < commands_.size(); ++i) {
    // Skips instead of stopping, because the list need not be sorted by time and may hold a due
    // command behind one that is not.
    if (done_[i] || commands_[i].time > now || commands_[i].isInput() != inputPhase) continue;
    // Marked before the call, so the command counts as done even if it throws.
    done_[i] = true;
    run(commands_[i]);
  }
  while (firstPending_ < commands_.size() && done_[firstPending_]) ++firstPending_;
}

// Commands go first so that a tap or hold due now reaches the input in this same frame; the other
// way round it would wait for the next one.
void ScriptRunner::onInput() {
  runDue(true, [this](const ScriptCommand& c) { runInput(c); });
  feedTouch();
}

void ScriptRunner::afterRemovals() {
  runDue(false, [this](const ScriptCommand& c) { runLate(c); });
}

void ScriptRunner::runInput(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::Tap:
      tapPending_ = true;
      tapX_ = c.x;
      tapY_ = c.y;
      break;
    case Kind::Hold:
      holdEnd_ = engine_.clock().nowPrecise() + c.seconds;
      holdX_ = c.x;
      holdY_ = c.y;
      break;
    case Kind::TapObject: tapObject(c); break;
    case Kind::Key: engine_.input().pressKey(c.key); break;
    case Kind::Click: uiDone(c, UiActions::click(engine_, c.name)); break;
    case Kind::Press: uiDone(c, UiActions::press(engine_, c.name)); break;
    case Kind::Type: uiDone(c, UiActions::type(engine_, c.name, c.text)); break;
    case Kind::Autoplay: autoplay(c); break;
    default: break;
  }
}

void ScriptRunner::runLate(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::Dump:
      if (!events_.stopped()) events_.write("dump", Inspector::dump(engine_));  // nobody reads it any more
      break;
    case Kind::Screenshot: screenshot(c); break;
    case Kind::Quit: engine_.quit(); break;
    // Abrupt on purpose: no store flush, no prefs event, only what was already
    // committed survives. The frame's event lines so far still go out, as
    // they did when each was written at once.
    case Kind::Kill:
      events_.flush();
      std::_Exit(137);
    default: break;
  }
}

// Turns the tap and hold state into one touch per frame, the tap taking precedence. A lone tap
// gives a touch down in its frame, a release in the next, and no call after that.
void ScriptRunner::feedTouch() {
  const double now = engine_.clock().nowPrecise() + kTimeSlack;
  bool down = tapPending_ || now < holdEnd_;
  if (down) {
    // Kept in members so that the release is reported at the point last touched.
    lastX_ = tapPending_ ? tapX_ : holdX_;
    lastY_ = tapPending_ ? tapY_ : holdY_;
  }
  tapPending_ = false;
  // Only touch the input when the script has a touch to give or to end, so
  // a window's own pointer is left alone otherwise.
  if (down || touchedLastFrame_) engine_.input().setTouch(down, lastX_, lastY_);
  touchedLastFrame_ = down;
}

// Looks for the name first and the tag second, then aims a one-frame tap at the object's projected
// position. It goes through the ordinary touch input, unlike click, which presses the button
// directly.
void ScriptRunner::tapObject(const ScriptCommand& c) {
  engine::GameObject* target = findObject(c.name);
  if (!target && engine_.hasScene()) target = engine_.scene().findWithTag(c.name);
  if (!target) return warn(c, "no object named or tagged '" + c.name + "'");
  // A target can only come from a loaded scene, so scene() needs no check of its own here.
  const engine::Camera* camera = frontCamera(engine_.scene());
  if (!camera) return warn(c, "no active camera to aim at '" + c.name + "'");
  engine::Vec3 p = camera->worldToScreenPoint(target->transform().position(), engine_.screen().width(),
                                              engine_.screen().height());
  // A point behind the camera can still project to on-screen x and y, so depth has to rule it out.
  if (p.z <= 0.0f) return warn(c, "'" + c.name + "' is behind the camera");
  tapPending_ = true;
  tapX_ = p.x;
  tapY_ = p.y;
}

void ScriptRunner::uiDone(const ScriptCommand& c, const std::string& problem) {
  if (!problem.empty()) return warn(c, problem);
  if (uiListener_) uiListener_(c);
}

void ScriptRunner::autoplay(const ScriptCommand& c) {
  if (!game_ || !game_->autoplay(engine_, c.name)) warn(c, "the game in this build has no autoplay " + c.name);
}

// Session sets the hook only when there is a frontend, so a headless run takes the first warning.
void ScriptRunner::screenshot(const ScriptCommand& c) {
  if (!screenshot_) return warn(c, "screenshot is not available in this build");
  std::string error;
  if (!screenshot_(c.name, error)) warn(c, "screenshot '" + c.name + "' failed: " + error);
}

// Null both without a scene and without a match, so callers need only one test.
engine::GameObject* ScriptRunner::findObject(const std::string& name) const {
  return engine_.hasScene() ? engine_.scene().find(name) : nullptr;
}

void ScriptRunner::warn(const ScriptCommand& c, const std::string& message) { events_.warning(c.line, message); }

}  // namespace app
