// ClassInfo: what the registry knows of one component class: its name, a
// factory, every field in declaration order and its public handlers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldValue.h"

namespace engine {

class Component;

struct FieldInfo {
  std::string name;
  FieldType type;
  bool isPublic;
  std::function<FieldValue(const Component&)> get;
  // False when the value does not fit (a reference to an object without the
  // required component).
  std::function<bool(Component&, const FieldValue&)> set;
  // A choice field's allowed names, in the order of its enum's values.
  std::vector<std::string> choices;
  // The index of `name` in choices, or -1.
  int choiceIndex(std::string_view name) const;
};

struct HandlerInfo {
  std::string name;
  std::function<void(Component&)> call;
};

class ClassInfo {
 public:
  ClassInfo(std::string name, std::function<std::unique_ptr<Component>()> factory)
      : name_(std::move(name)), factory_(std::move(factory)) {}

  const std::string& name() const { return name_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<HandlerInfo>& handlers() const { return handlers_; }
  const FieldInfo* field(std::string_view name) const;
  const HandlerInfo* handler(std::string_view name) const;
  std::unique_ptr<Component> create() const;

  void addField(FieldInfo f) { fields_.push_back(std::move(f)); }
  void addHandler(HandlerInfo h) { handlers_.push_back(std::move(h)); }

 private:
  std::string name_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<FieldInfo> fields_;
  std::vector<HandlerInfo> handlers_;
};

}  // namespace engine
