// BrowserStorage: the page's lasting storage (IndexedDB) behind a folder of
// the browser build's in-memory file system; web/storage.js mounts it.
#pragma once

namespace engine {

class BrowserStorage {
 public:
  // The mounted folder; loaded from lasting storage before main() runs.
  static const char* folder();
  // Copies the folder's changes to lasting storage, in the background; calls
  // made while a copy is under way are joined into one more copy after it.
  // A browser that refuses to keep the files is reported once on the page.
  static void sync();
};

}  // namespace engine
