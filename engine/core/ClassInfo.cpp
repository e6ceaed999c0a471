// ClassInfo: lookups of a class's fields, choices and handlers by name, and
// its factory. The registry that holds the ClassInfos is in Registry.cpp.
#include "engine/core/ClassInfo.h"

#include "engine/core/Component.h"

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

}  // namespace engine
