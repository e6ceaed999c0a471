// Registry: finding a class by the name a scene file gives and creating its
// component, stamped with its ClassInfo. The per-class lookups are in ClassInfo.cpp.
#include "engine/core/Registry.h"

namespace engine {

const ClassInfo* Registry::find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::findType(const void* typeKey) const {
  auto it = byType_.find(typeKey);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> Registry::create(std::string_view name) const {
  const ClassInfo* info = find(name);
  if (!info) return nullptr;
  auto c = info->create();
  c->info_ = info;
  return c;
}

}  // namespace engine
