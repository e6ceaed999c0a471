// AudioDevice: master volume, voices that restart their clip, the committed
// clips, bad files, the silent device, the fallback when no sound device
// exists, and the engine's clips by name. ctest runs these with
// SDL_AUDIODRIVER=dummy; the fixture sets it too, so a direct run of the
// binary never opens a real sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/server/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"

using engine::AudioDevice;
using engine::ClipId;
using engine::VoiceId;
namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(ZORVIKA_SOURCE_DIR) / "content" / "sounds";

struct ClipSpec {
  const char* file;
  double seconds;
  unsigned rate;  // 8 kHz for a clip with nothing above 4 kHz
};
constexpr ClipSpec kClips[] = {{"pop.wav", 0.15, 16000},    {"gameover.wav", 0.8, 8000}, {"click.wav", 0.05, 16000},
                               {"success.wav", 1.0, 8000}, {"warning.wav", 0.34, 8000}};

class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old, hadDriver_ = true;
    setDriver("dummy");
  }
  void TearDown() override {
    if (hadDriver_)
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }
  static void setDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }

  static ClipId load(AudioDevice& dev, const char* file) {
    std::string error;
    const ClipId id = dev.loadClip(kSounds / file, error);
    EXPECT_FALSE(id.isNull()) << error;
    return id;
  }

  static int countLines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
  }

 private:
  std::string saved_;
  bool hadDriver_ = false;
};

// The voice reports playing for a while after play(), then stops by itself.
bool stopsWithin(const AudioDevice& dev, VoiceId voice, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (!dev.playing(voice)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace

TEST_F(AudioDeviceTest, MasterVolumeClampsAndOutlivesVoices) {
  std::ostringstream notice;
  for (bool silent : {false, true}) {
    auto dev = AudioDevice::open(silent, notice);
    ASSERT_TRUE(dev);
    EXPECT_EQ(dev->masterVolume(), 1.0f);
    dev->setMasterVolume(1.5f);
    EXPECT_EQ(dev->masterVolume(), 1.0f);
    dev->setMasterVolume(-0.25f);
    EXPECT_EQ(dev->masterVolume(), 0.0f);
    dev->setMasterVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(dev->masterVolume(), 0.0f);
    dev->setMasterVolume(0.4f);
    EXPECT_FLOAT_EQ(dev->masterVolume(), 0.4f);

    // A scene load destroys every audio source and makes new ones.
    const ClipId clip = load(*dev, "pop.wav");
    std::vector<VoiceId> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(dev->createVoice());  // more than the first 32 channels
    for (VoiceId v : voices) dev->play(v, clip);
    for (VoiceId v : voices) dev->destroyVoice(v);
    const VoiceId fresh = dev->createVoice();
    dev->play(fresh, clip);
    EXPECT_FLOAT_EQ(dev->masterVolume(), 0.4f);
    EXPECT_EQ(dev->playCount(clip), 41u);

    // Muted sound still "plays": game logic does not depend on the volume.
    dev->setMasterVolume(0.0f);
    dev->play(fresh, clip);
    EXPECT_EQ(dev->playCount(clip), 42u);
  }
  EXPECT_EQ(notice.str(), "");
}

TEST_F(AudioDeviceTest, PlayRestartsTheVoiceAndIgnoresBadIds) {
  std::ostringstream notice;
  auto dev = AudioDevice::open(false, notice);
  ASSERT_FALSE(dev->silent());
  EXPECT_EQ(dev->driver(), "dummy");
  const ClipId pop = load(*dev, "pop.wav");
  const ClipId click = load(*dev, "click.wav");
  const VoiceId a = dev->createVoice();
  const VoiceId b = dev->createVoice();
  ASSERT_FALSE(a.isNull());
  ASSERT_NE(a, b);
  EXPECT_EQ(dev->lastClip(a), ClipId{});
  EXPECT_FALSE(dev->playing(a));

  dev->play(a, pop);
  EXPECT_TRUE(dev->playing(a));
  dev->play(a, pop);  // two balls in one frame: one sound, restarted
  EXPECT_TRUE(dev->playing(a));
  EXPECT_FALSE(dev->playing(b));
  EXPECT_EQ(dev->playCount(pop), 2u);
  EXPECT_EQ(dev->lastClip(a), pop);

  dev->play(b, click);
  dev->stop(a);
  EXPECT_FALSE(dev->playing(a));
  EXPECT_EQ(dev->playCount(click), 1u);

  // Unknown voices and clips: nothing happens, nothing is counted.
  const std::uint32_t huge = std::numeric_limits<std::uint32_t>::max();
  for (VoiceId bad : {VoiceId{}, VoiceId{a.slot, 0}, VoiceId{b.slot + 1, b.generation}, VoiceId{a.slot, a.generation + 1},
                      VoiceId{b.slot, b.generation + 16}, VoiceId{0xffff, 0x7fff}, VoiceId{huge, huge}}) {
    dev->play(bad, pop);
    dev->stop(bad);
    dev->destroyVoice(bad);
    EXPECT_FALSE(dev->playing(bad));
    EXPECT_EQ(dev->lastClip(bad), ClipId{});
  }
  for (ClipId bad : {ClipId{}, ClipId{2}, ClipId{99}, ClipId{std::numeric_limits<std::int32_t>::min()}}) {
    dev->play(a, bad);
    EXPECT_EQ(dev->playCount(bad), 0u);
    EXPECT_EQ(dev->clipSeconds(bad), 0.0);
  }
  EXPECT_EQ(dev->playCount(pop), 2u);
  EXPECT_EQ(dev->lastClip(a), pop);

  // A destroyed voice's id stays dead even when its slot is reused.
  dev->destroyVoice(a);
  const VoiceId reused = dev->createVoice();
  EXPECT_EQ(reused.slot, a.slot);
  EXPECT_NE(reused, a);
  dev->play(a, pop);
  EXPECT_EQ(dev->playCount(pop), 2u);
  EXPECT_FALSE(dev->playing(reused));
  dev->destroyVoice(a);  // twice: harmless
  dev->play(reused, pop);
  EXPECT_TRUE(dev->playing(reused));
}

TEST_F(AudioDeviceTest, VoiceStopsWhenItsClipEnds) {
  std::ostringstream notice;
  auto dev = AudioDevice::open(false, notice);
  const ClipId click = load(*dev, "click.wav");
  const VoiceId v = dev->createVoice();
  dev->play(v, click);
  EXPECT_TRUE(dev->playing(v));
  EXPECT_TRUE(stopsWithin(*dev, v, std::chrono::seconds(3)));
}

TEST_F(AudioDeviceTest, LoadsEveryCommittedClip) {
  std::ostringstream notice;
  for (bool silent : {false, true}) {
    auto dev = AudioDevice::open(silent, notice);
    for (const ClipSpec& c : kClips) {
      const ClipId id = load(*dev, c.file);
      EXPECT_NEAR(dev->clipSeconds(id), c.seconds, 0.01) << c.file;
    }
  }
  // The files themselves: 16-bit mono PCM at the clip's rate, small.
  for (const ClipSpec& c : kClips) {
    std::ifstream in(kSounds / c.file, std::ios::binary);
    std::vector<unsigned char> h(44);
    in.read(reinterpret_cast<char*>(h.data()), 44);
    ASSERT_TRUE(in) << c.file;
    const auto u16 = [&](int at) { return h[at] | h[at + 1] << 8; };
    const auto u32 = [&](int at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
    EXPECT_EQ(std::string(h.begin(), h.begin() + 4), "RIFF") << c.file;
    EXPECT_EQ(u16(20), 1) << c.file << ": PCM";
    EXPECT_EQ(u16(22), 1) << c.file << ": mono";
    EXPECT_EQ(u32(24), c.rate) << c.file;
    EXPECT_EQ(u16(34), 16) << c.file;
    EXPECT_LT(fs::file_size(kSounds / c.file), 100'000u) << c.file;
  }
  EXPECT_EQ(notice.str(), "");
}

TEST_F(AudioDeviceTest, BadFilesFailWithTheirName) {
  const fs::path dir = fs::path(testing::TempDir()) / "zorvika-audio-test";
  fs::create_directories(dir);
  const fs::path garbage = dir / "garbage.wav";
  std::ofstream(garbage) << "this is not a wave file";
  const fs::path empty = dir / "empty.wav";
  std::ofstream{empty};
  const fs::path missing = dir / "missing.wav";

  std::ostringstream notice;
  for (bool silent : {false, true}) {
    auto dev = AudioDevice::open(silent, notice);
    for (const fs::path& p : {garbage, empty, missing, dir}) {
      std::string error;
      EXPECT_TRUE(dev->loadClip(p, error).isNull()) << p;
      EXPECT_NE(error.find(p.string()), std::string::npos) << error;
      EXPECT_EQ(error.rfind("audio: cannot load '", 0), 0u) << error;
    }
    std::string error;
    dev->loadClip(missing, error);
    EXPECT_NE(error.find("file not found"), std::string::npos) << error;
    // The device is still fine afterwards.
    EXPECT_EQ(load(*dev, "pop.wav"), ClipId{0});
  }
  fs::remove_all(dir);
}

TEST_F(AudioDeviceTest, SilentDeviceTouchesNoSoundDevice) {
  // A bogus driver would fail (and print the notice) if anything opened it.
  setDriver("nosuchdriver");
  std::ostringstream notice;
  auto dev = AudioDevice::open(true, notice);
  EXPECT_EQ(notice.str(), "");
  EXPECT_TRUE(dev->silent());
  EXPECT_EQ(dev->driver(), "");
  const ClipId pop = load(*dev, "pop.wav");
  const VoiceId v = dev->createVoice();
  dev->play(v, pop);
  dev->play(v, pop);
  EXPECT_EQ(dev->playCount(pop), 2u);
  EXPECT_EQ(dev->lastClip(v), pop);
  EXPECT_FALSE(dev->playing(v));
  dev->stop(v);
  dev->setMasterVolume(0.0f);
  EXPECT_EQ(dev->masterVolume(), 0.0f);
  dev->destroyVoice(v);
  EXPECT_EQ(dev->lastClip(v), ClipId{});
}

TEST_F(AudioDeviceTest, NoSoundDeviceFallsBackToDummyWithOneNotice) {
  setDriver("nosuchdriver");
  for (int round = 0; round < 2; ++round) {  // the fallback leaves no lasting override behind
    std::ostringstream notice;
    auto dev = AudioDevice::open(false, notice);
    const std::string text = notice.str();
    EXPECT_EQ(countLines(text), 1) << text;
    EXPECT_EQ(text.rfind("audio: no sound device (", 0), 0u) << text;
    EXPECT_NE(text.find("nosuchdriver"), std::string::npos) << text;  // SDL's reason
    EXPECT_TRUE(text.ends_with("); running silent\n")) << text;
    EXPECT_FALSE(dev->silent());
    EXPECT_EQ(dev->driver(), "dummy");

    // Every later call works, with nothing more written.
    dev->setMasterVolume(0.5f);
    const ClipId click = load(*dev, "click.wav");
    const VoiceId v = dev->createVoice();
    dev->play(v, click);
    EXPECT_TRUE(dev->playing(v));
    EXPECT_EQ(dev->playCount(click), 1u);
    EXPECT_TRUE(stopsWithin(*dev, v, std::chrono::seconds(3)));
    dev->destroyVoice(v);
    EXPECT_EQ(notice.str(), text);
  }
  // A driver that works needs no notice.
  setDriver("dummy");
  std::ostringstream notice;
  auto dev = AudioDevice::open(false, notice);
  EXPECT_EQ(notice.str(), "");
  EXPECT_EQ(dev->driver(), "dummy");
}

// The engine's clips by name: a clip that will not load is reported once, to
// the error stream the app gave it, and stays null.
TEST_F(AudioDeviceTest, EngineReportsABadClipOnceToItsErrorStream) {
  std::ostringstream errors, notice;
  engine::EngineConfig config;
  config.contentDir = fs::path(ZORVIKA_SOURCE_DIR) / "content";
  config.errors = &errors;
  config.programName = "zorvika";
  engine::Engine e(config, engine::PrefStore::inMemory());
  e.setAudio(AudioDevice::open(true, notice));
  EXPECT_FALSE(e.soundClip("pop").isNull());
  EXPECT_EQ(errors.str(), "");
  EXPECT_TRUE(e.soundClip("nosuchclip").isNull());
  EXPECT_TRUE(e.soundClip("nosuchclip").isNull());
  EXPECT_EQ(countLines(errors.str()), 1);
  EXPECT_EQ(errors.str().rfind("zorvika: sound: audio: cannot load '", 0), 0u) << errors.str();
  EXPECT_NE(errors.str().find("nosuchclip.wav"), std::string::npos) << errors.str();
}

// A clip loaded at another pitch is resampled once, at load: an octave up
// lasts half as long, on a device that mixes and on the silent one alike;
// the engine keeps one clip per name and pitch.
TEST_F(AudioDeviceTest, APitchedClipIsResampledAtLoadAndKeptPerPitch) {
  std::ostringstream notice;
  for (bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "mixing");
    auto dev = AudioDevice::open(silent, notice);
    for (float pitch : {0.5f, 1.0f, 1.5f, 2.0f}) {
      std::string error;
      const ClipId id = dev->loadClip(kSounds / "pop.wav", error, pitch);
      ASSERT_FALSE(id.isNull()) << error;
      EXPECT_NEAR(dev->clipSeconds(id), 0.15 / pitch, 0.002) << pitch;
      const VoiceId v = dev->createVoice();
      dev->play(v, id);
      EXPECT_EQ(dev->lastClip(v), id);
    }
    for (float pitch : {0.0f, -1.0f, 0.2f, 4.5f, std::numeric_limits<float>::quiet_NaN()}) {
      std::string error;
      EXPECT_TRUE(dev->loadClip(kSounds / "pop.wav", error, pitch).isNull()) << pitch;
      EXPECT_NE(error.find("pitch"), std::string::npos) << error;
    }
  }

  std::ostringstream errors;
  engine::EngineConfig config;
  config.contentDir = fs::path(ZORVIKA_SOURCE_DIR) / "content";
  config.errors = &errors;
  engine::Engine e(config, engine::PrefStore::inMemory());
  e.setAudio(AudioDevice::open(false, notice));
  const ClipId plain = e.soundClip("pop");
  const ClipId up = e.soundClip("pop", 2.0f);
  EXPECT_NE(plain, up);
  EXPECT_EQ(e.soundClip("pop", 2.0f), up);
  EXPECT_EQ(e.soundClip("pop", 1.0f), plain);
  EXPECT_NEAR(e.audio()->clipSeconds(up), e.audio()->clipSeconds(plain) / 2.0, 0.002);
  EXPECT_EQ(errors.str(), "");
}
