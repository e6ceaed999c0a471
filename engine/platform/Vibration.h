// Vibration: the device's short buzz the game asks for (a hit). The page
// passes it to the browser's vibration call; a desktop has none, so there it only counts.
#pragma once

namespace engine {

class Vibration {
 public:
  // Asks for a buzz of `milliseconds` (1 to 1000; others are refused). Phones
  // that do not allow it, or a page not yet touched, simply stay still.
  void pulse(int milliseconds);
  // Buzzes asked for since the engine started (tests, the inspector).
  int pulses() const { return pulses_; }

 private:
  int pulses_ = 0;
};

}  // namespace engine
