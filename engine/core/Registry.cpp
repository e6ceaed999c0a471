// Registry and ClassInfo: lookups and component creation.
#include "engine/core/Registry.h"

namespace engine {

const FieldInfo* ClassInfo::field(std::string_view name) const {
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

int FieldInfo::choiceIndex(std::string_view name) const {
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == name) return static_cast<int>(i);
  return -1;
}

const HandlerInfo* ClassInfo::handler(std::string_view name) const {
  for (const auto& h : handlers_)
    if (h.name == name) return &h;
  return nullptr;
}

std::unique_ptr<Component> ClassInfo::create() const { return factory_(); }

const ClassInfo* Registry::find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.get();
}

std::unique_ptr<Component> Registry::create(std::string_view name) const {
  const ClassInfo* info = find(name);
  if (!info) return nullptr;
  auto c = info->create();
  c->info_ = info;
  return c;
}

const char* fieldTypeName(FieldType type) {
  switch (type) {
    case FieldType::Float: return "number";
    case FieldType::Int: return "integer";
    case FieldType::Bool: return "bool";
    case FieldType::String: return "string";
    case FieldType::Color: return "colour [r, g, b] or [r, g, b, a]";
    case FieldType::Vec3: return "vector [x, y, z]";
    case FieldType::Object: return "object id";
    case FieldType::ComponentRef: return "object id (with the component)";
    case FieldType::Material: return "material name";
    case FieldType::Sprite: return "sprite name";
    case FieldType::Handler: return "handler {\"target\": id, \"handler\": name}";
    case FieldType::Choice: return "one of the field's names";
  }
  return "?";
}

}  // namespace engine
