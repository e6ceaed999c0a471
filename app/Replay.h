// Replay: the record of one visit of a map scene: what the game read at its
// start (build, content, seed and random state, store, clock, screen, SDK
// switches, the ad service's state), what drove each frame (clock step,
// touch, keys, buttons pressed by name, the screen's size), the outside
// deliveries and the result it claims. A compact binary form and its strict
// reader; everything else is computed again by running the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/GameModule.h"
#include "engine/core/Clock.h"
#include "sdk/ads/AdState.h"

namespace app {

class Replay {
 public:
  static constexpr char kMagic[5] = "ZRPL";
  static constexpr std::uint8_t kVersion = 3;
  // The form before buttons and resizes were kept: read as one with none.
  static constexpr std::uint8_t kOldestVersion = 2;
  // Far above the 20-30 KB of a whole game: anything larger is not one.
  static constexpr std::size_t kMaxBytes = 1 << 20;
  static constexpr std::size_t kMaxFrames = 200'000;  // an hour at 60 frames a second
  static constexpr std::size_t kMaxText = 4096;
  static constexpr std::size_t kMaxStoreKeys = 1024;
  static constexpr std::size_t kMaxAdSlots = 256;        // live at once
  static constexpr int kMaxAdSlotNumber = 1 << 30;       // made in one run

  struct Frame {
    std::uint32_t stepMillis = 0;  // real-clock recordings only
    bool down = false;
    int x = 0, y = 0;  // whole pixels; meaningful while down
    std::vector<std::uint8_t> keys;  // engine::Key values pressed this frame
    bool operator==(const Frame&) const = default;
  };
  // Something from outside the game's frame loop that reached it (an ad
  // loaded, a video's reward), by the index of the frame it arrived in.
  struct Delivery {
    std::uint32_t frame = 0;
    std::uint8_t placement = 0;
    std::uint8_t action = 0;
    bool operator==(const Delivery&) const = default;
  };
  // A button pressed or a field typed into by name (a script's click, press
  // or type), not through the touch, at the frame it happened.
  struct UiAction {
    enum class Kind : std::uint8_t { Click, Press, Type };
    std::uint32_t frame = 0;
    Kind kind = Kind::Press;
    std::string name;  // object (click, type) or handler (press)
    std::string text;  // type only
    bool operator==(const UiAction&) const = default;
  };
  // The screen the game sees, from the frame its size changed on.
  struct Resize {
    std::uint32_t frame = 0;
    int width = 0, height = 0;
    bool operator==(const Resize&) const = default;
  };
  enum class Outcome : std::uint8_t { NotOver, Lost, Won };
  struct Claim {
    int map = 0;
    int coins = 0;
    int seconds = 0;
    int step = 0;
    Outcome outcome = Outcome::NotOver;
    bool operator==(const Claim&) const = default;
    // "12 coins, 40 s, step 2, lost": the words of a refusal.
    std::string text() const;
    static Claim of(const GameModule::Result& result);
  };
  using StoreValue = std::variant<int, std::string>;

  std::string build;  // version and source revision, "1.2.0+abc123"
  std::uint64_t contentHash = 0;
  std::uint64_t seed = 1;
  std::uint64_t random = 0, effectsRandom = 0;  // the streams' state at the start
  int scene = 0;
  int screenWidth = 1280, screenHeight = 720;
  std::uint8_t orientation = 0;
  engine::Clock::State clock;  // between the last frame before the scene and its first
  std::uint64_t physicsSteps = 0;
  bool adFill = true;
  bool gamesSignIn = true;
  // The ad service where the scene started (the menu before it may have left
  // loads on their way); none when the game ran without ads.
  std::optional<ads::AdState> ads;
  int year = 0, month = 0, day = 0;  // the date the game read
  std::vector<std::pair<std::string, StoreValue>> store;
  Claim claim;
  std::vector<Frame> frames;
  std::vector<Delivery> deliveries;
  std::vector<UiAction> uiActions;  // in the order they happened
  std::vector<Resize> resizes;      // at most one a frame

  std::string encode() const;
  // The replay in `bytes`, or none with `reason` ("truncated", "oversized",
  // "malformed: ...", "not a replay", "version N is not read here"). The
  // oldest version still read comes back with no buttons and no resizes.
  static std::optional<Replay> decode(std::string_view bytes, std::string& reason);
};

}  // namespace app
