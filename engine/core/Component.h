// Component: the base of everything attached to a GameObject, engine parts
// (colliders, widgets, cameras) and game behaviours alike, with the hooks the
// scene calls. A component never owns other objects.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class ClassInfo;
class Engine;
class GameObject;
class Scene;
class Transform;

class Component {
 public:
  Component() = default;
  Component(const Component& other)
      : enabled_(other.enabled_), info_(other.info_), hooks_(other.hooks_), kindBit_(other.kindBit_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  bool attached() const { return owner_ != nullptr; }  // false until added to an object
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Registry entry of the concrete class; null for unregistered helpers.
  const ClassInfo* classInfo() const { return info_; }
  // One address per ComponentOf<T>: an exact type test without RTTI walks.
  const void* typeKey() const { return typeKey_; }
  std::string className() const;

  // Hooks, in the order a frame runs them. All run on the main thread.
  virtual void onCreate() {}          // object made (scene load or copy), before any start
  virtual void onStart() {}           // before the first frame this component takes part in
  virtual void onFixedUpdate() {}     // once per fixed physics step
  virtual void onTriggerEnter(GameObject& /*other*/) {}  // after the step that found the entry
  virtual void onUpdate() {}          // once per frame
  virtual void onRemove() {}          // the object is being removed (end of frame)

  // A copy for a copy of the object (template copies). Resources such as
  // physics bodies are not copied; the copy makes its own in onCreate.
  virtual std::unique_ptr<Component> clone() const = 0;

  // Which per-step and per-frame hooks the class overrides; the scene calls
  // no others (most components have neither, and the walks run every frame).
  enum Hook : unsigned { kFixedUpdateHook = 1, kUpdateHook = 2, kAllHooks = 3 };
  unsigned hooks() const { return hooks_; }
  // A bit standing for the class among the 64 an object notes (classes share
  // bits beyond 64): a lookup of a class the object has no bit for ends at once.
  unsigned kindBit() const { return kindBit_; }
  static unsigned nextKindBit();

 protected:
  // The hooks class T overrides: a hook it does not override still names
  // Component's own member. ComponentOf applies it; other classes call
  // takeHooksOf<Self>() in their constructors, or keep every hook.
  template <class T>
  static constexpr unsigned hooksOf() {
    return (std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()> ? 0u : kFixedUpdateHook) |
           (std::is_same_v<decltype(&T::onUpdate), void (Component::*)()> ? 0u : kUpdateHook);
  }
  template <class T>
  void takeHooksOf() {
    hooks_ = hooksOf<T>();
  }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Registry;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  const ClassInfo* info_ = nullptr;
  const void* typeKey_ = nullptr;
  unsigned hooks_ = kAllHooks;  // classes not made through ComponentOf keep every hook
  unsigned kindBit_ = 0;

  template <class T>
  friend class ComponentOf;
};

}  // namespace engine
