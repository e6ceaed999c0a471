// Music loops: the two committed loops, read with SDL's WAV decoder (the one
// the game loads them with), join their last sample to their first without
// a click, are whole ADPCM blocks at a low rate, and sit well below the
// effects in loudness; a looping voice plays on past its clip's end.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/server/AudioDevice.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(ZORVIKA_SOURCE_DIR) / "content" / "sounds";
constexpr const char* kLoops[] = {"music-menu.wav", "music-map.wav"};
constexpr const char* kEffects[] = {"pop.wav", "gameover.wav", "click.wav", "success.wav"};

struct Decoded {
  std::vector<std::int16_t> samples;  // mono
  int rate = 0;
  int formatTag = 0;  // the file's, from its header
};

Decoded decode(const char* file) {
  Decoded d;
  SDL_AudioSpec spec{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  const fs::path path = kSounds / file;
  if (!SDL_LoadWAV(path.string().c_str(), &spec, &buf, &len)) {
    ADD_FAILURE() << file << ": " << SDL_GetError();
    return d;
  }
  EXPECT_EQ(spec.format, AUDIO_S16SYS) << file;
  EXPECT_EQ(spec.channels, 1) << file;
  d.rate = spec.freq;
  d.samples.resize(len / 2);
  SDL_memcpy(d.samples.data(), buf, d.samples.size() * 2);
  SDL_FreeWAV(buf);
  std::ifstream in(path, std::ios::binary);
  unsigned char h[22] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  d.formatTag = h[20] | h[21] << 8;
  return d;
}

double rms(const std::vector<std::int16_t>& s) {
  double sum = 0.0;
  for (std::int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

}  // namespace

// Played on repeat, sample n-1 is followed by sample 0: that step must be
// one of the loop's ordinary steps, and both ends lie at zero, so the
// silence SDL's resampler puts around a clip cuts nothing at the join.
TEST(MusicLoop, EachLoopJoinsItsEndToItsStartWithoutAClick) {
  for (const char* file : kLoops) {
    SCOPED_TRACE(file);
    const Decoded d = decode(file);
    ASSERT_GT(d.samples.size(), 1000u);
    const std::vector<std::int16_t>& s = d.samples;
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    const int medianStep = steps[steps.size() / 2];
    const int peak = std::abs(*std::max_element(s.begin(), s.end(), [](int a, int b) { return std::abs(a) < std::abs(b); }));
    const int seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, medianStep) << "the join is a step of " << seam << "; half the loop's steps are under " << medianStep;
    EXPECT_LE(std::abs(s.front()), peak / 50) << "first sample " << s.front() << ", peak " << peak;
    EXPECT_LE(std::abs(s.back()), peak / 50) << "last sample " << s.back() << ", peak " << peak;
  }
}

// The loops count in the browser page's weight: IMA ADPCM (a quarter of
// 16-bit PCM) at 8 kHz, a few seconds, whole 505-sample blocks (so the
// decoder returns exactly the loop, no padded tail), 50 KB for both.
TEST(MusicLoop, LoopsAreShortLowRateAdpcmOfWholeBlocks) {
  std::uintmax_t bytes = 0;
  for (const char* file : kLoops) {
    SCOPED_TRACE(file);
    const Decoded d = decode(file);
    EXPECT_EQ(d.formatTag, 0x11) << "IMA ADPCM";
    EXPECT_EQ(d.rate, 8000);
    EXPECT_EQ(d.samples.size() % 505, 0u);
    const double seconds = static_cast<double>(d.samples.size()) / d.rate;
    EXPECT_GE(seconds, 3.0);
    EXPECT_LE(seconds, 6.0);
    bytes += fs::file_size(kSounds / file);
  }
  EXPECT_LE(bytes, 50'000u);
}

// Music under play: each loop's RMS at least 12 dB (a quarter) below every
// effect's, so a pop, a click or the success sound always stands out.
TEST(MusicLoop, LoopsSitWellBelowEveryEffect) {
  for (const char* loop : kLoops) {
    const double music = rms(decode(loop).samples);
    EXPECT_GT(music, 0.005) << loop << " is there to be heard";
    for (const char* effect : kEffects) {
      const double level = rms(decode(effect).samples);
      EXPECT_LE(music, level / 4.0) << loop << " RMS " << music << " against " << effect << " " << level;
    }
  }
}

// On a device that mixes (SDL's dummy driver), a looping voice is still
// playing long after its clip would have ended, and a plain play on the
// same voice ends it with that clip.
TEST(MusicLoop, ALoopingVoicePlaysOnUntilPlayedAnew) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ostringstream notice;
  auto dev = engine::AudioDevice::open(false, notice);
  ASSERT_FALSE(dev->silent());
  std::string error;
  const engine::ClipId click = dev->loadClip(kSounds / "click.wav", error);
  const engine::ClipId loop = dev->loadClip(kSounds / "music-map.wav", error);
  ASSERT_FALSE(click.isNull() || loop.isNull()) << error;
  EXPECT_NEAR(dev->clipSeconds(loop), 64 * 505 / 8000.0, 1e-3) << "decoded whole, nothing padded";
  const engine::VoiceId v = dev->createVoice();
  dev->playLooped(v, click);
  // Waits for ten lengths of the clip; asserts nothing about how long that took.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(dev->playing(v));
  dev->play(v, click);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (dev->playing(v) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(dev->playing(v));
}
