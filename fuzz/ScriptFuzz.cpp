// ScriptFuzz: feeds arbitrary bytes to the script parser; a script is either
// commands or one message naming its line, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::Script script;
  std::string error;
  const bool ok = script.parse(std::string(reinterpret_cast<const char*>(data), size), error);
  // A refused script names its line; an accepted one has no message.
  if (ok != error.empty() || (!ok && error.rfind("script:", 0) != 0)) std::abort();
  return 0;
}
