// Scene: object ownership, lookups, template copies, hook dispatch and removals.
// Removals wait for the end of the frame, so a hook may remove any object.
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneLists.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/ParticlePool.h"

namespace engine {

Scene::Scene(Engine& engine, int index)
    : engine_(engine),
      index_(index),
      lists_(std::make_unique<SceneLists>()),
      particlePool_(std::make_unique<ParticlePool>()),
      physics_(std::make_unique<PhysicsScene>()) {}

Scene::~Scene() { removeAll(); }

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextId_++));
  lists_->objectAdded();
  GameObject& obj = *objects_.back();
  if (parent) obj.transform().setParent(&parent->transform());
  return obj;
}

void Scene::createPending() {
  Engine::HookScope hooks(engine_);
  // onCreate may copy objects, which appends to the list: take it first.
  while (!uncreated_.empty()) {
    std::vector<Component*> batch;
    batch.swap(uncreated_);
    for (Component* c : batch) c->onCreate();
    // The buffer goes back: each copy made in play would grow a fresh one.
    if (uncreated_.empty()) batch.clear(), uncreated_.swap(batch);
  }
}

GameObject* Scene::find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->name() == name) return o.get();
  return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  FirstOfTag* free = nullptr;
  for (FirstOfTag& e : firstOfTag_) {
    if (e.object && e.tag == tag) return e.object;
    if (!e.object && !free) free = &e;
  }
  GameObject* found = nullptr;
  for (const auto& o : objects_)
    if (o->tag() == tag) {
      found = o.get();
      break;
    }
  if (!found) return nullptr;
  if (!free && firstOfTag_.size() < kFirstOfTags) free = &firstOfTag_.emplace_back();
  // Not one going at the end of this frame (a removal hook may ask).
  if (free && !found->doomed_) free->tag.assign(tag), free->object = found;
  return found;
}

void Scene::forgetFirstOfTag(const GameObject& object) const {
  for (FirstOfTag& e : firstOfTag_)
    if (e.object == &object) e.object = nullptr;
}

void Scene::noteTagChanged(GameObject& object) {
  ++tagChanges_;
  forgetFirstOfTag(object);  // the first of its old tag no more
  // An object earlier than the first of its new tag is now the first.
  for (FirstOfTag& e : firstOfTag_)
    if (e.object && e.tag == object.tag() && object.id() < e.object->id()) e.object = &object;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  findAllWithTag(tag, out);
  return out;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  for (const auto& o : objects_)
    if (o->tag() == tag) out.push_back(o.get());
}

const std::vector<GameObject*>& Scene::onLayer(int layer) {
  SceneLists::List<GameObject*>& list = lists_->layered;
  if (lists_->layeredLayer != layer) {
    lists_->layeredLayer = layer;
    lists_->retake(list);
  }
  lists_->refresh(list, objects_, [layer](GameObject& o, std::vector<GameObject*>& entries) {
    if (o.layer() == layer) entries.push_back(&o);
  });
  return list.entries;
}

void Scene::noteLayerChanged(GameObject& object, int from) { lists_->layerChanged(object, from); }

GameObject& Scene::copyTree(const GameObject& original, GameObject* parent) {
  GameObject& copy = createObject(original.name(), parent);
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.setActive(original.active_);
  copy.transform().setLocalPosition(original.transform().localPosition());
  copy.transform().setLocalRotation(original.transform().localRotation());
  copy.transform().setLocalScale(original.transform().localScale());
  copy.components_.reserve(original.components().size());
  for (const auto& c : original.components()) copy.addComponent(c->clone());
  // Children are copied from a snapshot: the copy itself must not be visited.
  std::vector<Transform*> children = original.transform().children();
  for (Transform* child : children) copyTree(child->gameObject(), &copy);
  return copy;
}

GameObject& Scene::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation) {
  GameObject& copy = copyTree(original, nullptr);
  copy.transform().setPosition(position);
  copy.transform().setRotation(rotation);
  createPending();
  return copy;
}

void Scene::remove(GameObject& object, float delaySeconds) {
  double at = engine_.clock().nowPrecise() + std::max(0.0f, delaySeconds);
  // Kept in creation order as asked for, so a frame's removals need no sort.
  if (object.removeAt_ < 0.0)
    scheduled_.insert(std::upper_bound(scheduled_.begin(), scheduled_.end(), object.id(),
                                       [](std::uint64_t id, const GameObject* o) { return id < o->id(); }),
                      &object);
  if (object.removeAt_ < 0.0 || at < object.removeAt_) object.removeAt_ = at;
  nextRemovalAt_ = std::min(nextRemovalAt_, at);
}

Material& Scene::addMaterial(const Material& m) {
  materials_.push_back(std::make_unique<Material>(m));
  return *materials_.back();
}

const Material* Scene::material(std::string_view name) const {
  for (const auto& m : materials_)
    if (m->name == name) return m.get();
  return nullptr;
}

void Scene::queueCreate(Component& c) {
  uncreated_.push_back(&c);
  lists_->componentAdded(c.gameObject());
}

template <class F>
void Scene::forEachLiveComponent(unsigned hook, F f) {
  Engine::HookScope hooks(engine_);
  // Only objects with a component overriding the hook, from a list kept until
  // objects or components change: most objects have none, and the walks over
  // all of them were a tenth of a frame beside Bullet's step with 200 balls.
  // Copies made by hooks wait for the next frame (they are not in the list),
  // as components added now do (not started yet).
  // The list holds the components themselves, so the others are never
  // touched; an object's activity is read once, at its first component.
  auto& list = hook == Component::kUpdateHook ? lists_->updaters : lists_->steppers;
  lists_->refresh(list, objects_, [hook](GameObject& o, std::vector<SceneLists::HookEntry>& entries) {
    if (!(o.hooks_ & hook)) return;
    for (const auto& c : o.components_)
      if (c->hooks() & hook) entries.push_back({&o, c.get()});
  });
  const GameObject* object = nullptr;
  bool active = false;
  for (const auto& [obj, c] : list.entries) {
    if (obj != object) object = obj, active = obj->activeInHierarchy();
    if (active && c->enabled()) f(*c);
  }
}

void Scene::startPending() {
  // Taken before any onStart runs: what those change makes the next pass look.
  if (lists_->shape() == startedAtShape_ && activations_ == startedAtActivations_) return;
  // With nothing activated or enabled and the list not taken again, the
  // objects the last pass saw cannot have become due: only those made
  // since are looked at (a map's never-started templates were most of the
  // pass, which runs after every spawn and removal).
  const bool onlyNew = activations_ == startedAtActivations_ && lists_->isCurrent(lists_->unstarted);
  startedAtShape_ = lists_->shape();
  startedAtActivations_ = activations_;
  Engine::HookScope hooks(engine_);
  // As forEachLiveComponent, over the objects not all started: this runs
  // twice a frame and there is rarely anything to do. The list is a copy:
  // onStart may make objects, and those wait for the next pass.
  lists_->refresh(lists_->unstarted, objects_, [](GameObject& o, std::vector<GameObject*>& entries) {
    if (!o.allStarted_) entries.push_back(&o);
  });
  std::vector<GameObject*>& unstarted = lists_->unstarted.entries;
  const auto firstNew = !onlyNew ? unstarted.begin()
                                 : std::upper_bound(unstarted.begin(), unstarted.end(), startedUpToId_,
                                                    [](std::uint64_t id, const GameObject* o) { return id < o->id(); });
  const auto from = static_cast<std::size_t>(firstNew - unstarted.begin());
  startQueue_.assign(firstNew, unstarted.end());
  startedUpToId_ = objects_.empty() ? 0 : objects_.back()->id();
  for (GameObject* object : startQueue_) {
    GameObject& obj = *object;
    if (obj.allStarted_ || !obj.activeInHierarchy()) continue;
    const std::size_t n = obj.components_.size();
    for (std::size_t j = 0; j < n && j < obj.components_.size(); ++j) {
      Component& c = *obj.components_[j];
      if (c.enabled() && !c.started_) {
        c.started_ = true;
        c.onStart();
      }
    }
    obj.allStarted_ = std::all_of(obj.components_.begin(), obj.components_.end(),
                                  [](const auto& c) { return c->started_; });
  }
  // Started ones leave the kept list (an added component puts them back:
  // it changes the structure version, and the list is taken again).
  const auto tail = unstarted.begin() + static_cast<std::ptrdiff_t>(std::min(from, unstarted.size()));
  unstarted.erase(std::remove_if(tail, unstarted.end(), [](const GameObject* o) { return o->allStarted_; }),
                  unstarted.end());
}

void Scene::fixedUpdate() {
  forEachLiveComponent(Component::kFixedUpdateHook, [](Component& c) {
    if (c.started_) c.onFixedUpdate();
  });
}

void Scene::update() {
  forEachLiveComponent(Component::kUpdateHook, [](Component& c) {
    if (c.started_) c.onUpdate();
  });
  particlePool_->update(engine_.clock().deltaTime());
}

void Scene::destroyTree(GameObject& object, std::vector<GameObject*>& out) {
  // A marked object came earlier with its whole subtree: first come wins,
  // so the removal order stays deterministic.
  if (object.doomed_) return;
  object.doomed_ = true;
  out.push_back(&object);
  for (Transform* child : object.transform().children()) destroyTree(child->gameObject(), out);
}

void Scene::processRemovals(double now) {
  // A member list and a mark on the object, not a local list and a hash set:
  // both allocated in every frame that removed something.
  // Nothing is due before the earliest time asked for: most frames skip the walk.
  if (now < nextRemovalAt_) return;
  std::vector<GameObject*>& doomed = doomed_;
  doomed.clear();
  nextRemovalAt_ = kNever;
  // Only the objects asked to go, not every object (a walk over a map's
  // thousand in every frame with a removal due), taken in creation order as
  // the object list has them, so the removal order is what it was.
  for (GameObject* o : scheduled_)
    if (o->removeAt_ <= now) destroyTree(*o, doomed);
    else nextRemovalAt_ = std::min(nextRemovalAt_, o->removeAt_);
  if (doomed.empty()) return;
  std::erase_if(scheduled_, [](const GameObject* o) { return o->doomed_; });
  for (FirstOfTag& e : firstOfTag_)
    if (e.object && e.object->doomed_) e.object = nullptr;
  {
    Engine::HookScope hooks(engine_);
    for (GameObject* o : doomed)
      for (auto& c : o->components_) c->onRemove();
  }
  std::erase_if(uncreated_, [](Component* c) { return c->gameObject().doomed_; });
  // Detach before destroying so no destructor walks a freed parent.
  for (GameObject* o : doomed) o->transform().setParent(nullptr);
  lists_->dropRemoved([](const GameObject& o) { return o.doomed_; });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->doomed_; });
  doomed.clear();
}

bool Scene::clear(std::string& error) {
  if (!engine_.outsideHooks("clearing the scene", error)) return false;
  removeAll();
  return true;
}

void Scene::removeAll() {
  {
    Engine::HookScope hooks(engine_);
    for (auto& o : objects_)
      for (auto& c : o->components_) c->onRemove();
  }
  uncreated_.clear();
  scheduled_.clear();
  firstOfTag_.clear();
  for (auto& o : objects_) o->transform().setParent(nullptr);
  objects_.clear();
  lists_->widgetsDue.clear();
  lists_->objectsRemoved();
}

}  // namespace engine
