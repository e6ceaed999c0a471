// StoreLink: the game's store page link from the application identifier,
// which must be a plain package name before it goes near the platform.
#pragma once

#include <optional>
#include <string>

namespace game {

// Letters, digits, dots and underscores, at least one character.
bool isPackageName(const std::string& id);

// "market://details?id=" + id, or nothing when the id is not a package name.
std::optional<std::string> storeLink(const std::string& id);

}  // namespace game
