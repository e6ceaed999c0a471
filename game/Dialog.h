// Dialog: a set of named widgets enabled one by one, in a fixed order, to show
// it and disabled in the same order to hide it; the objects stay active. Owns
// the list and the names of its show and hide handlers, not the widgets.
// Each object fades in on a show and out on a hide; its switches are at once.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

namespace engine {
class Component;
}

namespace game {

class SceneLookup;

class Dialog {
 public:
  // The widgets of one object, switched in this order. A button is one object
  // whose image and button widget go together.
  enum class Widgets { Image, Text, ImageThenInput, ImageThenButton, ButtonThenImage };

  struct Step {
    const char* object;
    Widgets widgets;
  };

  // Inline storage keeps a dialog one constant expression: a table row holds
  // its whole list. A list longer than this does not compile.
  static constexpr std::size_t kMaxSteps = 16;

  constexpr Dialog(const char* showHandler, const char* hideHandler, std::initializer_list<Step> steps)
      : show_(showHandler), hide_(hideHandler), count_(steps.size()) {
    if (steps.size() > kMaxSteps) throw "a dialog lists at most kMaxSteps objects";
    std::size_t i = 0;
    for (const Step& s : steps) steps_[i++] = s;
  }

  // The handler names a scene binds to show and hide it; misses are logged under them.
  constexpr const char* showHandler() const { return show_; }
  constexpr const char* hideHandler() const { return hide_; }
  constexpr std::span<const Step> steps() const { return {steps_.data(), count_}; }

  // Each object is looked up by name as the step comes; a missing object or
  // widget is logged as "<owner's class>.<show or hide handler>" and skipped.
  void show(const engine::Component& owner) const;
  void hide(const engine::Component& owner) const;
  // The same, logged under a handler of the caller's choice.
  void show(const SceneLookup& find) const { switchAll(find, true); }
  void hide(const SceneLookup& find) const { switchAll(find, false); }

 private:
  void switchAll(const SceneLookup& find, bool on) const;

  const char* show_;
  const char* hide_;
  std::array<Step, kMaxSteps> steps_{};
  std::size_t count_;
};

}  // namespace game
