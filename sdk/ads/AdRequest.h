// AdRequest: what travels with every load: test devices and text extras, in
// the order added. Made by its Builder; one request per load.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ads {

class AdRequest {
 public:
  using Extras = std::vector<std::pair<std::string, std::string>>;

  class Builder {
   public:
    Builder& addTestDevice(std::string id);
    Builder& addExtra(std::string key, std::string value);
    AdRequest build() const { return AdRequest(devices_, extras_); }

   private:
    std::vector<std::string> devices_;
    Extras extras_;
  };

  const std::vector<std::string>& testDevices() const { return devices_; }
  const Extras& extras() const { return extras_; }

 private:
  AdRequest(std::vector<std::string> devices, Extras extras)
      : devices_(std::move(devices)), extras_(std::move(extras)) {}
  std::vector<std::string> devices_;
  Extras extras_;
};

}  // namespace ads
