// ClassBuilder: how a component class declares its fields, choices and
// handlers to the registry, usually from a static describe(). Owns no storage:
// it writes into the class's ClassInfo.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

enum class Access { Public, Private };

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // `Base` lets a class declare fields it inherits (T derives from Base).
  template <class M, class Base>
  ClassBuilder& field(const char* name, M Base::*member, Access access = Access::Public) {
    static_assert(std::is_base_of_v<Base, T>);
    FieldInfo f{name, typeOf<M>(), access == Access::Public, {}, {}, {}};
    f.get = [member](const Component& c) -> FieldValue {
      return toValue(static_cast<const T&>(c).*member);
    };
    f.set = [member](Component& c, const FieldValue& v) {
      return fromValue(static_cast<T&>(c).*member, v);
    };
    info_.addField(std::move(f));
    return *this;
  }

  // A field kept inside the component (an element of an array member, say):
  // `at` takes the component, const or not, and returns a reference to it.
  // A family of numbered fields can be declared in a loop this way.
  template <class F>
    requires std::is_invocable_v<const F&, T&> && std::is_invocable_v<const F&, const T&>
  ClassBuilder& fieldAt(std::string name, F at, Access access = Access::Public) {
    using M = std::remove_cvref_t<std::invoke_result_t<const F&, T&>>;
    static_assert(std::is_lvalue_reference_v<std::invoke_result_t<const F&, T&>>, "fieldAt needs a reference");
    FieldInfo f{std::move(name), typeOf<M>(), access == Access::Public, {}, {}, {}};
    f.get = [at](const Component& c) -> FieldValue { return toValue(at(static_cast<const T&>(c))); };
    f.set = [at](Component& c, const FieldValue& v) { return fromValue(at(static_cast<T&>(c)), v); };
    info_.addField(std::move(f));
    return *this;
  }

  // An enum field that scene files spell by name; `names` follow the enum's
  // values from 0. The loader turns the name into the value once.
  template <class E, class Base>
  ClassBuilder& choice(const char* name, E Base::*member, std::vector<std::string> names,
                       Access access = Access::Public) {
    static_assert(std::is_base_of_v<Base, T> && std::is_enum_v<E>);
    FieldInfo f{name, FieldType::Choice, access == Access::Public, {}, {}, names};
    f.get = [member, names](const Component& c) -> FieldValue {
      const int i = static_cast<int>(static_cast<const T&>(c).*member);
      return ChoiceValue{i, i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)] : "?"};
    };
    f.set = [member, count = static_cast<int>(names.size())](Component& c, const FieldValue& v) {
      auto* p = std::get_if<ChoiceValue>(&v);
      if (!p || p->index < 0 || p->index >= count) return false;
      static_cast<T&>(c).*member = static_cast<E>(p->index);
      return true;
    };
    info_.addField(std::move(f));
    return *this;
  }

  ClassBuilder& handler(const char* name, void (T::*fn)()) {
    info_.addHandler({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  // A handler bound to a callable taking the component, so that a class can
  // register one handler per row of a table in a loop.
  template <class F>
    requires std::is_invocable_v<const F&, T&>
  ClassBuilder& handler(const char* name, F fn) {
    info_.addHandler({name, [fn = std::move(fn)](Component& c) { fn(static_cast<T&>(c)); }});
    return *this;
  }

 private:
  template <class M>
  static constexpr FieldType typeOf() {
    if constexpr (std::is_same_v<M, float>) return FieldType::Float;
    else if constexpr (std::is_same_v<M, int>) return FieldType::Int;
    else if constexpr (std::is_same_v<M, bool>) return FieldType::Bool;
    else if constexpr (std::is_same_v<M, std::string>) return FieldType::String;
    else if constexpr (std::is_same_v<M, Color>) return FieldType::Color;
    else if constexpr (std::is_same_v<M, Vec3>) return FieldType::Vec3;
    else if constexpr (std::is_same_v<M, GameObject*>) return FieldType::Object;
    else if constexpr (std::is_same_v<M, const Material*>) return FieldType::Material;
    else if constexpr (std::is_same_v<M, SpriteRef>) return FieldType::Sprite;
    else if constexpr (std::is_same_v<M, HandlerRef>) return FieldType::Handler;
    else {
      static_assert(std::is_pointer_v<M> && std::is_base_of_v<Component, std::remove_pointer_t<M>>,
                    "unsupported field type");
      return FieldType::ComponentRef;
    }
  }

  template <class M>
  static FieldValue toValue(const M& m) {
    if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Component, std::remove_pointer_t<M>>)
      return m ? &m->gameObject() : static_cast<GameObject*>(nullptr);
    else
      return FieldValue{m};
  }

  template <class M>
  static bool fromValue(M& m, const FieldValue& v) {
    if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Component, std::remove_pointer_t<M>>) {
      auto* obj = std::get_if<GameObject*>(&v);
      if (!obj) return false;
      if (!*obj) { m = nullptr; return true; }
      m = (*obj)->template getComponent<std::remove_pointer_t<M>>();
      return m != nullptr;
    } else {
      auto* p = std::get_if<M>(&v);
      if (!p) return false;
      m = *p;
      return true;
    }
  }

  ClassInfo& info_;
};

}  // namespace engine
