// Scene: owns every object of the loaded scene, finds them by name and tag,
// copies templates, runs the component hooks and the end-of-frame removals.
// Knows nothing of files (SceneLoader) or of the frame clock (Engine).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ServiceSlots.h"
#include "engine/math/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"

namespace engine {

class Engine;
class ParticlePool;
class PhysicsScene;
class SceneLists;

struct Environment {
  Color sky{0.45f, 0.62f, 0.86f, 1.0f};
  Color ambient{0.35f, 0.35f, 0.40f, 1.0f};
  Color lightColor{1.0f, 0.97f, 0.9f, 1.0f};
  Vec3 lightDirection{-0.4f, -1.0f, -0.3f};  // direction the light travels
  // Overhead end of a sky gradient from `sky` at the horizon (alpha 0: one colour).
  Color skyTop{0.0f, 0.0f, 0.0f, 0.0f};
  // View distances where fog (to `sky`) starts and is whole; fogEnd 0: the
  // camera's own (from 45 % of its far clip to the far clip).
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
  // The balls' outline: dark by default; a dark ground asks for a light one.
  Color ballRim{0.06f, 0.06f, 0.1f, 0.8f};
};

class Scene {
 public:
  Scene(Engine& engine, int index);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Engine& engine() const { return engine_; }
  int index() const { return index_; }
  // Engine clock when the scene was installed (the screen fades in from black).
  float loadedAt() const { return loadedAt_; }
  void setLoadedAt(float now) { loadedAt_ = now; }
  Environment& environment() { return environment_; }
  PhysicsScene& physics() const { return *physics_; }

  // A new object (no components yet) under `parent`, or top-level.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Runs onCreate of every component not created yet (scene load, copies).
  void createPending();

  // Lookups see every object not yet removed, active or not, in creation order.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  // The same into `out` (cleared first), which keeps its capacity.
  void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // The lists kept between frames (hooks, starts, widgets), for the systems
  // that walk them instead of every object.
  SceneLists& lists() { return *lists_; }
  // One object per type that the module above the engine keeps with this
  // scene (the game's event hub), made on first use and gone with the scene.
  ServiceSlots& slots() { return slots_; }
  // Spare particle buffers, passed from removed systems to new bursts.
  ParticlePool& particlePool() { return *particlePool_; }

  // Copies `original` and its descendants as a new top-level object at the
  // given world position and rotation. Components get onCreate at once and
  // onStart before their first frame.
  GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation);

  // Removes at the end of the frame whose clock is at least now + delay.
  // An earlier scheduled time wins over a later one.
  void remove(GameObject& object, float delaySeconds = 0.0f);

  Material& addMaterial(const Material& m);
  const Material* material(std::string_view name) const;
  const std::vector<std::unique_ptr<Material>>& materials() const { return materials_; }

  // An object became active in the hierarchy or a component was enabled:
  // the start pass must look again.
  void noteActivated() { ++activations_; }
  // Grows with every tag set: with the lists' shape, a list of the objects
  // of some tags holds while both do.
  // `object` took another tag.
  void noteTagChanged(GameObject& object);
  std::uint64_t tagChanges() const { return tagChanges_; }
  void noteLayerChanged(GameObject& object, int from);
  // The objects on `layer`, active or not, in creation order: kept between
  // calls, taken again only for what was added, removed or moved to another
  // layer since (a walk over every object per frame to find the balls cost
  // more than any hook of theirs). Valid until the next change to the scene.
  const std::vector<GameObject*>& onLayer(int layer);

  // Frame phases, called by the Engine in this order.
  void startPending();
  void fixedUpdate();
  void update();
  void processRemovals(double now);
  // Removes every object (onRemove for each), as a scene unload does; false
  // with `error` from inside a hook, where the objects are in use.
  bool clear(std::string& error);

 private:
  friend class GameObject;
  // Every added component waits here for its onCreate (loads and copies alike).
  void queueCreate(Component& c);
  GameObject& copyTree(const GameObject& original, GameObject* parent);
  void destroyTree(GameObject& object, std::vector<GameObject*>& out);
  void removeAll();
  template <class F>
  void forEachLiveComponent(unsigned hook, F f);

  Engine& engine_;
  int index_;
  float loadedAt_ = 0.0f;
  std::uint64_t nextId_ = 1;
  std::uint64_t transformVersions_ = 0;  // every transform change takes the next (their caches' stamps)
  // Before the objects: their components reach these while they are destroyed.
  ServiceSlots slots_;
  std::unique_ptr<SceneLists> lists_;
  std::unique_ptr<ParticlePool> particlePool_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<Material>> materials_;
  std::vector<Component*> uncreated_;
  std::vector<GameObject*> doomed_;  // processRemovals' list, kept for its capacity
  std::vector<GameObject*> scheduled_;  // every object with a removal time, until it goes
  static constexpr double kNever = 1e300;
  double nextRemovalAt_ = kNever;  // no object is due before this
  std::vector<GameObject*> startQueue_;
  std::uint64_t activations_ = 0;
  std::uint64_t tagChanges_ = 0;
  // The first object of each tag asked for (found ones only, a few tags):
  // copies are appended, so a first object stays first until it is removed
  // or an earlier object takes its tag. Each ball's start looked up a tag
  // by walking every object. Entries are reused, never freed, so the quiet
  // frames stay free of allocations.
  struct FirstOfTag {
    std::string tag;
    GameObject* object = nullptr;  // null: a free entry
  };
  static constexpr std::size_t kFirstOfTags = 16;
  mutable std::vector<FirstOfTag> firstOfTag_;
  void forgetFirstOfTag(const GameObject& object) const;
  // What the scene's lists and activity stood at when a start pass last began:
  // with both the same, nothing can have become due (it runs twice a frame).
  std::uint64_t startedAtShape_ = ~std::uint64_t{0}, startedAtActivations_ = 0;
  std::uint64_t startedUpToId_ = 0;  // the last object made when a start pass last began
  Environment environment_;
  // Declared last: destroyed first, after clear() has removed every collider.
  std::unique_ptr<PhysicsScene> physics_;
};

}  // namespace engine
