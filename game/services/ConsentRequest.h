// ConsentRequest: the ad request every load carries, built from the stored
// answers of the age gate and the consent question: test devices, the
// content rating, then either the under-age tag or the non-personalised flag.
#pragma once

#include <string>

#include "sdk/ads/AdRequest.h"

namespace engine {
class PrefStore;
}

namespace game {

class ConsentRequest {
 public:
  // The age gate is answered whole (the rating and the personalisation
  // answer are stored): until then no ad of any kind is requested.
  static bool answered(const engine::PrefStore& store);
  static ads::AdRequest build(const engine::PrefStore& store, const std::string& testDeviceId);
};

}  // namespace game
