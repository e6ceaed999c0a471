// AdState: what the ad service holds at one moment (its clock, every slot,
// what falls due and in which order), so a replay can start from it.
#pragma once

#include <string>
#include <vector>

#include "sdk/ads/AdEvent.h"

namespace ads {

struct AdState {
  struct Slot {
    int id = 0;
    AdEvent::Placement kind = AdEvent::Placement::Banner;
    std::string unit;
    bool loaded = false;
    bool visible = true;
    bool destroyed = false;
    bool operator==(const Slot&) const = default;
  };
  // A load on its way (only a slot's latest counts) or a video's end.
  struct Due {
    int slot = -1;     // -1: the running video's end
    double at = 0.0;   // on the service's clock
    bool operator==(const Due&) const = default;
  };

  double now = 0.0;         // the service's clock, as last advanced
  std::vector<Slot> slots;  // by id, ascending; destroyed ones left out
  int nextSlot = 0;
  int interstitialShown = -1;  // the slot shown full screen, or -1
  bool video = false;          // a rewarded video runs
  double videoEnds = 0.0;
  std::vector<Due> pending;    // in the order they will fall due
  bool operator==(const AdState&) const = default;
};

}  // namespace ads
