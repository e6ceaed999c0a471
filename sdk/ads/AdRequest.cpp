// AdRequest: the builder keeps entries in call order; nothing is merged.
// The request is read by the ad service; it owns no state beyond its entries.
#include "sdk/ads/AdRequest.h"

namespace ads {

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string id) {
  devices_.push_back(std::move(id));
  return *this;
}

AdRequest::Builder& AdRequest::Builder::addExtra(std::string key, std::string value) {
  extras_.emplace_back(std::move(key), std::move(value));
  return *this;
}

}  // namespace ads
