// Registry: every component class a scene file may name. Each class declares
// its fields (in declaration order, public or private) and public handlers
// through a ClassBuilder, usually from a static describe() member.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ClassBuilder.h"
#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace engine {

class Registry {
 public:
  template <class T>
  ClassBuilder<T> add(const std::string& name) {
    auto info = std::make_unique<ClassInfo>(name, [] { return std::make_unique<T>(); });
    ClassInfo& ref = *info;
    classes_[name] = std::move(info);
    if constexpr (requires { T::staticTypeKey(); }) byType_[T::staticTypeKey()] = &ref;
    return ClassBuilder<T>(ref);
  }
  // Registers T under `name` and lets T::describe fill in its fields.
  template <class T>
  void declare(const std::string& name) {
    auto builder = add<T>(name);
    T::describe(builder);
  }

  const ClassInfo* find(std::string_view name) const;
  // The class a component type was declared as (its name is the scene's), or null.
  const ClassInfo* findType(const void* typeKey) const;
  // A new component of the named class, or null when unknown.
  std::unique_ptr<Component> create(std::string_view name) const;
  const std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& classes() const { return classes_; }

 private:
  std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
  std::map<const void*, const ClassInfo*> byType_;
};

}  // namespace engine
