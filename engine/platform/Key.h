// Key: the keys the window reports and the game reads, one enum for both so
// the platform layer needs nothing from the scene layer above it.
#pragma once

namespace engine {

enum class Key { Escape, F3, Backspace, Return, Tab, Left, Right, Up, Down, Delete, Space };

}  // namespace engine
