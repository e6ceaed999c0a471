// AdEvent: one record of the ad stand-in (a request, a load outcome, a call,
// a reward), as the app's recorder receives it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ads {

struct AdEvent {
  enum class Placement { Banner, Interstitial, Rewarded };
  enum class Action { Request, Loaded, Failed, Show, Hide, Close, Destroy, Rewarded };

  Placement placement = Placement::Banner;
  Action action = Action::Request;
  // A request's test devices and extras, in the order they were added.
  std::vector<std::string> testDevices;
  std::vector<std::pair<std::string, std::string>> extras;

  static const char* name(Placement p);
  static const char* name(Action a);
};

}  // namespace ads
