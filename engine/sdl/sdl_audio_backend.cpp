/*
 * Plays clips on SDL_mixer channels and works out the state of each voice on demand, without
 * callbacks. Play drops what has ended, converts the clip or reuses its cached chunk, picks an
 * idle channel and records the new voice as that channel's owner. The other voice calls look the
 * voice up first and do nothing once it has ended or its channel has a new owner. Positions come
 * from the clock and not from the mixer, so pause and loop changes must settle the elapsed time
 * before they alter a voice.
 */
#include "engine/sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine::sdl {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// Mix_OpenAudio counts this in sample frames: 1024 / 44100 s.
constexpr int kChunkBytes = 1024;  // about 23 ms of latency at 44.1 kHz
constexpr int kInitialMixChannels = 16;
constexpr int kMaxMixChannels = 256;

using Clock = std::chrono::steady_clock;

// Out-of-range volumes are clamped, and NaN fails the comparison and becomes silence. 0.5 gives
// 64, and 2.0 gives 128.
int MixVolume(float volume) {
  const float v = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

// A voice holds its clip, the clip's life keeps the cache entry, and the entry owns the samples
// the mixer reads. Breaking any link while a channel plays would leave the mixer reading freed
// memory.
struct SdlAudioBackend::Impl {
  struct CachedChunk {
    std::weak_ptr<AudioClip> clip;  // a new clip at the address of a freed one is not this one
    std::vector<Uint8> pcm;         // in the device's format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    std::shared_ptr<AudioClip> clip;  // keeps the converted chunk alive while the channel plays it
    int channel = -1;
    VoiceSettings settings;
    bool paused = false;
    double position = 0;  // seconds at `mark`, unwrapped
    Clock::time_point mark;
  };

  // The format the device was really opened with, filled in by Open; ChunkFor converts to these
  // values and not to the constants above.
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  std::map<const AudioClip*, CachedChunk> chunks;
  std::map<VoiceId, Voice> voices;
  std::vector<VoiceId> channelOwner;  // the voice last started on each mixer channel
  bool warnedPitch = false;
  bool warnedLoop = false;

  // Channels are halted before their chunks are freed, and chunks are freed before the mixer
  // closes. The sample vectors outlive all of this, as members are destroyed after the body has
  // run.
  ~Impl() {
    Mix_HaltChannel(-1);
    for (auto& [clip, cached] : chunks) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    // The window's teardown may have quit all of SDL already.
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void WarnIfPitched(float pitch) {
    if (pitch == 1 || warnedPitch) return;
    warnedPitch = true;
    Log::Warning("SDL audio: pitch is not supported; sounds play at their own speed");
  }

  // Both tests are needed. A channel that is playing may have passed to a newer voice, and an
  // owner entry is not cleared when its sound ends.
  bool Alive(VoiceId id, const Voice& voice) const {
    return channelOwner[static_cast<std::size_t>(voice.channel)] == id && Mix_Playing(voice.channel) != 0;
  }

  const Voice* FindAlive(VoiceId id) const {
    const auto it = voices.find(id);
    return it != voices.end() && Alive(id, it->second) ? &it->second : nullptr;
  }
  Voice* FindAlive(VoiceId id) { return const_cast<Voice*>(std::as_const(*this).FindAlive(id)); }

  // While running, the position is the stored one plus the time since `mark`: 1.5 s stored 0.4 s
  // ago reads as 1.9 s. While paused, the stored value stands still.
  static double RawPosition(const Voice& voice) {
    if (voice.paused) return voice.position;
    return voice.position + std::chrono::duration<double>(Clock::now() - voice.mark).count();
  }
  // Folds the elapsed time into `position` and restarts `mark`. Call it before changing `paused`
  // or `loop`, because the elapsed time has to be read under the old flags. A looping voice is
  // wrapped as well: 2.5 s into a 1 s clip becomes 0.5 s.
  static void Settle(Voice& voice) {
    double position = RawPosition(voice);
    const double length = voice.clip->Length();
    if (voice.settings.loop && length > 0) position = std::fmod(position, length);
    voice.position = position;
    voice.mark = Clock::now();
  }

  // Forgets ended voices, then the chunks of clips nobody holds any more (no channel can be
  // playing them: a playing channel's voice holds its clip).
  void Prune() {
    // Voices go first because each one holds its clip. A clip kept only by ended voices expires
    // here, and the loop below then frees its chunk in the same pass.
    std::erase_if(voices, [this](const auto& entry) { return !Alive(entry.first, entry.second); });
    for (auto it = chunks.begin(); it != chunks.end();) {
      if (it->second.clip.expired()) {
        Mix_FreeChunk(it->second.chunk);
        it = chunks.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Returns the clip's converted chunk, converting on first use. A failure is logged and returns
  // null without being cached, so the next play tries again.
  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    const auto found = chunks.find(clip.get());
    if (found != chunks.end()) {
      if (!found->second.clip.expired()) return found->second.chunk;
      Mix_FreeChunk(found->second.chunk);
      chunks.erase(found);
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()), clip->Frequency(), format,
                          static_cast<Uint8>(channels), frequency) < 0) {
      Log::Error("SDL audio: clip \"" + clip->Name() + "\" cannot be converted: " + SDL_GetError());
      return nullptr;
    }
    const auto& samples = clip->Samples();
    const int bytes = static_cast<int>(samples.size() * sizeof(std::int16_t));
    CachedChunk cached;
    cached.clip = clip;
    // SDL converts in place, so the buffer needs room for the growth. Two seconds of 22050 Hz mono
    // is 88200 bytes and becomes about 352800 as 44100 Hz stereo.
    cached.pcm.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(cached.pcm.data(), samples.data(), static_cast<std::size_t>(bytes));
    cvt.buf = cached.pcm.data();
    cvt.len = bytes;
    // Set by hand because SDL_ConvertAudio is skipped when the formats already match, and the
    // resize below relies on it.
    cvt.len_cvt = bytes;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
      Log::Error("SDL audio: clip \"" + clip->Name() + "\" cannot be converted: " + SDL_GetError());
      return nullptr;
    }
    cached.pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
    // Mix_QuickLoad_RAW keeps the pointer and does not copy, so `pcm` must stay unchanged from
    // here on. Mix_FreeChunk later frees only the chunk's header.
    cached.chunk = Mix_QuickLoad_RAW(cached.pcm.data(), static_cast<Uint32>(cached.pcm.size()));
    if (!cached.chunk) {
      Log::Error("SDL audio: clip \"" + clip->Name() + "\" cannot be loaded: " + Mix_GetError());
      return nullptr;
    }
    // The vector's buffer does not move when the entry is moved into the map.
    Mix_Chunk* chunk = cached.chunk;
    chunks.emplace(clip.get(), std::move(cached));
    return chunk;
  }

  // A channel that plays nothing (a paused one still counts as playing); more channels when
  // every one is busy. -1 at the limit.
  int FreeChannel() {
    const int count = static_cast<int>(channelOwner.size());
    for (int ch = 0; ch < count; ++ch)
      if (Mix_Playing(ch) == 0) return ch;
    if (count >= kMaxMixChannels) return -1;
    // Doubles from 16 to 32 and so on up to 256. The owner list takes the size the mixer really
    // granted, so its indices remain valid channels; the first new channel is the old count.
    channelOwner.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(count * 2, kMaxMixChannels))));
    return static_cast<int>(channelOwner.size()) > count ? count : -1;
  }
};

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioBackend::~SdlAudioBackend() = default;

std::unique_ptr<AudioBackend> SdlAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio device, playing in silence: ") + SDL_GetError());
    return std::make_unique<HeadlessAudioBackend>();
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kChunkBytes) != 0) {
    Log::Warning(std::string("No audio device, playing in silence: ") + Mix_GetError());
    // No Impl exists yet to release the subsystem in its destructor, so it is released here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<HeadlessAudioBackend>();
  }
  auto impl = std::make_unique<Impl>();
  Mix_QuerySpec(&impl->frequency, &impl->format, &impl->channels);
  impl->channelOwner.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialMixChannels)), 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info("Audio: " + std::string(driver ? driver : "?") + ", " + std::to_string(impl->frequency) + " Hz, " +
            std::to_string(impl->channels) + " channels");
  // The constructor is private, which std::make_unique could not call.
  return std::unique_ptr<AudioBackend>(new SdlAudioBackend(std::move(impl)));
}

int SdlAudioBackend::DeviceFrequency() const { return impl_->frequency; }
int SdlAudioBackend::DeviceChannels() const { return impl_->channels; }

// Returns a new id in every case. When nothing can be played, no voice is recorded under it, so
// IsAlive is false and the other calls ignore it.
AudioBackend::VoiceId SdlAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) {
  impl_->Prune();
  const VoiceId id = NewVoiceId();
  if (!clip || clip->FrameCount() == 0) return id;  // nothing to hear: ended at once
  impl_->WarnIfPitched(settings.pitch);
  Mix_Chunk* chunk = impl_->ChunkFor(clip);
  if (!chunk) return id;
  const int channel = impl_->FreeChannel();
  if (channel < 0) {
    Log::Warning("SDL audio: every mixer channel is busy; \"" + clip->Name() + "\" is not played");
    return id;
  }
  // Volume before the start, so no buffer is mixed at the channel's previous volume.
  Mix_Volume(channel, MixVolume(settings.volume));
  // -1 repeats without end, and 0 plays the clip once with no repeats.
  if (Mix_PlayChannel(channel, chunk, settings.loop ? -1 : 0) < 0) {
    Log::Warning("SDL audio: \"" + clip->Name() + "\" is not played: " + Mix_GetError());
    return id;
  }
  impl_->channelOwner[static_cast<std::size_t>(channel)] = id;
  impl_->voices.emplace(id, Impl::Voice{clip, channel, settings, false, 0, Clock::now()});
  return id;
}

// Halts the channel only if this voice still owns it, so a late Stop cannot cut off the sound that
// took its place.
void SdlAudioBackend::Stop(VoiceId voice) {
  const auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return;
  if (impl_->Alive(voice, it->second)) Mix_HaltChannel(it->second.channel);
  impl_->voices.erase(it);
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
  Impl::Voice* v = impl_->FindAlive(voice);
  if (!v || v->paused == paused) return;
  // On pausing this stores the time played so far; on resuming it only moves `mark` to now, so the
  // length of the pause is not counted.
  Impl::Settle(*v);
  v->paused = paused;
  if (paused) {
    Mix_Pause(v->channel);
  } else {
    Mix_Resume(v->channel);
  }
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  Impl::Voice* v = impl_->FindAlive(voice);
  if (!v) return;
  v->settings.volume = volume;
  Mix_Volume(v->channel, MixVolume(volume));
}

void SdlAudioBackend::SetPitch(VoiceId voice, float pitch) {
  impl_->WarnIfPitched(pitch);
  if (Impl::Voice* v = impl_->FindAlive(voice)) v->settings.pitch = pitch;
}

void SdlAudioBackend::SetLoop(VoiceId voice, bool loop) {
  Impl::Voice* v = impl_->FindAlive(voice);
  if (!v || v->settings.loop == loop) return;
  Impl::Settle(*v);
  v->settings.loop = loop;
  if (!loop) {
    // The mixer cannot take a loop back, but it can end the channel when this round is over.
    const double left = v->clip->Length() - v->position;
    // Milliseconds until the round ends: 0.5 s into a 1 s clip leaves 500. The floor of 1 matters
    // because the mixer reads 0 as no expiry, and the loop would then go on.
    Mix_ExpireChannel(v->channel, std::max(1, static_cast<int>(std::lround(left * 1000))));
  } else if (!impl_->warnedLoop) {
    impl_->warnedLoop = true;
    Log::Warning("SDL audio: a loop switched on during a play takes effect at the next play");
  }
}

bool SdlAudioBackend::IsAlive(VoiceId voice) const { return impl_->FindAlive(voice) != nullptr; }

// Gives 0 for a voice that has ended. The clock can run past the clip before the channel is seen
// to stop, so a voice that does not loop is capped at the clip's length.
double SdlAudioBackend::Position(VoiceId voice) const {
  const Impl::Voice* v = impl_->FindAlive(voice);
  if (!v) return 0;
  const double position = Impl::RawPosition(*v);
  const double length = v->clip->Length();
  return v->settings.loop ? std::fmod(position, length) : std::min(position, length);
}

}  // namespace engine::sdl
