// Banner: a banner placement. It shows itself once loaded (unless hidden);
// hide keeps it loaded; destroy takes it off the screen for good. Dropping
// the object without destroy leaves the view where it is, as a native view
// would stay.
#pragma once

#include <memory>
#include <string>

namespace ads {

class AdRequest;
class AdService;

enum class AdSize { FullWidth };   // the screen's width, the network's height
enum class AdPosition { Top, Bottom };

class Banner {
 public:
  Banner(std::string unitId, AdSize size, AdPosition position);
  Banner(const Banner&) = delete;
  Banner& operator=(const Banner&) = delete;

  void load(const AdRequest& request);
  void show();
  void hide();
  void destroy();

  const std::string& unitId() const { return unit_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

 private:
  std::shared_ptr<AdService> service_;  // null: no service runs, nothing happens
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  int slot_ = -1;
};

}  // namespace ads
