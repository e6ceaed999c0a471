// ReplayFuzz: feeds arbitrary bytes to the replay reader. Whatever it accepts
// must write back to the same replay, and what it refuses must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string reason;
  const std::optional<app::Replay> replay = app::Replay::decode(bytes, reason);
  if (!replay) {
    if (reason.empty()) std::abort();
    return 0;
  }
  // Accepted: its frames, buttons and resizes survive a second trip through the writer unchanged.
  std::string again;
  const std::optional<app::Replay> back = app::Replay::decode(replay->encode(), again);
  if (!back || back->frames != replay->frames || back->deliveries != replay->deliveries ||
      back->uiActions != replay->uiActions || back->resizes != replay->resizes || !(back->claim == replay->claim) ||
      back->store != replay->store)
    std::abort();
  return 0;
}
