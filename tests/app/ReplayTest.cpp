// Replay: the byte form keeps every frame as it was, and the reader refuses
// every damaged file with its reason instead of reading something else.
#include "app/Replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using app::Replay;

namespace {

// The fields go in Frame's own order: step, finger down, x, y, keys. A step left at 17 in both
// helpers means that frames differ only in what a case changes on purpose.
Replay::Frame touch(int x, int y, std::uint32_t step = 17) { return {step, true, x, y, {}}; }
Replay::Frame up(std::uint32_t step = 17) { return {step, false, 0, 0, {}}; }

// Builds a replay whose parts agree with each other, so that it decodes as it stands and a test
// can break one value at a time. The button actions and the resize sit at frame 0 and so fit even
// a replay of one frame. Tests that change a list by index count on the entries and their order
// given here.
Replay sample(std::vector<Replay::Frame> frames) {
  Replay r;
  r.build = "1.0.0+abcdef";
  r.contentHash = 0x0123456789abcdefull;
  r.seed = 42;
  r.random = 0xfeedull;
  r.effectsRandom = 0xbeefull;
  r.scene = 3;
  r.clock = {false, 60, 733, 12345};
  r.physicsSteps = 617;
  r.adFill = false;
  r.year = 2027;
  r.month = 1;
  r.day = 4;
  // A plain number, a text with a letter outside ASCII and a negative number: the store has to
  // bring back both kinds of value, and the sign.
  r.store = {{"OverallScore", 1500}, {"name", std::string("ß and more")}, {"neg", -7}};
  r.claim = {3, 120, 41, 2, Replay::Outcome::Lost};
  r.frames = std::move(frames);
  r.deliveries = {{0, 2, 1}, {1, 2, 7}};
  using Kind = Replay::UiAction::Kind;
  // Two in one frame keep their order; a type's text may hold spaces.
  r.uiActions = {{0, Kind::Press, "OnClickExit", ""}, {0, Kind::Click, "NoExitButton", ""},
                 {0, Kind::Type, "InputFieldYear", "19 90"}};
  r.resizes = {{0, 960, 540}};
  // The menu's leftovers: a destroyed banner, the video's load on its way.
  ads::AdState a;
  a.now = 12.2166666666666667;
  // Has to stay above every slot id below. With ids 0 and 2 the smallest count that decodes is 3,
  // and the malformed cases set it to 2 to break just that.
  a.nextSlot = 3;
  // Ids rise, and 1 is missing as for a slot already gone. The malformed cases use that gap: a
  // pending load or a shown interstitial that names slot 1 has no slot to belong to.
  a.slots = {{0, ads::AdEvent::Placement::Rewarded, "", false, true, false},
             {2, ads::AdEvent::Placement::Banner, "sim-ad-pub-1/2", true, false, true}};
  // The load belongs to live slot 0 and is due 1.5 after the clock. A due time before the clock is
  // refused.
  a.pending = {{0, 12.2166666666666667 + 1.5}};
  r.ads = a;
  return r;
}

// Gives n frames with the finger down, moving by the same amount each time. The first lies exactly
// at x, y: slide(30, 100, 700, 13, -4) runs from 100, 700 to 477, 584, which is 29 moves. With n
// at 0 the list is empty.
std::vector<Replay::Frame> slide(int n, int x, int y, int dx, int dy) {
  std::vector<Replay::Frame> out;
  for (int i = 0; i < n; ++i) out.push_back(touch(x + i * dx, y + i * dy));
  return out;
}

// The two lists must be different objects, since inserting a vector's own range into itself is
// undefined.
void append(std::vector<Replay::Frame>& to, const std::vector<Replay::Frame>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

TEST(Replay, EncodeThenDecodeGivesEveryFrameBack) {
  struct Case {
    const char* name;
    std::vector<Replay::Frame> frames;
  };
  // The clock step changes while the finger stays away or stays put, so a frame can repeat the
  // position and still not be a repeat of the frame before. The step of 300 also needs more than
  // one byte.
  std::vector<Replay::Frame> mixed = {up(0), up(16), up(17), up(17), touch(5, 6, 18), touch(5, 6, 300)};
  append(mixed, slide(30, 100, 700, 13, -4));          // a steady slide: the finger where predicted
  append(mixed, {touch(90, 90), touch(1279, 0), up()});  // jumps far and near the screen's ends
  mixed.push_back({17, false, 0, 0, {0, 10}});           // keys with the finger up
  mixed.push_back({16, true, -3, -4, {1}});              // and down, off the screen
  std::vector<Replay::Frame> idle(500, up(16));
  std::vector<Replay::Frame> held(200, touch(640, 360));
  const std::vector<Case> cases = {
      {"one frame", {up()}},
      {"idle frames collapse", idle},
      {"a held finger", held},
      {"a slide, then let go", [] {
         // The 90 points end at 633, 277. After the lift the finger lands far off at 500, 500 and
         // moves the other way, so nothing learned from the first slide fits the second.
         auto f = slide(90, 10, 10, 7, 3);
         f.push_back(up());
         append(f, slide(10, 500, 500, -9, 0));
         return f;
       }()},
      {"steps, touches and keys mixed", mixed},
      {"a step of a minute", {up(60'000), up(0), up(1), up(0)}},
  };
  for (const Case& c : cases) {
    const Replay r = sample(c.frames);
    std::string reason;
    // The reason is filled only to explain a refusal, and it is printed with the case's name if a
    // replay that should decode does not.
    const std::optional<Replay> back = Replay::decode(r.encode(), reason);
    // Has to be an ASSERT: the lines below read through the optional, which holds nothing after a
    // refusal.
    ASSERT_TRUE(back) << c.name << ": " << reason;
    EXPECT_EQ(back->frames, r.frames) << c.name;
    EXPECT_EQ(back->deliveries, r.deliveries) << c.name;
    EXPECT_EQ(back->uiActions, r.uiActions) << c.name;
    EXPECT_EQ(back->resizes, r.resizes) << c.name;
    EXPECT_EQ(back->claim, r.claim) << c.name;
    EXPECT_EQ(back->store, r.store) << c.name;
    EXPECT_EQ(back->build, r.build) << c.name;
    EXPECT_EQ(back->contentHash, r.contentHash) << c.name;
    EXPECT_EQ(back->random, r.random) << c.name;
    EXPECT_EQ(back->clock.millis, r.clock.millis) << c.name;
    EXPECT_EQ(back->clock.frames, r.clock.frames) << c.name;
    EXPECT_EQ(back->physicsSteps, r.physicsSteps) << c.name;
    EXPECT_FALSE(back->adFill) << c.name;
    EXPECT_EQ(back->ads, r.ads) << c.name;
  }
}

TEST(Replay, TheAdServicesStateComesBackBitForBit) {
  Replay none = sample({up()});
  // Without ads the optional itself must come back empty, which is not the same as an ad state
  // with no slots.
  none.ads.reset();  // a game without ads
  Replay video = sample({up()});
  video.ads->video = true;
  video.ads->videoEnds = 0.1 + 0.2 + 15.0;  // a sum's last bits matter when a frame compares with it
  // Must name a slot in the list. Slot 2 is there; slot 1, tried among the malformed states, is
  // not.
  video.ads->interstitialShown = 2;
  // Slot -1 stands for the end of the running video and not for a load. It is accepted only while
  // video is set, and its time is the same double as videoEnds.
  video.ads->pending.push_back({-1, video.ads->videoEnds});
  Replay longSession = sample({up()});
  longSession.ads->nextSlot = 100'000;  // slots numbered past the most live at once
  // The highest id that nextSlot allows, one below 100'000. Slot 0 stays in front, so the ids
  // still rise and the pending load still has its slot.
  longSession.ads->slots[1].id = 99'999;
  for (const Replay& r : {none, video, longSession}) {
    std::string reason;
    const std::optional<Replay> back = Replay::decode(r.encode(), reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_EQ(back->ads, r.ads);
  }
}

// The encoder writes these states as they are, so refusing them is the reader's work. Each change
// breaks one rule of the sample, and the whole reason is compared, so a refusal on other grounds
// fails the case.
TEST(Replay, AdStatesThatCannotBeAreMalformed) {
  struct Case {
    const char* name;
    void (*change)(ads::AdState&);
    const char* reason;
  };
  // Each lambda leans on sample(): ids 0 and 2, a count of 3 and one load pending for slot 0. None
  // captures anything, which lets it convert to the plain function pointer in Case.
  const Case cases[] = {
      {"a clock that is no number", [](ads::AdState& a) { a.now = std::nan(""); }, "malformed: ad clock out of range"},
      {"a load due before the clock", [](ads::AdState& a) { a.pending[0].at = a.now - 1; },
       "malformed: ad due time out of range"},
      {"a load of no slot", [](ads::AdState& a) { a.pending[0].slot = 1; }, "malformed: ad pending slot"},
      {"one slot's load twice", [](ads::AdState& a) { a.pending.push_back(a.pending[0]); }, "malformed: ad pending slot"},
      {"a video's end without a video", [](ads::AdState& a) { a.pending[0].slot = -1; }, "malformed: ad pending slot"},
      {"slots out of order", [](ads::AdState& a) { std::swap(a.slots[0], a.slots[1]); }, "malformed: ad slots out of order"},
      {"a slot past the count", [](ads::AdState& a) { a.nextSlot = 2; }, "malformed: ad slots out of order"},
      {"a shown interstitial of no slot", [](ads::AdState& a) { a.interstitialShown = 1; }, "malformed: shown interstitial"},
      {"an unknown placement", [](ads::AdState& a) { a.slots[1].kind = static_cast<ads::AdEvent::Placement>(3); },
       "malformed: ad placement out of range"},
  };
  for (const Case& c : cases) {
    // Made afresh for each case so that one change cannot hide behind an earlier one.
    Replay r = sample({up()});
    c.change(*r.ads);
    std::string reason;
    EXPECT_FALSE(Replay::decode(r.encode(), reason)) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
  }
}

// What keeps a whole game small: nothing-new frames cost nothing, a slide a byte or two.
TEST(Replay, QuietAndSlidingFramesAreCheap) {
  // The size of a replay with a single frame serves as the measure. The rest of the sample is the
  // same in each replay below, so what goes beyond it is the cost of the added frames.
  const std::size_t header = sample({up()}).encode().size();
  // Ten thousand equal frames may add at most 7 bytes, which holds only if a run is stored as a
  // count and not frame by frame.
  EXPECT_LT(sample(std::vector<Replay::Frame>(10'000, up(16))).encode().size(), header + 8);
  EXPECT_LT(sample(slide(10'000, 0, 0, 11, 5)).encode().size(), header + 16);
  std::vector<Replay::Frame> wobbly;
  // No steady motion to predict: x moves by 10, 10, 7 and again, y climbs by 1 four times and
  // drops by 4, and the step alternates between 16 and 17. The bound then allows two bytes a
  // frame.
  for (int i = 0; i < 10'000; ++i) wobbly.push_back(touch(i * 9 + (i % 3), 300 + (i % 5), 16 + i % 2));
  EXPECT_LT(sample(wobbly).encode().size(), header + 2 * 10'000 + 8);
}

TEST(Replay, EveryShortenedFileIsTruncated) {
  std::vector<Replay::Frame> frames = slide(20, 3, 3, 40, 1);
  // A key, a long step and a lifted finger close the list, so the cuts also fall inside a frame
  // that carries keys.
  frames.push_back({200, false, 0, 0, {4}});
  const std::string bytes = sample(frames).encode();
  // Stops one short of the full size, since the whole file is valid. It starts at 0, so the empty
  // file and cuts within the opening letters must also count as truncated and not as another kind
  // of file.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    std::string reason;
    EXPECT_FALSE(Replay::decode(std::string_view(bytes).substr(0, n), reason)) << n;
    EXPECT_EQ(reason, "truncated") << "cut at " << n << " of " << bytes.size();
  }
}

TEST(Replay, DamagedFilesAreRefusedWithTheirReason) {
  Replay r = sample({touch(5, 5), up(), up()});
  // With the three lists empty the tail after the frames has a known length, which the offset
  // below needs.
  r.deliveries.clear();
  r.uiActions.clear();
  r.resizes.clear();
  const std::string good = r.encode();
  // The end: the frames (3 bytes for the touch, 2 for the two frames up), then
  // no deliveries, no buttons, no resizes.
  const std::size_t frameStart = good.size() - 3 - 5;
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;  // its start
  };
  // Index 4 holds the version, so each version case keeps the four letters, puts in its own byte
  // and goes on from index 5. The oversized text does not start like a replay either, yet must be
  // refused for its size. Twelve bytes with the top bit set must be refused as a number without an
  // end, although the input also stops there.
  const std::vector<Case> cases = {
      {"another kind of file", "PK\x03\x04 a zip", "not a replay"},
      {"a later version", std::string("ZRPL\x04") + good.substr(5), "version 4 is not read here"},
      {"the form before the ad service's state", std::string("ZRPL\x01") + good.substr(5), "version 1 is not read here"},
      {"a byte after the end", good + '\0', "malformed: bytes after the end"},
      {"too large", std::string(Replay::kMaxBytes + 1, 'Z'), "oversized"},
      {"an unknown frame bit", good.substr(0, frameStart) + char(good[frameStart] | 0x80) + good.substr(frameStart + 1),
       "malformed: unknown frame bits"},
      {"a number that never ends", good.substr(0, 5) + std::string(12, '\xff'), "malformed: a number runs on"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_FALSE(Replay::decode(c.bytes, reason)) << c.name;
    // Searching backwards from position 0 can match only at the start, so this compares a prefix
    // and lets the message go on after it.
    EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << c.name << ": " << reason;
  }
}

TEST(Replay, ValuesOutOfTheirRangeAreMalformed) {
  struct Case {
    const char* name;
    std::uint32_t step;
    std::size_t keys;
    std::uint8_t key;
    const char* reason;
  };
  // Each value lies just past one that is fine or is wrong in one way only: key 10 and a step of
  // 60'000 survive the round trip above, and the 17 keys are all the known key 1.
  const Case cases[] = {
      {"an unknown key", 17, 1, 11, "malformed: unknown key"},
      {"too many keys a frame", 17, 17, 1, "malformed: key count"},
      {"a clock step over a minute", 60'001, 0, 0, "malformed: clock step out of range"},
  };
  for (const Case& c : cases) {
    Replay::Frame frame = up(c.step);
    // Fills the list with that many copies of one key; a count of 0 leaves the frame without keys,
    // so only its step is wrong.
    frame.keys.assign(c.keys, c.key);
    std::string reason;
    EXPECT_FALSE(Replay::decode(sample({up(), frame}).encode(), reason)) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
  }
}

// The form before buttons and resizes were kept reads as a game with none.
TEST(Replay, TheVersionBeforeButtonsReadsWithNone) {
  Replay r = sample(slide(40, 100, 100, 5, 2));
  // Both lists must be empty before encoding. Each then takes a single byte at the very end, and
  // cutting two bytes off gives the older layout.
  r.uiActions.clear();
  r.resizes.clear();
  std::string bytes = r.encode();
  bytes[4] = 2;
  bytes.resize(bytes.size() - 2);  // the two empty lists it did not have
  std::string reason;
  const std::optional<Replay> back = Replay::decode(bytes, reason);
  ASSERT_TRUE(back) << reason;
  EXPECT_EQ(back->frames, r.frames);
  EXPECT_EQ(back->deliveries, r.deliveries);
  EXPECT_TRUE(back->uiActions.empty());
  EXPECT_TRUE(back->resizes.empty());
  // Read again, it is written in today's form.
  EXPECT_EQ(back->encode()[4], static_cast<char>(Replay::kVersion));
}

TEST(Replay, ButtonsAndResizesThatCannotBeAreMalformed) {
  using Kind = Replay::UiAction::Kind;
  struct Case {
    const char* name;
    void (*change)(Replay&);
    const char* reason;
  };
  // The replay has frames 0 and 1, so frame 2 is the first that does not exist. Several buttons
  // may share a frame as long as frames never go back: moving the first action to 1 leaves the
  // next at 0. Resizes are stricter and allow one a frame.
  const Case cases[] = {
      {"an unknown kind of button", [](Replay& r) { r.uiActions[1].kind = static_cast<Kind>(3); },
       "malformed: button kind out of range"},
      {"a button after the last frame", [](Replay& r) { r.uiActions.back().frame = 2; },
       "malformed: a button pressed after the last frame"},
      {"buttons out of order", [](Replay& r) { r.uiActions.front().frame = 1; }, "malformed: button frame out of range"},
      {"a button of no name", [](Replay& r) { r.uiActions[0].name.clear(); }, "malformed: a button of no name"},
      {"a name longer than any", [](Replay& r) { r.uiActions[2].name.assign(Replay::kMaxText + 1, 'x'); },
       "malformed: button name out of range"},
      {"two resizes in one frame", [](Replay& r) { r.resizes.push_back({0, 800, 480}); },
       "malformed: two resizes in one frame"},
      {"a resize after the last frame", [](Replay& r) { r.resizes[0].frame = 2; },
       "malformed: a resize after the last frame"},
      {"a screen of no size", [](Replay& r) { r.resizes[0].height = 0; }, "malformed: a screen of no size"},
      {"a screen wider than any", [](Replay& r) { r.resizes[0].width = 100'001; }, "malformed: resize width out of range"},
  };
  for (const Case& c : cases) {
    Replay r = sample({up(), up()});
    c.change(r);
    std::string reason;
    EXPECT_FALSE(Replay::decode(r.encode(), reason)) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
  }
}
