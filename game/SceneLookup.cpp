// SceneLookup: the warning line is "<Class>.<handler>: <what is missing>".
// The lookups themselves fail soft; the caller decides what to skip.
#include "game/SceneLookup.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/ClassInfo.h"
#include "engine/core/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace game {

namespace {

// "engine::Image" from its mangled name, then "Image".
std::string shortTypeName(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && plain ? plain.get() : mangled;
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

engine::GameObject* SceneLookup::object(std::string_view name) const {
  engine::GameObject* obj = owner_.scene().find(name);
  if (!obj) warn("no object named '" + std::string(name) + "'");
  return obj;
}

engine::GameObject* SceneLookup::tagged(std::string_view tag) const {
  engine::GameObject* obj = owner_.scene().findWithTag(tag);
  if (!obj) lacksTagged(tag);
  return obj;
}

void SceneLookup::lacksTagged(std::string_view tag) const { warn("no object tagged '" + std::string(tag) + "'"); }

void SceneLookup::lacks(std::string_view name, const void* typeKey, const char* mangledType) const {
  const engine::ClassInfo* info = owner_.engine().registry().findType(typeKey);
  warn("object '" + std::string(name) + "' has no " + (info ? info->name() : shortTypeName(mangledType)));
}

void SceneLookup::warn(const std::string& what) const {
  owner_.engine().warn(owner_.className() + "." + handler_ + ": " + what);
}

}  // namespace game
