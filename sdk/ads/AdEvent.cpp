// AdEvent: the names the recorder writes for placements and actions.
// The names are part of the recorded events; renaming one breaks their readers.
#include "sdk/ads/AdEvent.h"

namespace ads {

const char* AdEvent::name(Placement p) {
  switch (p) {
    case Placement::Banner: return "banner";
    case Placement::Interstitial: return "interstitial";
    case Placement::Rewarded: return "rewarded";
  }
  return "?";
}

const char* AdEvent::name(Action a) {
  switch (a) {
    case Action::Request: return "request";
    case Action::Loaded: return "loaded";
    case Action::Failed: return "failed";
    case Action::Show: return "show";
    case Action::Hide: return "hide";
    case Action::Close: return "close";
    case Action::Destroy: return "destroy";
    case Action::Rewarded: return "rewarded";
  }
  return "?";
}

}  // namespace ads
