// Verifier: re-runs one uploaded replay with the game's own binary
// (`GAME --headless --replay FILE --report`) in a child process, within a
// time cap, and turns its report line or its refusal into a verdict.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/GamesStore.h"

namespace online {

struct VerifierSettings {
  std::vector<std::string> command;  // the game binary, then any options of its own
  int timeoutSeconds = 60;
  std::size_t maxOutputBytes = 64 * 1024;
};

class Verifier {
 public:
  explicit Verifier(VerifierSettings settings);
  // Counted or refused; nothing when the re-run could not be made at all
  // (no binary, no temporary folder), so another try may succeed.
  std::optional<Verdict> verify(const std::string& replay) const;

 private:
  VerifierSettings settings_;
};

}  // namespace online
