// AdMobRun: every call becomes one log line "AdMobRun.<call>()".
#include "game/services/AdMobRun.h"

#include "engine/core/Engine.h"

void AdMobRun::describe(engine::ClassBuilder<AdMobRun>& b) {
  b.handler("RequestAds", &AdMobRun::RequestAds)
      .handler("showBanner", &AdMobRun::showBanner)
      .handler("hiddeBanner", &AdMobRun::hiddeBanner)
      .handler("showInterstialOnce", &AdMobRun::showInterstialOnce);
}

void AdMobRun::record(const std::string& call) { engine().log().write("AdMobRun." + call + "()"); }

void AdMobRun::RequestAds() { record("RequestAds"); }
void AdMobRun::showBanner() { record("showBanner"); }
void AdMobRun::hiddeBanner() { record("hiddeBanner"); }
void AdMobRun::showInterstialOnce() { record("showInterstialOnce"); }
