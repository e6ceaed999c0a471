// StoreLink: a strict character set keeps anything that could turn the link
// into another URL (?, &, /, :, spaces) out of it.
#include "game/menu/StoreLink.h"

#include <algorithm>

namespace game {

bool isPackageName(const std::string& id) {
  auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
  };
  return !id.empty() && std::all_of(id.begin(), id.end(), plain);
}

std::optional<std::string> storeLink(const std::string& id) {
  if (!isPackageName(id)) return std::nullopt;
  return "market://details?id=" + id;
}

}  // namespace game
