// SdkOverlay: the component behind the close buttons of what the ad and
// games-service stand-ins show (interstitial, rewarded video, leaderboard).
#pragma once

#include "engine/core/ComponentOf.h"
#include "engine/core/ClassBuilder.h"

namespace app {

class SdkOverlay : public engine::ComponentOf<SdkOverlay> {
 public:
  static void describe(engine::ClassBuilder<SdkOverlay>& b);

  // The close buttons.
  void OnCloseInterstitial();
  void OnCloseVideo();
  void OnCloseLeaderboard();
  // The online board's Rename button: the name typed into its field.
  void OnRenameLeaderboard();
};

}  // namespace app
