// GameObject: a named, tagged, layered node of a scene with a transform and
// components. Owned by its Scene; everyone else holds plain pointers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentOf.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name, std::uint64_t id);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Scene& scene() const { return scene_; }
  std::uint64_t id() const { return id_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);  // the scene counts it (Scene::tagChanges) and keeps its tag lookups true
  // Physics layer 0..31; values outside are clamped.
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return active_; }
  // Kept up to date by setActive and re-parenting, not walked to the root:
  // every hook pass, start pass and draw asks it of every object.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Takes ownership; the component's onCreate runs when the scene says so.
  Component& addComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* findComponent(std::string_view className) const;

  template <class T>
  T* getComponent() const {
    // A final class has no subclasses, so its key alone decides (per frame
    // lookups over every object stay cheap).
    if constexpr (std::is_final_v<T> && std::is_base_of_v<ComponentOf<T>, T>) {
      if (!(kinds_ & (std::uint64_t{1} << ComponentOf<T>::staticKindBit()))) return nullptr;
      for (const auto& c : components_)
        if (c->typeKey() == ComponentOf<T>::staticTypeKey()) return static_cast<T*>(c.get());
    } else {
      for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  // This object and its descendants, depth first; inactive ones only if asked.
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !active_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const Transform* child : transform_.children())
      child->gameObject().getComponentsInChildren(out, includeInactive);
  }

  bool removalPending() const { return removeAt_ >= 0.0; }

 private:
  friend class Scene;
  friend class Transform;
  // Takes the hierarchy activity again from the parent, and below if it changed.
  void refreshActivity();

  Scene& scene_;
  std::uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = true;  // active_ here and on every ancestor
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  double removeAt_ = -1.0;  // engine clock at which to remove; < 0: not scheduled
  bool allStarted_ = false;  // every component has had onStart (the scene skips it then)
  bool doomed_ = false;      // in this frame's removal list
  unsigned hooks_ = 0;       // the hooks any of its components overrides
  std::uint64_t kinds_ = 0;  // the kind bits of its components
};

}  // namespace engine
