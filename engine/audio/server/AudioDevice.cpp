// AudioDevice on SDL2_mixer (through MixerLibrary). Sections: handles, Impl
// (open/close), clips, voices, volume.
//
// Each voice owns the mixer channel with the same number as its slot, so
// play() on a voice is Mix_PlayChannel on that channel, which cuts off and
// restarts whatever the channel played: exactly the "an audio source restarts
// its clip" rule. Rejected: Mix_PlayChannel(-1) with a voice->channel map
// found at play time; it lets one busy source steal another's channel and
// needs bookkeeping on every channel-finished callback (audio thread).
#include "engine/audio/server/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <system_error>
#include <vector>

#include "engine/audio/server/MixerLibrary.h"

#if !SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
#error "engine::AudioDevice needs SDL2_mixer 2.6 or later (Mix_MasterVolume)"
#endif

namespace engine {

namespace {

// 44.1 kHz stereo 16-bit, the format every desktop and phone device takes
// without resampling; mono clips are spread to both sides on load.
constexpr int kRate = 44100;
constexpr int kOutputChannels = 2;
// ~23 ms per buffer, so a pop follows its tap closely. SDL_mixer's header calls
// 2048 "often a reasonable default" and suggests trying 1024; smaller buffers
// lower latency but risk dropouts (crackle).
constexpr int kChunkFrames = 1024;
constexpr int kInitialMixChannels = 32;
constexpr int kMaxVoices = 1024;

// Voice generations run 1..0x7fff (0 is the null VoiceId), so a destroyed
// voice's id stays dead until its slot has been reused that many times.
constexpr std::uint32_t kMaxGeneration = 0x7fff;

}  // namespace

// ---------------------------------------------------------------- Impl

struct AudioDevice::Impl {
  struct Clip {
    Mix_Chunk* chunk = nullptr;  // null on a silent device
    double seconds = 0.0;
    std::uint64_t plays = 0;
  };
  struct Voice {
    std::uint32_t generation = 1;
    bool alive = false;
    ClipId lastClip;
  };

  bool silent = true;        // no mixer open
  const MixerLibrary* mix = nullptr;  // set while the mixer is open
  bool ownsSubsystem = false;  // we hold one SDL_InitSubSystem(SDL_INIT_AUDIO) reference
  int mixChannels = 0;
  float master = 1.0f;
  std::string driver;
  std::vector<Clip> clips;
  std::vector<Voice> voices;
  std::vector<int> freeSlots;  // destroyed slots, reused before new ones

  ~Impl() { close(); }

  // Opens SDL audio + the mixer with whatever driver SDL picks now (the
  // SDL_AUDIODRIVER variable or hint). On failure leaves nothing open and
  // puts SDL's reason in `reason`.
  bool tryOpen(std::string& reason) {
    mix = MixerLibrary::get(reason);
    if (!mix) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      reason = SDL_GetError();
      return false;
    }
    if (mix->openAudio(kRate, AUDIO_S16SYS, kOutputChannels, kChunkFrames) != 0) {
      reason = SDL_GetError();  // Mix_GetError is SDL's
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    ownsSubsystem = true;
    silent = false;
    const char* name = SDL_GetCurrentAudioDriver();
    driver = name ? name : "";
    mixChannels = mix->allocateChannels(kInitialMixChannels);
    mix->masterVolume(toMixVolume(master));
    return true;
  }

  void close() {
    if (!silent) mix->haltChannel(-1);  // before freeing the chunks they play
    for (Clip& c : clips) {
      if (c.chunk) mix->freeChunk(c.chunk);
      c.chunk = nullptr;
    }
    if (!silent) mix->closeAudio();
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem = false;
    silent = true;
  }

  static int toMixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

  // Slot of a live voice id, or -1.
  int slotOf(VoiceId id) const {
    if (id.isNull() || id.slot >= voices.size()) return -1;
    const Voice& v = voices[id.slot];
    return v.alive && v.generation == id.generation ? static_cast<int>(id.slot) : -1;
  }

  bool validClip(ClipId clip) const { return !clip.isNull() && clip.index < static_cast<int>(clips.size()); }
  const Clip& clipOf(ClipId clip) const { return clips[static_cast<std::size_t>(clip.index)]; }
};

AudioDevice::AudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioDevice> AudioDevice::open(bool silent, std::ostream& notice) {
  auto impl = std::make_unique<Impl>();
  if (silent) return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));

  std::string reason;
  if (!impl->tryOpen(reason)) {
    notice << "audio: no sound device (" << reason << "); running silent\n";
    // The hint must override: SDL prefers an SDL_AUDIODRIVER environment
    // variable to a normal-priority hint, and that variable may be the very
    // driver that just failed. Reset afterwards so the process-wide hint does
    // not outlive this fallback (the driver is chosen at init time).
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyReason;
    const bool ok = impl->tryOpen(dummyReason);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    // If even the dummy driver fails, the device stays silent: all
    // bookkeeping still works, nothing is mixed. The one notice already said
    // "running silent", so nothing more is written.
    (void)ok;
  }
  return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
}

// ---------------------------------------------------------------- clips

namespace {

// A clip resampled at load by `pitch`: the file's samples read as if
// recorded at pitch times their rate, converted to the device's. Rejected:
// pitch per play through a mixer effect; SDL_mixer has no resampling effect
// and a hand-written one runs on the audio thread for every voice.
Mix_Chunk* loadPitched(const MixerLibrary& mix, const std::filesystem::path& wav, float pitch, std::string& why) {
  SDL_AudioSpec spec{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(wav.string().c_str(), &spec, &buf, &len)) {
    why = SDL_GetError();
    return nullptr;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  mix.querySpec(&freq, &format, &channels);
  const int claimed = static_cast<int>(std::lround(spec.freq * static_cast<double>(pitch)));
  // One pass over the whole clip, as Mix_LoadWAV converts (an SDL_AudioStream
  // kept back part of a short clip's tail in its resampler here).
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, claimed, format, static_cast<Uint8>(channels), freq) < 0) {
    why = SDL_GetError();
    SDL_FreeWAV(buf);
    return nullptr;
  }
  cvt.len = static_cast<int>(len);
  auto* out = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult)));
  if (!out) {
    why = "out of memory";
    SDL_FreeWAV(buf);
    return nullptr;
  }
  SDL_memcpy(out, buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = out;
  if (SDL_ConvertAudio(&cvt) != 0) {
    why = SDL_GetError();
    SDL_free(out);
    return nullptr;
  }
  const int got = cvt.len_cvt;
  // Owned by the chunk (allocated = 1): Mix_FreeChunk frees it with SDL_free.
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (!chunk) {
    why = "out of memory";
    SDL_free(out);
    return nullptr;
  }
  chunk->allocated = 1;
  chunk->abuf = out;
  chunk->alen = static_cast<Uint32>(got);
  chunk->volume = MIX_MAX_VOLUME;
  return chunk;
}

}  // namespace

ClipId AudioDevice::loadClip(const std::filesystem::path& wav, std::string& error, float pitch) {
  const auto fail = [&](const std::string& why) {
    error = "audio: cannot load '" + wav.string() + "': " + why;
    return ClipId{};
  };
  std::error_code ec;
  if (!std::filesystem::exists(wav, ec)) return fail("file not found");
  if (!std::filesystem::is_regular_file(wav, ec)) return fail("not a regular file");
  if (!(pitch >= 0.25f && pitch <= 4.0f)) return fail("pitch " + std::to_string(pitch) + " is outside 0.25 to 4");

  Impl::Clip clip;
  SDL_ClearError();
  if (impl_->silent) {
    // Parse (and drop) the samples so a bad file fails here as it would with
    // a device; SDL_LoadWAV needs no audio subsystem.
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(wav.string().c_str(), &spec, &buf, &len)) return fail(SDL_GetError());
    const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (frameBytes > 0 && spec.freq > 0)
      clip.seconds = static_cast<double>(len) / frameBytes / spec.freq / pitch;
    SDL_FreeWAV(buf);
  } else {
    std::string why;
    clip.chunk = pitch == 1.0f ? impl_->mix->loadWav(wav.string().c_str()) : loadPitched(*impl_->mix, wav, pitch, why);
    if (!clip.chunk) return fail(pitch == 1.0f ? std::string(SDL_GetError()) : why);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (impl_->mix->querySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
      const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
      clip.seconds = static_cast<double>(clip.chunk->alen) / frameBytes / freq;
    }
  }
  impl_->clips.push_back(clip);
  return ClipId{static_cast<std::int32_t>(impl_->clips.size()) - 1};
}

double AudioDevice::clipSeconds(ClipId clip) const {
  return impl_->validClip(clip) ? impl_->clipOf(clip).seconds : 0.0;
}

std::uint64_t AudioDevice::playCount(ClipId clip) const {
  return impl_->validClip(clip) ? impl_->clipOf(clip).plays : 0;
}

// ---------------------------------------------------------------- voices

VoiceId AudioDevice::createVoice() {
  Impl& d = *impl_;
  int slot;
  if (!d.freeSlots.empty()) {
    slot = d.freeSlots.back();
    d.freeSlots.pop_back();
  } else {
    if (static_cast<int>(d.voices.size()) >= kMaxVoices) return VoiceId{};
    slot = static_cast<int>(d.voices.size());
    d.voices.emplace_back();
  }
  if (!d.silent && slot >= d.mixChannels)  // grows; playing channels keep playing
    d.mixChannels = d.mix->allocateChannels(std::max(d.mixChannels * 2, slot + 1));
  Impl::Voice& v = d.voices[static_cast<std::size_t>(slot)];
  v.alive = true;
  v.lastClip = ClipId{};
  return VoiceId{static_cast<std::uint32_t>(slot), v.generation};
}

void AudioDevice::destroyVoice(VoiceId voice) {
  Impl& d = *impl_;
  const int slot = d.slotOf(voice);
  if (slot < 0) return;
  if (!d.silent && slot < d.mixChannels) d.mix->haltChannel(slot);
  Impl::Voice& v = d.voices[static_cast<std::size_t>(slot)];
  v.alive = false;
  v.lastClip = ClipId{};
  v.generation = v.generation >= kMaxGeneration ? 1 : v.generation + 1;
  d.freeSlots.push_back(slot);
}

void AudioDevice::play(VoiceId voice, ClipId clip) { start(voice, clip, 0); }

void AudioDevice::playLooped(VoiceId voice, ClipId clip) { start(voice, clip, -1); }

void AudioDevice::start(VoiceId voice, ClipId clip, int loops) {
  Impl& d = *impl_;
  const int slot = d.slotOf(voice);
  if (slot < 0 || !d.validClip(clip)) return;
  Impl::Clip& c = d.clips[static_cast<std::size_t>(clip.index)];
  ++c.plays;
  d.voices[static_cast<std::size_t>(slot)].lastClip = clip;
  // On a channel that is playing, Mix_PlayChannel halts it and starts over.
  if (!d.silent && c.chunk && slot < d.mixChannels) d.mix->playChannel(slot, c.chunk, loops);
}

bool AudioDevice::playing(VoiceId voice) const {
  const Impl& d = *impl_;
  const int slot = d.slotOf(voice);
  if (slot < 0 || d.silent || slot >= d.mixChannels) return false;
  return d.mix->playing(slot) != 0;
}

void AudioDevice::stop(VoiceId voice) {
  const Impl& d = *impl_;
  const int slot = d.slotOf(voice);
  if (slot < 0 || d.silent || slot >= d.mixChannels) return;
  d.mix->haltChannel(slot);
}

ClipId AudioDevice::lastClip(VoiceId voice) const {
  const int slot = impl_->slotOf(voice);
  return slot < 0 ? ClipId{} : impl_->voices[static_cast<std::size_t>(slot)].lastClip;
}

// ---------------------------------------------------------------- volume

void AudioDevice::setMasterVolume(float v) {
  // !(v > 0) also catches NaN.
  impl_->master = !(v > 0.0f) ? 0.0f : std::min(v, 1.0f);
  if (!impl_->silent) impl_->mix->masterVolume(Impl::toMixVolume(impl_->master));
}

float AudioDevice::masterVolume() const { return impl_->master; }

bool AudioDevice::silent() const { return impl_->silent; }

std::string AudioDevice::driver() const { return impl_->silent ? std::string() : impl_->driver; }

}  // namespace engine
