// ScriptRunner: carries out a parsed script against the running engine, each
// command at the first frame whose clock is at least its time, in file order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ScriptCommand.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class EventWriter;
class GameModule;

class ScriptRunner {
 public:
  // Writes the current frame to `file`; false with a reason when it cannot.
  using ScreenshotHook = std::function<bool(const std::string& file, std::string& error)>;

  // `game` (may be null) carries out `autoplay`.
  ScriptRunner(engine::Engine& engine, EventWriter& events, std::vector<ScriptCommand> commands,
               GameModule* game = nullptr);

  void setScreenshotHook(ScreenshotHook hook) { screenshot_ = std::move(hook); }
  // Told of each click, press and type that took effect: they reach the game
  // outside the touch, so a replay keeps them.
  using UiListener = std::function<void(const ScriptCommand& command)>;
  void setUiListener(UiListener listener) { uiListener_ = std::move(listener); }

  // FrameHooks::input: due input commands, then this frame's scripted touch.
  void onInput();
  // FrameHooks::afterRemovals: due dump, screenshot, quit and kill.
  void afterRemovals();

 private:
  template <class Run>
  void runDue(bool inputPhase, Run run);
  void runInput(const ScriptCommand& c);
  void runLate(const ScriptCommand& c);
  void feedTouch();
  void tapObject(const ScriptCommand& c);
  // A click, press or type: `problem` is what stopped it, "" once done.
  void uiDone(const ScriptCommand& c, const std::string& problem);
  void autoplay(const ScriptCommand& c);
  void screenshot(const ScriptCommand& c);
  engine::GameObject* findObject(const std::string& name) const;
  void warn(const ScriptCommand& c, const std::string& message);

  engine::Engine& engine_;
  EventWriter& events_;
  std::vector<ScriptCommand> commands_;
  std::vector<bool> done_;
  std::size_t firstPending_ = 0;
  GameModule* game_;
  ScreenshotHook screenshot_;
  UiListener uiListener_;

  // Scripted touch: a tap for one frame, a hold until its end time.
  bool tapPending_ = false;
  float tapX_ = 0.0f, tapY_ = 0.0f;
  double holdEnd_ = -1.0;
  float holdX_ = 0.0f, holdY_ = 0.0f;
  bool touchedLastFrame_ = false;
  float lastX_ = 0.0f, lastY_ = 0.0f;
};

}  // namespace app
