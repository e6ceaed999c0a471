// SceneLookup: the warning line is "<Class>.<handler>: <what is missing>".
// The lookups themselves fail soft; the caller decides what to skip.
#include "game/SceneLookup.h"

#include <cctype>
#include <string_view>

#include "engine/core/ClassInfo.h"
#include "engine/core/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace game {

namespace {

// "Image" from "N6engine5ImageE" or "5Image": the last name of a plain
// (nested) class. The C++ library's demangler would weigh some 20 KB in the
// page for this one warning; anything fancier stays mangled.
std::string shortTypeName(const char* mangled) {
  std::string_view rest(mangled);
  const bool nested = !rest.empty() && rest.front() == 'N';
  if (nested) rest.remove_prefix(1);
  std::string_view last;
  while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) {
    std::size_t length = 0;
    while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) {
      length = length * 10 + static_cast<std::size_t>(rest.front() - '0');
      rest.remove_prefix(1);
    }
    if (length == 0 || length > rest.size()) return mangled;
    last = rest.substr(0, length);
    rest.remove_prefix(length);
  }
  const bool whole = nested ? rest == "E" : rest.empty();
  return whole && !last.empty() ? std::string(last) : std::string(mangled);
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
