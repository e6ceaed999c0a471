// UiSystem: widget layout, hit testing and input-field editing. Later objects
// draw on top, so hit tests walk the object list backwards.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/core/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLists.h"

namespace engine {

namespace {
// The widgets of a scene in object order, kept in the scene's lists and taken
// again only when its objects or components change: layout runs twice a
// frame and hit tests on every tap, and a lookup on every object of a map
// (200 balls and their bursts among them) was most of their work.
const std::vector<SceneLists::WidgetEntry>& widgets(Scene& scene) {
  SceneLists& lists = scene.lists();
  lists.refresh(lists.widgets, scene.objects(), [&lists](GameObject& obj, std::vector<SceneLists::WidgetEntry>& out) {
    auto* rt = obj.getComponent<RectTransform>();
    auto* field = obj.getComponent<InputField>();
    if (rt || field) out.push_back({&obj, rt, field});
    lists.anyInputField |= field != nullptr;
    if (!rt) return;
    // A widget new to the list is laid out; from now on its transform says when.
    Transform& t = obj.transform();
    t.markWidget();
    if (!t.layoutDue()) t.setLayoutDue(true), lists.widgetsDue.push_back(&obj);
  });
  return lists.widgets.entries;
}

const std::vector<SceneLists::CanvasEntry>& canvases(Scene& scene) {
  SceneLists& lists = scene.lists();
  lists.refresh(lists.canvases, scene.objects(), [](GameObject& obj, std::vector<SceneLists::CanvasEntry>& out) {
    if (auto* canvas = obj.getComponent<Canvas>()) out.push_back({&obj, canvas});
  });
  return lists.canvases.entries;
}
}  // namespace

int UiSystem::layout(Scene& scene, int w, int h) {
  // Only the widgets that were made, moved or re-parented since the last
  // pass, or all of them for a new screen size: the pass runs twice a frame
  // and checking all 66 widgets of a map was a tenth of a game outside Bullet.
  SceneLists& lists = scene.lists();
  const auto& all = widgets(scene);
  std::vector<GameObject*>& due = lists.widgetsDue;
  int placed = 0;
  if (w != lists.laidWidth || h != lists.laidHeight) {
    lists.laidWidth = w;
    lists.laidHeight = h;
    for (const auto& [obj, rt, field] : all)
      if (rt && rt->layout(w, h)) ++placed;
  }
  // In creation order, parents before their children; placing one may add
  // its descendants at the end, which this pass still takes.
  std::sort(due.begin(), due.end(), [](const GameObject* a, const GameObject* b) { return a->id() < b->id(); });
  for (std::size_t i = 0; i < due.size(); ++i) {
    GameObject& obj = *due[i];
    obj.transform().setLayoutDue(false);
    if (auto* rt = obj.getComponent<RectTransform>(); rt && rt->layout(w, h)) ++placed;
  }
  due.clear();
  if (lists.anyInputField)
    for (const auto& [obj, rt, field] : all)
      if (field) field->syncLinked();
  return placed;
}

namespace {
void collect(GameObject& obj, std::vector<GameObject*>& out) {
  if (!obj.activeSelf()) return;
  out.push_back(&obj);
  for (Transform* child : obj.transform().children()) collect(child->gameObject(), out);
}
}  // namespace

void UiSystem::drawOrder(Scene& scene, std::vector<GameObject*>& out) {
  out.clear();
  // The scene's buffer, kept for its capacity: hit tests run on every touch release.
  std::vector<std::pair<int, GameObject*>>& sorted = scene.lists().canvasOrder;
  sorted.clear();
  for (const auto& [obj, canvas] : canvases(scene))
    if (canvas->isActiveAndEnabled()) sorted.emplace_back(canvas->order, obj);
  // Stable insertion sort: a handful of canvases, and std::stable_sort takes a
  // temporary buffer from the heap on every call (every touch release).
  for (std::size_t i = 1; i < sorted.size(); ++i)
    for (std::size_t j = i; j > 0 && sorted[j].first < sorted[j - 1].first; --j)
      std::swap(sorted[j], sorted[j - 1]);
  for (const auto& entry : sorted) collect(*entry.second, out);
}

Button* UiSystem::buttonAt(Scene& scene, float x, float y, int h) {
  std::vector<GameObject*>& order = scene.lists().hitOrder;
  drawOrder(scene, order);
  return buttonAt(order, x, y, h);
}

namespace {
bool answers(const Button* b, bool refusingToo) {
  if (!b) return false;
  return b->pressable() || (refusingToo && b->isActiveAndEnabled() && b->onRefused.target);
}

// Only a pressable button (for a touch, also a shown one that answers its
// refusal) or a shown panel decides, so only theirs is a rectangle worth
// taking; null for any other widget.
RectTransform* decider(GameObject& obj, Button*& press, bool refusingToo) {
  auto* button = obj.getComponent<Button>();
  press = answers(button, refusingToo) ? button : nullptr;
  auto* image = obj.getComponent<Image>();
  if (!press && !(image && image->enabled() && image->blocksTouches)) return nullptr;
  return obj.getComponent<RectTransform>();
}

Button* topButton(const std::vector<GameObject*>& order, float x, float y, int h, bool refusingToo) {
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Button* press = nullptr;
    auto* rt = decider(**it, press, refusingToo);
    if (!rt || !rt->rect(h).contains(x, y)) continue;
    return press;
  }
  return nullptr;
}
}  // namespace

Button* UiSystem::buttonAt(const std::vector<GameObject*>& order, float x, float y, int h) {
  return topButton(order, x, y, h, false);
}

Button* UiSystem::touchTarget(Scene& scene, float x, float y, int h) {
  std::vector<GameObject*>& order = scene.lists().hitOrder;
  drawOrder(scene, order);
  return topButton(order, x, y, h, true);
}

void UiSystem::touchTargets(const std::vector<GameObject*>& order, int h, std::vector<TouchTarget>& out) {
  out.clear();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Button* press = nullptr;
    if (auto* rt = decider(**it, press, false)) out.push_back({rt->rect(h), press});
  }
}

Button* UiSystem::buttonAt(const std::vector<TouchTarget>& targets, float x, float y) {
  for (const TouchTarget& t : targets)
    if (t.rect.contains(x, y)) return t.press;
  return nullptr;
}

Button* UiSystem::buttonForHandler(Scene& scene, std::string_view handler) {
  for (const auto& obj : scene.objects()) {
    auto* button = obj->getComponent<Button>();
    if (button && button->pressable() && button->onClick.handler == handler) return button;
  }
  return nullptr;
}

InputField* UiSystem::focusedField(Scene& scene) {
  for (const auto& [obj, rt, field] : widgets(scene))
    if (field && field->focused && field->isActiveAndEnabled()) return field;
  return nullptr;
}

void UiSystem::handleInput(Scene& scene, const Input& input, int w, int h) {
  Vec3 p = input.pointerPosition();
  if (input.touchBegan()) {
    // Focus follows presses: the field under the finger, or none.
    InputField* hit = nullptr;
    for (const auto& [obj, rt, field] : widgets(scene)) {
      if (!field) continue;
      field->focused = false;
      if (rt && field->isActiveAndEnabled() && rt->rect(h).contains(p.x, p.y)) hit = field;
    }
    if (hit) hit->focused = true;
  }
  if (!input.typedText().empty() || input.keyDown(Key::Backspace))
    for (const auto& [obj, rt, field] : widgets(scene)) {
      if (!field || !field->focused || !field->isActiveAndEnabled()) continue;
      if (input.keyDown(Key::Backspace)) field->backspace();
      field->type(input.typedText());
    }
  if (input.keyDown(Key::Return))
    if (InputField* field = focusedField(scene); field && field->submitButton) field->submitButton->press();
  if (input.touchBegan())
    if (Button* b = touchTarget(scene, p.x, p.y, h)) b->arm(input.touchId());
  if (input.touchReleased())
    if (Button* b = touchTarget(scene, p.x, p.y, h); b && b->armedBy(input.touchId()) && !b->press()) b->refuse();
  (void)w;
}

}  // namespace engine
