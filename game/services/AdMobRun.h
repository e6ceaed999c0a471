// AdMobRun: the banner and interstitial placements of a scene. For now a
// stand-in that writes each call to the log; the ads SDK takes its place later.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

class AdMobRun : public engine::ComponentOf<AdMobRun> {
 public:
  static void describe(engine::ClassBuilder<AdMobRun>& b);

  void RequestAds();
  void showBanner();
  void hiddeBanner();
  void showInterstialOnce();

 private:
  void record(const std::string& call);
};
