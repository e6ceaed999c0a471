// Replay: a byte stream of varints. Frames cost about a byte while nothing
// changes and two while a finger slides: a touch is kept as the change from
// where its last motion would have carried it, which a steady slide makes
// small. Runs of frames with nothing new collapse into a count.
// Rejected: a general compressor (zlib) — a dependency for the browser build
// that is not there, for a stream that is already this small.
#include "app/Replay.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace app {

namespace {

// Frame header bits.
constexpr std::uint8_t kStepMask = 0x03;  // 0 same step, 1 one more, 2 one less, 3 a varint follows
// With the step in bits 0-1, the header holds the touch in bit 2, the motion form in bits 3-4,
// keys in bit 5 and repeat in bit 6. A held finger that moves as predicted at an unchanged step is
// the lone byte 0x04.
constexpr std::uint8_t kDown = 0x04;
constexpr std::uint8_t kMotionShift = 3;  // 0 as predicted, 1 two nibbles, 2 two varints
constexpr std::uint8_t kKeys = 0x20;
constexpr std::uint8_t kRepeat = 0x40;
// writeFrames leaves this bit clear and readFrames refuses a frame that has it set.
constexpr std::uint8_t kReserved = 0x80;
// Key codes 0 to 10 pass the reader; a new key value needs a higher count here, or recordings that
// hold it are refused.
constexpr std::uint8_t kKeyCount = 11;  // engine::Key's values
constexpr std::uint8_t kMaxKeysAFrame = 16;

// Folds the sign into the lowest bit so that small negatives stay short as varints: 0, -1, 1, -2
// become 0, 1, 2, 3. Left as it is, -1 would have all 64 bits set and take ten bytes.
std::uint64_t zigzag(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

class Writer {
 public:
  void byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  // Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC 0x02.
  // Zero still takes one byte.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      byte(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    byte(static_cast<std::uint8_t>(v));
  }
  void signedInt(std::int64_t v) { varint(zigzag(v)); }
  // Lowest byte first by shifting, so the file does not depend on the host's byte order. It suits
  // hashes and random states: a varint of a value with its top bit set would take ten bytes.
  void fixed64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void text(const std::string& s) {
    varint(s.size());
    out_ += s;
  }
  // Moves the buffer out, so this is the last call on a writer.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// Every read checks what is left: a short file is "truncated", a value out
// of its range "malformed: <what>"; the first problem wins.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return problem_.empty(); }
  bool atEnd() const { return pos_ == in_.size(); }
  const std::string& problem() const { return problem_; }
  // Nothing is thrown and reading is not stopped here; loops over file data test ok() themselves
  // so that they end at the first problem.
  void fail(const std::string& what) {
    if (problem_.empty()) problem_ = what;
  }
  // Past the end it gives 0, whose clear top bit also ends a varint that was being read.
  std::uint8_t byte() {
    if (pos_ >= in_.size()) {
      fail("truncated");
      return 0;
    }
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint64_t varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64 && ok(); shift += 7) {
      const std::uint8_t b = byte();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    // Reached after ten bytes that all ask for another, or at once when a problem already stands;
    // fail then keeps the earlier one.
    fail("malformed: a number runs on");
    return 0;
  }
  // A varint no larger than `max`.
  std::uint64_t bounded(std::uint64_t max, const char* what) {
    const std::uint64_t v = varint();
    if (ok() && v > max) fail(std::string("malformed: ") + what + " out of range");
    // Zero on failure lets callers use the result as a count or an enum value without a check of
    // their own: the loop after it does not run.
    return ok() ? v : 0;
  }
  std::int64_t signedInt(std::int64_t lo, std::int64_t hi, const char* what) {
    const std::int64_t v = unzigzag(varint());
    if (ok() && (v < lo || v > hi)) fail(std::string("malformed: ") + what + " out of range");
    return ok() ? v : 0;
  }
  int intValue(const char* what) {
    return static_cast<int>(signedInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), what));
  }
  bool flag(const char* what) { return bounded(1, what) == 1; }
  std::uint64_t fixed64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
    return v;
  }
  std::string text(const char* what) {
    const std::size_t n = bounded(Replay::kMaxText, what);
    if (!ok()) return {};
    // The length is compared with what is left before anything is copied. pos_ does not pass the
    // size, so the subtraction cannot wrap.
    if (in_.size() - pos_ < n) {
      fail("truncated");
      return {};
    }
    std::string s(in_.substr(pos_, n));
    pos_ += n;
    return s;
  }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
  std::string problem_;
};

// The state of the finger after the last frame. writeFrames and readFrames each keep one and must
// feed it the same frames in the same order, or the predictions part and every later touch is read
// at the wrong place.
struct Motion {
  int x = 0, y = 0, vx = 0, vy = 0;
  bool down = false;
  // Where the finger would be this frame if it moved as it did last frame.
  void predict(int& px, int& py) const {
    px = x + (down ? vx : 0);
    py = y + (down ? vy : 0);
  }
  // A touch that has just landed has no velocity yet, so its second frame is predicted at the same
  // spot. While the finger is up, x and y stay where it left, and the next touch is kept as the
  // distance from there.
  void moveTo(bool nowDown, int nx, int ny) {
    if (nowDown) {
      vx = down ? nx - x : 0;
      vy = down ? ny - y : 0;
      x = nx;
      y = ny;
    }
    down = nowDown;
  }
};

// The range of four bits in two's complement, which nibble() turns back.
bool fitsNibble(int v) { return v >= -8 && v <= 7; }

// Writes each frame as a header byte, then only the parts the header announces: step, motion,
// keys, repeat count, in that order. For a finger at (100,50), (103,50), (106,50), the first frame
// takes two varints from (0,0), the second one byte for the nibbles 3 and 0, and the third nothing
// past its header, since (106,50) is what the motion predicts.
void writeFrames(Writer& w, const std::vector<Replay::Frame>& frames) {
  Motion m;
  std::uint32_t lastStep = 0;
  std::size_t i = 0;
  while (i < frames.size()) {
    const Replay::Frame& f = frames[i];
    std::uint8_t h = f.down ? kDown : 0;
    // Widened to signed 64 bits, as a step that shrinks would wrap in unsigned arithmetic.
    const std::int64_t dStep = static_cast<std::int64_t>(f.stepMillis) - lastStep;
    h |= dStep == 0 ? 0 : dStep == 1 ? 1 : dStep == -1 ? 2 : 3;
    int px = 0, py = 0, rx = 0, ry = 0;
    m.predict(px, py);
    if (f.down) {
      rx = f.x - px;
      ry = f.y - py;
    }
    const std::uint8_t motion = (rx == 0 && ry == 0) ? 0 : (fitsNibble(rx) && fitsNibble(ry)) ? 1 : 2;
    h |= static_cast<std::uint8_t>(motion << kMotionShift);
    if (!f.keys.empty()) h |= kKeys;
    // Frames after this one that add nothing: same step, the finger where predicted, no keys.
    std::size_t repeats = 0;
    // Only a frame that brings nothing new itself can open a run. kDown is left out of the test,
    // so both a lifted finger and a steady slide can repeat.
    if ((h & (kStepMask | kKeys | (3 << kMotionShift))) == 0) {
      // Looks ahead on a copy, because m must not move until this frame is written. The frame's
      // motion is 0 here, so the predicted place is its real one.
      Motion ahead = m;
      ahead.moveTo(f.down, f.down ? px : 0, f.down ? py : 0);
      for (std::size_t j = i + 1; j < frames.size(); ++j) {
        const Replay::Frame& g = frames[j];
        int qx = 0, qy = 0;
        ahead.predict(qx, qy);
        // The position counts only while down; a lifted frame's x and y are not written and come
        // back as 0.
        if (g.down != f.down || g.stepMillis != f.stepMillis || !g.keys.empty() || (g.down && (g.x != qx || g.y != qy)))
          break;
        ahead.moveTo(g.down, qx, qy);
        ++repeats;
      }
    }
    if (repeats > 0) h |= kRepeat;
    w.byte(h);
    // The whole step is written, not the difference: from 16 to 33 the varint is 33.
    if ((h & kStepMask) == 3) w.varint(f.stepMillis);
    // The mask keeps the low four bits of each: rx -2 and ry 3 give 0xE3.
    if (motion == 1) w.byte(static_cast<std::uint8_t>(((rx & 0xf) << 4) | (ry & 0xf)));
    if (motion == 2) {
      w.signedInt(rx);
      w.signedInt(ry);
    }
    if (!f.keys.empty()) {
      w.byte(static_cast<std::uint8_t>(f.keys.size()));
      for (std::uint8_t k : f.keys) w.byte(k);
    }
    if (repeats > 0) w.varint(repeats);
    lastStep = f.stepMillis;
    // Carries the motion through this frame and the whole run, as the reader does when it expands
    // the count.
    for (std::size_t k = 0; k <= repeats; ++k) {
      const Replay::Frame& g = frames[i + k];
      m.moveTo(g.down, g.x, g.y);
    }
    i += repeats + 1;
  }
}

// Bits 8 to 15 stand for -8 to -1, so 0xE gives 14 - 16 = -2.
int nibble(std::uint8_t bits) { return bits >= 8 ? static_cast<int>(bits) - 16 : bits; }

// The mirror of writeFrames: it rebuilds px and py from the frames already read and adds the
// stored difference. On a problem it returns with the frames read so far, and decode discards
// them.
void readFrames(Reader& r, std::size_t count, std::vector<Replay::Frame>& frames) {
  Motion m;
  std::uint32_t lastStep = 0;
  // decode has already held count to kMaxFrames, so the file cannot ask for more room than that.
  frames.reserve(count);
  while (frames.size() < count && r.ok()) {
    const std::uint8_t h = r.byte();
    if (h & kReserved) r.fail("malformed: unknown frame bits");
    Replay::Frame f;
    f.down = h & kDown;
    switch (h & kStepMask) {
      case 0: f.stepMillis = lastStep; break;
      case 1: f.stepMillis = lastStep + 1; break;
      case 2:
        // The subtraction below would wrap at 0; the failure set here makes the function return
        // before that step is kept.
        if (lastStep == 0) r.fail("malformed: clock step below 0");
        f.stepMillis = lastStep - 1;
        break;
      default: f.stepMillis = static_cast<std::uint32_t>(r.bounded(60'000, "clock step"));
    }
    const int motion = (h >> kMotionShift) & 3;
    // The writer gives a lifted finger motion 0, and 3 is no form it writes.
    if (motion == 3 || (motion != 0 && !f.down)) r.fail("malformed: a touch that moves while up");
    int px = 0, py = 0, rx = 0, ry = 0;
    m.predict(px, py);
    if (motion == 1) {
      const std::uint8_t b = r.byte();
      rx = nibble(b >> 4);
      ry = nibble(b & 0xf);
    } else if (motion == 2) {
      rx = static_cast<int>(r.signedInt(-1'000'000, 1'000'000, "touch"));
      ry = static_cast<int>(r.signedInt(-1'000'000, 1'000'000, "touch"));
    }
    if (f.down) {
      f.x = px + rx;
      f.y = py + ry;
      if (f.x < -1'000'000 || f.x > 1'000'000 || f.y < -1'000'000 || f.y > 1'000'000) r.fail("malformed: touch out of range");
    }
    if (h & kKeys) {
      const std::uint8_t n = r.byte();
      // The key bit with a count of 0 is refused: the writer sets the bit only when there are
      // keys.
      if (r.ok() && (n == 0 || n > kMaxKeysAFrame)) r.fail("malformed: key count");
      for (std::uint8_t k = 0; k < n && r.ok(); ++k) {
        const std::uint8_t key = r.byte();
        if (key >= kKeyCount) r.fail("malformed: unknown key");
        f.keys.push_back(key);
      }
    }
    std::uint64_t repeats = 0;
    if (h & kRepeat) {
      // The same mask as in writeFrames: a repeated step change, move or key press would have no
      // clear meaning.
      if (h & (kStepMask | kKeys | (3 << kMotionShift))) r.fail("malformed: a repeat of a frame that changes");
      // The frame itself takes one place, hence the 1. With count 10 and 4 frames read, at most 5
      // repeats fit, so frames never grows past count.
      repeats = r.bounded(count - frames.size() - 1, "repeat count");
      if (r.ok() && repeats == 0) r.fail("malformed: a repeat of none");
    }
    // Before the state changes, so a frame with a problem is neither kept nor used to predict.
    if (!r.ok()) return;
    lastStep = f.stepMillis;
    m.moveTo(f.down, f.x, f.y);
    frames.push_back(f);
    for (std::uint64_t k = 0; k < repeats; ++k) {
      Replay::Frame g = f;
      if (g.down) m.predict(g.x, g.y);
      m.moveTo(g.down, g.x, g.y);
      frames.push_back(g);
    }
  }
}

constexpr double kMaxAdClock = 1e9;  // seconds: decades of play

// Not std::bit_cast: the browser build's library lacks it.
std::uint64_t bitsOf(double d) {
  std::uint64_t u = 0;
  std::memcpy(&u, &d, sizeof u);
  return u;
}
// Any bit pattern comes through, infinities and NaN included, which is why adTime tests the
// result.
double doubleOf(std::uint64_t u) {
  double d = 0.0;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

// The order serves the reader's checks: nextSlot goes before the slots it limits, and the slots
// and the video before the pending entries that refer to them.
void writeAds(Writer& w, const std::optional<ads::AdState>& ads) {
  w.byte(ads ? 1 : 0);
  if (!ads) return;
  w.fixed64(bitsOf(ads->now));
  w.varint(static_cast<std::uint64_t>(ads->nextSlot));
  w.varint(ads->slots.size());
  for (const ads::AdState::Slot& s : ads->slots) {
    w.varint(static_cast<std::uint64_t>(s.id));
    w.byte(static_cast<std::uint8_t>(s.kind));
    w.text(s.unit);
    // Three flags in one byte: loaded and visible but not destroyed is 3.
    w.byte(static_cast<std::uint8_t>((s.loaded ? 1 : 0) | (s.visible ? 2 : 0) | (s.destroyed ? 4 : 0)));
  }
  w.signedInt(ads->interstitialShown);
  w.byte(ads->video ? 1 : 0);
  if (ads->video) w.fixed64(bitsOf(ads->videoEnds));
  w.varint(ads->pending.size());
  for (const ads::AdState::Due& d : ads->pending) {
    w.signedInt(d.slot);
    w.fixed64(bitsOf(d.at));
  }
}

// A time on the ad service's clock: finite, not before `from`.
double adTime(Reader& r, double from, const char* what) {
  const double t = doubleOf(r.fixed64());
  if (r.ok() && !(std::isfinite(t) && t >= from && t <= kMaxAdClock)) r.fail(std::string("malformed: ") + what + " out of range");
  return r.ok() ? t : 0.0;
}

bool hasSlot(const ads::AdState& a, int id) {
  for (const ads::AdState::Slot& s : a.slots)
    if (s.id == id) return true;
  return false;
}

// Slot numbers must rise strictly and stay below nextSlot, so none occurs twice. With nextSlot 6,
// the numbers 2, 5 pass, while 5, 5 or a 6 is refused.
void readAdSlots(Reader& r, ads::AdState& a) {
  const std::size_t count = r.bounded(Replay::kMaxAdSlots, "ad slot count");
  for (std::size_t i = 0; i < count && r.ok(); ++i) {
    ads::AdState::Slot s;
    s.id = static_cast<int>(r.bounded(Replay::kMaxAdSlotNumber, "ad slot"));
    if (r.ok() && ((!a.slots.empty() && s.id <= a.slots.back().id) || s.id >= a.nextSlot))
      r.fail("malformed: ad slots out of order");
    s.kind = static_cast<ads::AdEvent::Placement>(r.bounded(2, "ad placement"));
    s.unit = r.text("ad unit");
    const std::uint8_t flags = r.byte();
    // Three flags fill bits 0 to 2, so 7 is the largest value the writer can make.
    if (r.ok() && flags > 7) r.fail("malformed: unknown ad slot bits");
    s.loaded = flags & 1;
    s.visible = flags & 2;
    s.destroyed = flags & 4;
    a.slots.push_back(std::move(s));
  }
}

void readAdPending(Reader& r, ads::AdState& a) {
  // One entry for each slot and one more for the video, whose entry has slot -1.
  const std::size_t count = r.bounded(Replay::kMaxAdSlots + 1, "ad pending count");
  double last = a.now;
  for (std::size_t i = 0; i < count && r.ok(); ++i) {
    ads::AdState::Due d;
    d.slot = static_cast<int>(r.signedInt(-1, Replay::kMaxAdSlotNumber, "ad pending slot"));
    d.at = adTime(r, last, "ad due time");
    // Each due time becomes the floor for the next, so the list is in order of time and starts no
    // earlier than the ad clock.
    last = d.at;
    if (!r.ok()) return;
    const bool known = d.slot < 0 ? a.video : hasSlot(a, d.slot);
    bool twice = false;
    // A slot, or the video, may wait for one thing at a time; a second entry for it is refused.
    for (const ads::AdState::Due& e : a.pending) twice = twice || e.slot == d.slot;
    if (!known || twice) r.fail("malformed: ad pending slot");
    a.pending.push_back(d);
  }
}

// None means either no ads or a failed read; decode tells them apart by the reader's problem.
std::optional<ads::AdState> readAds(Reader& r) {
  if (!r.flag("ads")) return std::nullopt;
  ads::AdState a;
  a.now = adTime(r, 0.0, "ad clock");
  a.nextSlot = static_cast<int>(r.bounded(Replay::kMaxAdSlotNumber, "ad slot number"));
  readAdSlots(r, a);
  a.interstitialShown = static_cast<int>(r.signedInt(-1, Replay::kMaxAdSlotNumber, "shown interstitial"));
  // A negative number names no slot; any other must be one of those just read.
  if (r.ok() && a.interstitialShown >= 0 && !hasSlot(a, a.interstitialShown)) r.fail("malformed: shown interstitial");
  a.video = r.flag("video");
  if (a.video) a.videoEnds = adTime(r, a.now, "video end");
  readAdPending(r, a);
  return a;
}

// Frames kept as the step from the one before: these lists are short and in order.
class FrameSteps {
 public:
  void write(Writer& w, std::uint32_t frame) {
    w.varint(frame - last_);
    last_ = frame;
  }
  // The next frame, one the replay has; `late` says what came after its end.
  std::uint32_t read(Reader& r, std::size_t frames, const char* what, const char* late) {
    last_ += static_cast<std::uint32_t>(r.bounded(frames, what));
    // The step alone may pass the bound and still lead past the end, so the sum is tested too.
    if (r.ok() && last_ >= frames) r.fail(std::string("malformed: ") + late);
    return last_;
  }
  std::uint32_t last() const { return last_; }

 private:
  std::uint32_t last_ = 0;
};

void writeUiActions(Writer& w, const std::vector<Replay::UiAction>& actions) {
  w.varint(actions.size());
  FrameSteps steps;
  for (const Replay::UiAction& a : actions) {
    steps.write(w, a.frame);
    w.byte(static_cast<std::uint8_t>(a.kind));
    w.text(a.name);
    // Only a Type action carries text. The reader makes the same choice from the kind, so the two
    // must change together.
    if (a.kind == Replay::UiAction::Kind::Type) w.text(a.text);
  }
}

void readUiActions(Reader& r, std::size_t frames, std::vector<Replay::UiAction>& out) {
  const std::size_t count = r.bounded(Replay::kMaxFrames, "button count");
  FrameSteps steps;
  for (std::size_t i = 0; i < count && r.ok(); ++i) {
    Replay::UiAction a;
    a.frame = steps.read(r, frames, "button frame", "a button pressed after the last frame");
    // The bound is the last value of Kind; a new kind must raise it.
    a.kind = static_cast<Replay::UiAction::Kind>(r.bounded(2, "button kind"));
    a.name = r.text("button name");
    if (r.ok() && a.name.empty()) r.fail("malformed: a button of no name");
    if (a.kind == Replay::UiAction::Kind::Type) a.text = r.text("typed text");
    out.push_back(std::move(a));
  }
}

void writeResizes(Writer& w, const std::vector<Replay::Resize>& resizes) {
  w.varint(resizes.size());
  FrameSteps steps;
  for (const Replay::Resize& z : resizes) {
    steps.write(w, z.frame);
    w.varint(static_cast<std::uint64_t>(z.width));
    w.varint(static_cast<std::uint64_t>(z.height));
  }
}

void readResizes(Reader& r, std::size_t frames, std::vector<Replay::Resize>& out) {
  const std::size_t count = r.bounded(frames, "resize count");
  FrameSteps steps;
  for (std::size_t i = 0; i < count && r.ok(); ++i) {
    Replay::Resize z;
    const std::uint32_t before = steps.last();
    z.frame = steps.read(r, frames, "resize frame", "a resize after the last frame");
    // The first resize is exempt: it may fall in frame 0, which is also where the steps start.
    if (r.ok() && i > 0 && z.frame == before) r.fail("malformed: two resizes in one frame");
    z.width = static_cast<int>(r.bounded(100'000, "resize width"));
    z.height = static_cast<int>(r.bounded(100'000, "resize height"));
    if (r.ok() && (z.width == 0 || z.height == 0)) r.fail("malformed: a screen of no size");
    out.push_back(z);
  }
}

const char* outcomeWord(Replay::Outcome o) {
  return o == Replay::Outcome::Won ? "won" : o == Replay::Outcome::Lost ? "lost" : "not over";
}

}  // namespace

std::string Replay::Claim::text() const {
  return std::to_string(coins) + " coins, " + std::to_string(seconds) + " s, step " + std::to_string(step) + ", " +
         outcomeWord(outcome);
}

// A result marked both won and lost counts as won.
Replay::Claim Replay::Claim::of(const GameModule::Result& r) {
  const Outcome outcome = r.won ? Outcome::Won : r.lost ? Outcome::Lost : Outcome::NotOver;
  return {r.map, r.coins, r.seconds, r.step, outcome};
}

// The fields have no tags, so decode must read them in exactly this order and form. Any change to
// the layout needs a new kVersion and a branch on it in decode.
std::string Replay::encode() const {
  Writer w;
  for (int i = 0; i < 4; ++i) w.byte(static_cast<std::uint8_t>(kMagic[i]));
  w.byte(kVersion);
  w.text(build);
  w.fixed64(contentHash);
  w.fixed64(seed);
  w.fixed64(random);
  w.fixed64(effectsRandom);
  w.varint(static_cast<std::uint64_t>(scene));
  w.varint(static_cast<std::uint64_t>(screenWidth));
  w.varint(static_cast<std::uint64_t>(screenHeight));
  w.byte(orientation);
  w.byte(clock.virtualClock ? 1 : 0);
  w.varint(static_cast<std::uint64_t>(clock.fps));
  w.varint(clock.frames);
  w.varint(static_cast<std::uint64_t>(clock.millis));
  w.varint(physicsSteps);
  w.byte(adFill ? 1 : 0);
  w.byte(gamesSignIn ? 1 : 0);
  writeAds(w, ads);
  w.varint(static_cast<std::uint64_t>(year));
  w.varint(static_cast<std::uint64_t>(month));
  w.varint(static_cast<std::uint64_t>(day));
  w.varint(store.size());
  for (const auto& [key, value] : store) {
    w.text(key);
    // The byte before the value is its type, 0 for a number and 1 for text.
    if (const int* n = std::get_if<int>(&value)) {
      w.byte(0);
      w.signedInt(*n);
    } else {
      w.byte(1);
      w.text(std::get<std::string>(value));
    }
  }
  w.varint(static_cast<std::uint64_t>(claim.map));
  w.signedInt(claim.coins);
  w.signedInt(claim.seconds);
  w.varint(static_cast<std::uint64_t>(claim.step));
  w.byte(static_cast<std::uint8_t>(claim.outcome));
  w.varint(frames.size());
  writeFrames(w, frames);
  w.varint(deliveries.size());
  for (const Delivery& d : deliveries) {
    w.varint(d.frame);
    w.byte(d.placement);
    w.byte(d.action);
  }
  writeUiActions(w, uiActions);
  writeResizes(w, resizes);
  return w.take();
}

// Checks size, magic and version first, then reads the fields in encode's order. `reason` is set
// only when none is returned.
std::optional<Replay> Replay::decode(std::string_view bytes, std::string& reason) {
  if (bytes.size() > kMaxBytes) {
    reason = "oversized: " + std::to_string(bytes.size()) + " bytes, the most is " + std::to_string(kMaxBytes);
    return std::nullopt;
  }
  if (bytes.size() < 5 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    // A short input that agrees with the start of the magic is a cut file, so "ZR" is "truncated"
    // and "ZX" is "not a replay". Empty input counts as truncated.
    reason = bytes.size() < 5 && std::string_view(kMagic).substr(0, bytes.size()) == bytes ? "truncated" : "not a replay";
    return std::nullopt;
  }
  const std::uint8_t version = static_cast<std::uint8_t>(bytes[4]);
  if (version < kOldestVersion || version > kVersion) {
    reason = "version " + std::to_string(version) + " is not read here (this build reads " +
             std::to_string(kOldestVersion) + " to " + std::to_string(kVersion) + ")";
    return std::nullopt;
  }
  Reader r(bytes.substr(5));
  Replay out;
  out.build = r.text("build");
  out.contentHash = r.fixed64();
  out.seed = r.fixed64();
  out.random = r.fixed64();
  out.effectsRandom = r.fixed64();
  out.scene = static_cast<int>(r.bounded(1000, "scene"));
  out.screenWidth = static_cast<int>(r.bounded(100'000, "screen width"));
  out.screenHeight = static_cast<int>(r.bounded(100'000, "screen height"));
  out.orientation = static_cast<std::uint8_t>(r.bounded(2, "orientation"));
  out.clock.virtualClock = r.flag("clock kind");
  out.clock.fps = static_cast<int>(r.bounded(1000, "frames a second"));
  // bounded has no lower limit, so a rate of 0 is refused apart.
  if (r.ok() && out.clock.fps == 0) r.fail("malformed: frames a second out of range");
  out.clock.frames = r.bounded(std::uint64_t{1} << 40, "frame count");
  out.clock.millis = static_cast<std::int64_t>(r.bounded(std::uint64_t{1} << 40, "clock"));
  out.physicsSteps = r.bounded(std::uint64_t{1} << 40, "physics steps");
  out.adFill = r.flag("ad fill");
  out.gamesSignIn = r.flag("sign-in");
  if (r.ok()) out.ads = readAds(r);
  out.year = static_cast<int>(r.bounded(9999, "year"));
  out.month = static_cast<int>(r.bounded(12, "month"));
  out.day = static_cast<int>(r.bounded(31, "day"));
  const std::size_t keys = r.bounded(kMaxStoreKeys, "store size");
  for (std::size_t i = 0; i < keys && r.ok(); ++i) {
    std::string key = r.text("store key");
    const std::uint8_t kind = static_cast<std::uint8_t>(r.bounded(1, "store value kind"));
    if (kind == 0) out.store.emplace_back(std::move(key), r.intValue("store value"));
    else out.store.emplace_back(std::move(key), r.text("store value"));
  }
  out.claim.map = static_cast<int>(r.bounded(1000, "map"));
  out.claim.coins = r.intValue("coins");
  out.claim.seconds = r.intValue("time");
  out.claim.step = static_cast<int>(r.bounded(1000, "step"));
  out.claim.outcome = static_cast<Outcome>(r.bounded(2, "outcome"));
  const std::size_t count = r.bounded(kMaxFrames, "frame count");
  // A decoded replay therefore has at least one frame.
  if (r.ok() && count == 0) r.fail("malformed: no frames");
  if (r.ok()) readFrames(r, count, out.frames);
  const std::size_t deliveries = r.bounded(kMaxFrames, "delivery count");
  std::uint32_t lastFrame = 0;
  for (std::size_t i = 0; i < deliveries && r.ok(); ++i) {
    Delivery d;
    // The frame is stored whole, not as a step, and may equal count, one past the last frame's
    // index.
    d.frame = static_cast<std::uint32_t>(r.bounded(count, "delivery frame"));
    d.placement = r.byte();
    d.action = r.byte();
    if (r.ok() && d.frame < lastFrame) r.fail("malformed: deliveries out of order");
    lastFrame = d.frame;
    out.deliveries.push_back(d);
  }
  // In version 2 the stream ends with the deliveries, so the end test below applies right after
  // them.
  if (version >= 3) {
    readUiActions(r, count, out.uiActions);
    readResizes(r, count, out.resizes);
  }
  if (r.ok() && !r.atEnd()) r.fail("malformed: bytes after the end");
  // A problem sticks once set, so this one test covers all the reads above.
  if (!r.ok()) {
    reason = r.problem();
    return std::nullopt;
  }
  return out;
}

}  // namespace app
