// Inspector: scene to JSON. Key order follows declaration order, which is
// why the dump uses ordered JSON throughout.
#include "app/Inspector.h"

#include "engine/ui/Button.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

using Json = Inspector::Json;

Json vec(const engine::Vec3& v) { return Json::array({v.x, v.y, v.z}); }
Json color(const engine::Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
// An unset reference becomes JSON null, which keeps its key in the dump.
Json objectName(const engine::GameObject* o) { return o ? Json(o->name()) : Json(nullptr); }

// Merges several lambdas into one callable: it inherits from each and pulls their operator() into
// a single overload set, so std::visit in value() picks the lambda by the type held.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;  // clang 14 does not deduce aggregates yet

}  // namespace

// Works without a scene too: "scene" is then null and "objects" an empty array, and scene() is not
// called, since both uses test hasScene() first.
Json Inspector::dump(engine::Engine& engine) {
  Json out;
  out["scene"] = engine.hasScene() ? Json(engine.scene().index()) : Json(nullptr);
  out["screen"] = {{"width", engine.screen().width()}, {"height", engine.screen().height()}};
  out["frame"] = engine.clock().frameCount();  // frames since start: two dumps give a frame rate
  Json objects = Json::array();
  if (engine.hasScene())
    for (const auto& o : engine.scene().objects()) objects.push_back(object(*o));
  out["objects"] = std::move(objects);
  return out;
}

Json Inspector::object(const engine::GameObject& o) {
  Json out;
  out["name"] = o.name();
  out["tag"] = o.tag();
  out["layer"] = o.layer();
  out["active"] = o.activeSelf();
  out["pos"] = vec(o.transform().position());
  out["widgets"] = widgets(o);
  out["components"] = components(o);
  return out;
}

// A key appears only for a widget the object has, so an object without any gives {} rather than
// nulls. These are picked fields under fixed short names; components() lists the declared fields
// separately, so a registered widget can show up in both places.
Json Inspector::widgets(const engine::GameObject& o) {
  Json out = Json::object();
  if (auto* w = o.getComponent<engine::Image>()) out["image"] = {{"enabled", w->enabled()}, {"color", color(w->color)}};
  if (auto* w = o.getComponent<engine::Text>())
    out["text"] = {{"enabled", w->enabled()}, {"content", w->content}, {"fontSize", w->fontSize}};
  if (auto* w = o.getComponent<engine::Button>())
    out["button"] = {{"enabled", w->enabled()}, {"interactable", w->interactable}};
  if (auto* w = o.getComponent<engine::InputField>()) out["input"] = {{"enabled", w->enabled()}, {"text", w->text}};
  if (auto* w = o.getComponent<engine::Slider>()) out["slider"] = {{"value", w->value}};
  return out;
}

Json Inspector::components(const engine::GameObject& o) {
  Json out = Json::object();
  // Keys are class names, so a second component of the same class would overwrite the first
  // without the contains() test. The null test must come first, as the name is read through
  // classInfo(), and fields() relies on it as well.
  for (const auto& c : o.components()) {
    // Unregistered helpers have nothing declared; a second copy of a class keeps the first.
    if (!c->classInfo() || out.contains(c->classInfo()->name())) continue;
    out[c->classInfo()->name()] = fields(*c);
  }
  return out;
}

// Needs a component with a classInfo(); components() has filtered out the others. Declared fields
// come first, in their declared order.
Json Inspector::fields(const engine::Component& c) {
  Json out = Json::object();
  for (const auto& f : c.classInfo()->fields()) out[f.name] = value(f.get(c));
  // Motion is run-time state read from the body itself, added after the declared fields. The cast
  // also matches classes derived from RigidBody. A declared field named "velocity" or "frozen"
  // would have its value replaced here.
  if (auto* body = dynamic_cast<const engine::RigidBody*>(&c)) {
    out["velocity"] = vec(body->velocity());
    out["frozen"] = body->frozen();
  }
  return out;
}

// Turns whichever type the variant holds into JSON; objects and materials are given by name, so
// the dump does not nest them. A float is widened to double, so 0.1f prints as
// 0.10000000149011612. Give any new pointer type in FieldValue its own lambda: without one it can
// convert to bool and dump as true or false.
Json Inspector::value(const engine::FieldValue& v) {
  return std::visit(
      Overload{
          [](float f) { return Json(f); },
          [](int i) { return Json(i); },
          [](bool b) { return Json(b); },
          [](const std::string& s) { return Json(s); },
          [](const engine::Color& c) { return color(c); },
          [](const engine::Vec3& p) { return vec(p); },
          [](engine::GameObject* o) { return objectName(o); },
          [](const engine::Material* m) { return m ? Json(m->name) : Json(nullptr); },
          [](const engine::SpriteRef& s) { return Json(s.name); },
          [](const engine::ChoiceValue& c) { return Json(c.name); },
          [](const engine::HandlerRef& h) {
            // The target is shown by the name of the object it sits on. Without a target that is
            // null, while the handler name is still printed.
            return Json{{"target", objectName(h.target ? &h.target->gameObject() : nullptr)}, {"handler", h.handler}};
          },
      },
      v);
}

}  // namespace app
