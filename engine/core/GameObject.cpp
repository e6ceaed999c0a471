// GameObject: component ownership, activity and layer rules.
// Components are owned here; the transform tree only links objects, never owns them.
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/ClassInfo.h"
#include "engine/core/Scene.h"

namespace engine {

// Keeps an object's summary state in step with its component list: addComponent folds each
// component's hook and kind bits into masks, which the scene's hook lists and getComponent test
// before walking components, and queues the component for onCreate.
GameObject::GameObject(Scene& scene, std::string name, std::uint64_t id)
    : scene_(scene), id_(id), name_(std::move(name)), transform_(*this, scene.transformVersions_) {}

GameObject::~GameObject() {
  transform_.forgetWidget();  // detaching must not queue a going object for layout
  transform_.setParent(nullptr);
  for (Transform* child : std::vector<Transform*>(transform_.children())) child->setParent(nullptr);
}

void GameObject::setTag(std::string tag) {
  tag_ = std::move(tag);
  scene_.noteTagChanged(*this);
}

void GameObject::setLayer(int layer) {
  const int clamped = std::clamp(layer, 0, 31);
  if (clamped == layer_) return;
  const int from = layer_;
  layer_ = clamped;
  scene_.noteLayerChanged(*this, from);
}

void GameObject::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  refreshActivity();
}

void GameObject::refreshActivity() {
  const Transform* parent = transform_.parent();
  const bool now = active_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) scene_.noteActivated();  // its components may be due a start
  for (Transform* child : transform_.children()) child->gameObject().refreshActivity();
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
  component->owner_ = this;
  // Without this reset Scene::startPending would skip the object and the new component would never
  // get onStart.
  allStarted_ = false;
  hooks_ |= component->hooks();
  kinds_ |= std::uint64_t{1} << component->kindBit();
  components_.push_back(std::move(component));
  scene_.queueCreate(*components_.back());
  return *components_.back();
}

Component* GameObject::findComponent(std::string_view className) const {
  for (const auto& c : components_)
    if (c->classInfo() && c->classInfo()->name() == className) return c.get();
  return nullptr;
}

}  // namespace engine
