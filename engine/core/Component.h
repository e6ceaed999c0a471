// Component: the base of everything attached to a GameObject, engine parts
// (colliders, widgets, cameras) and game behaviours alike, with the hooks the
// scene calls. A component never owns other objects.
#pragma once

#include <memory>
#include <string>

namespace engine {

class ClassInfo;
class Engine;
class GameObject;
class Scene;
class Transform;

class Component {
 public:
  Component() = default;
  Component(const Component& other) : enabled_(other.enabled_), info_(other.info_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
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

 private:
  friend class GameObject;
  friend class Scene;
  friend class Registry;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  const ClassInfo* info_ = nullptr;
  const void* typeKey_ = nullptr;

  template <class T>
  friend class ComponentOf;
};

// Supplies clone() through the copy constructor of the concrete class.
template <class T>
class ComponentOf : public Component {
 public:
  static const void* staticTypeKey() { return &kKey; }

  ComponentOf() { typeKey_ = &kKey; }
  ComponentOf(const ComponentOf& other) : Component(other) { typeKey_ = &kKey; }

  std::unique_ptr<Component> clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }

 private:
  static constexpr char kKey = 0;
};

}  // namespace engine
