// SceneLists: the lists a scene keeps between frames instead of walking every
// object (hook lists, the start list, widgets and canvases), with the stamps
// that say when each must be taken again. Knows the widget classes by name only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Canvas;
class InputField;
class RectTransform;

class SceneLists {
 public:
  struct HookEntry {
    GameObject* object;
    Component* component;
  };
  struct WidgetEntry {  // objects with either
    GameObject* object;
    RectTransform* rect;
    InputField* field;
  };
  struct CanvasEntry {
    GameObject* object;
    Canvas* canvas;
  };
  // Entries in creation order and where the list stands against the
  // scene: most changes are copies, appended at the end, so a list is
  // brought up to date by visiting only the objects made since.
  template <class Entry>
  struct List {
    std::uint64_t reshape = 0, version = 0, lastId = 0;
    std::vector<Entry> entries;
  };

  // What the scene tells its lists.
  void objectAdded() { ++version_; }
  void componentAdded(const GameObject& object) {
    ++version_;
    if (object.id() <= seenId_) ++reshape_;  // the lists that saw it lack the component
  }
  void objectsRemoved() {
    ++version_;
    ++reshape_;
  }

  SceneLists() : serial_(nextSerial()) {}
  // Changes with every object or component added or removed; with serial(),
  // which no other scene's lists share, a reader's list of the scene's
  // objects holds while both do.
  std::uint64_t shape() const { return version_ + reshape_; }
  std::uint64_t serial() const { return serial_; }

  // Brings `list` up to date: cleared when it must be taken again (objects
  // removed, a component added to an object it has seen),
  // then `add(object, entries)` for each object it has not seen.
  template <class Entry, class Add>
  void refresh(List<Entry>& list, const std::vector<std::unique_ptr<GameObject>>& objects, Add add) {
    std::size_t from = objects.size();
    if (list.reshape != reshape_) {
      list.entries.clear();
      from = 0;
    } else if (list.version == version_) {
      return;
    } else {
      while (from > 0 && objects[from - 1]->id() > list.lastId) --from;
    }
    for (std::size_t i = from; i < objects.size(); ++i) add(*objects[i], list.entries);
    list.reshape = reshape_;
    list.version = version_;
    list.lastId = objects.empty() ? 0 : objects.back()->id();
    seenId_ = std::max(seenId_, list.lastId);
  }

  // Drops the objects `gone` picks from every list, then counts the removal:
  // a list that was up to date stays so instead of being taken again (balls
  // go in most frames of play).
  template <class Gone>
  void dropRemoved(Gone gone) {
    const bool current[] = {isCurrent(updaters), isCurrent(steppers), isCurrent(unstarted), isCurrent(widgets),
                            isCurrent(canvases),  isCurrent(layered)};
    drop(updaters, gone);
    drop(steppers, gone);
    drop(unstarted, gone);
    drop(widgets, gone);
    drop(canvases, gone);
    drop(layered, gone);
    std::erase_if(widgetsDue, [&gone](GameObject* o) { return gone(*o); });
    objectsRemoved();
    keepCurrent(updaters, current[0]);
    keepCurrent(steppers, current[1]);
    keepCurrent(unstarted, current[2]);
    keepCurrent(widgets, current[3]);
    keepCurrent(canvases, current[4]);
    keepCurrent(layered, current[5]);
  }

  List<HookEntry> updaters, steppers;  // components with a per-frame, a per-step hook
  List<GameObject*> unstarted;         // objects with a component not started
  List<WidgetEntry> widgets;
  List<CanvasEntry> canvases;
  // The objects on one layer (the last one asked for).
  List<GameObject*> layered;
  int layeredLayer = -1;
  // False once `list` must be taken again from its first object.
  template <class Entry>
  bool isCurrent(const List<Entry>& list) const {
    return list.reshape == reshape_;
  }
  // Makes `list` be taken again from the first object on its next refresh.
  template <class Entry>
  void retake(List<Entry>& list) const {
    list.reshape = reshape_ + 1;
  }
  // An object the layer list has seen moved from layer `from`: it leaves or
  // joins the list in place (balls change layer as they spawn and die, and a
  // retake walks every object).
  void layerChanged(GameObject& object, int from) {
    if (!isCurrent(layered) || object.id() > layered.lastId) return;  // a refresh sees it
    auto& entries = layered.entries;
    auto at = std::lower_bound(entries.begin(), entries.end(), object.id(),
                               [](const GameObject* o, std::uint64_t id) { return o->id() < id; });
    if (from == layeredLayer && at != entries.end() && *at == &object) at = entries.erase(at);
    if (object.layer() == layeredLayer) entries.insert(at, &object);
  }
  // Widgets to lay out again: new ones, and those whose transform or an
  // ancestor's changed (each once, by its transform's due flag). With the
  // screen size they were laid out for, so a new size lays out all.
  std::vector<GameObject*> widgetsDue;
  int laidWidth = -1, laidHeight = -1;
  bool anyInputField = false;
  // The draw order's buffers, kept for their capacity: hit tests take the
  // order on every touch release.
  std::vector<std::pair<int, GameObject*>> canvasOrder;
  std::vector<GameObject*> hitOrder;

 private:
  static GameObject* objectOf(GameObject* o) { return o; }
  template <class Entry>
  static GameObject* objectOf(const Entry& e) {
    return e.object;
  }
  template <class Entry>
  void keepCurrent(List<Entry>& list, bool current) {
    if (current) list.reshape = reshape_;
  }
  template <class Entry, class Gone>
  static void drop(List<Entry>& list, Gone& gone) {
    std::erase_if(list.entries, [&gone](const Entry& e) { return gone(*objectOf(e)); });
  }

  static std::uint64_t nextSerial() {
    static std::uint64_t next = 0;  // scenes are made on the main thread only
    return ++next;
  }

  std::uint64_t serial_;
  std::uint64_t version_ = 0;  // objects or components added or removed
  std::uint64_t reshape_ = 1;  // objects removed, or components added to an object a list has seen
  std::uint64_t seenId_ = 0;   // the newest object any list has seen
};

}  // namespace engine
