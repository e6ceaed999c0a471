// BrowserStorage: the page's lasting storage (IndexedDB) behind a folder of
// the browser build's in-memory file system; web/storage.js mounts it.
#pragma once

#include <functional>

namespace engine {

class BrowserStorage {
 public:
  // The mounted folder; loaded from lasting storage before main() runs.
  static const char* folder();
  // Copies the folder's changes to lasting storage, in the background; calls
  // made while a copy is under way are joined into one more copy after it.
  // A browser that refuses to keep the files is reported once on the page.
  static void sync();
  // Called when a copy fails or gets no answer (it is retried until one
  // lands); the player is told in the game. May be empty.
  static void setWaitHook(std::function<void()> onWait);
  // True in the browser build, where the folder is the page's own.
  static bool active();
};

}  // namespace engine
