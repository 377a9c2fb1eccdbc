/*
 * Holds the one installed audio backend and provides a headless one, which makes no sound but
 * tracks voices against the unscaled clock. A voice stores its position at a moment called the
 * mark, and later positions are computed from there, so no update per frame is needed. Changes to
 * pause, pitch or loop must settle the voice first. Ended voices are erased by Play or by a lookup
 * through Find; the const queries just skip them.
 */
#include "engine/audio_backend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/time.h"

namespace engine {
namespace {

// A voice this close to its end has ended; frame times summed in floating point land a hair
// short of a length they add up to exactly.
constexpr double kEndTolerance = 1e-9;

std::unique_ptr<AudioBackend>& Installed() {
  static std::unique_ptr<AudioBackend> backend;
  return backend;
}

}  // namespace

AudioBackend& AudioBackend::Current() {
  auto& backend = Installed();
  if (!backend) backend = std::make_unique<HeadlessAudioBackend>();
  return *backend;
}

void AudioBackend::Set(std::unique_ptr<AudioBackend> backend) {
  // The old backend goes first, so a device it holds is closed before the new one opens its own.
  Installed().reset();
  Installed() = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
}

// Ids start at 1 and keep counting when the backend is replaced, so an id held from the old
// backend does not match a new voice.
AudioBackend::VoiceId AudioBackend::NewVoiceId() {
  static VoiceId next = 0;
  return ++next;
}

HeadlessAudioBackend& HeadlessAudioBackend::Install() {
  auto backend = std::make_unique<HeadlessAudioBackend>();
  // Taken before the move; it stays valid until the next Set destroys the backend.
  auto& installed = *backend;
  Set(std::move(backend));
  return installed;
}

HeadlessAudioBackend* HeadlessAudioBackend::Installed() { return dynamic_cast<HeadlessAudioBackend*>(&Current()); }

// At position 2 with mark 10 and pitch 1.5, time 12 gives 2 + 2 * 1.5 = 5. A looping voice can
// exceed its clip's length here, so callers wrap the result.
double HeadlessAudioBackend::RawPosition(const Voice& voice) {
  if (voice.paused) return voice.position;
  // A runtime made afresh restarts the unscaled clock; a voice never runs backwards.
  const double elapsed = std::max(0.0, Time::UnscaledTime() - voice.mark);
  return voice.position + elapsed * voice.settings.pitch;
}

bool HeadlessAudioBackend::Ended(const Voice& voice) {
  const double length = voice.clip->Length();
  // Ends looping voices of empty clips too, which keeps a zero length out of the fmod calls.
  if (length <= 0) return true;
  return !voice.settings.loop && RawPosition(voice) >= length - kEndTolerance;
}

void HeadlessAudioBackend::Settle(Voice& voice) {
  double position = RawPosition(voice);
  if (voice.settings.loop) position = std::fmod(position, voice.clip->Length());
  voice.position = position;
  voice.mark = Time::UnscaledTime();
}

HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId voice) {
  const auto it = voices_.find(voice);
  if (it == voices_.end()) return nullptr;
  if (Ended(it->second)) {
    voices_.erase(it);
    return nullptr;
  }
  return &it->second;
}

void HeadlessAudioBackend::DropEnded() {
  std::erase_if(voices_, [](const auto& entry) { return Ended(entry.second); });
}

AudioBackend::VoiceId HeadlessAudioBackend::Play(const std::shared_ptr<AudioClip>& clip,
                                                 const VoiceSettings& settings) {
  DropEnded();
  const VoiceId id = NewVoiceId();
  // A null clip is recorded as well, with an empty name, but its id gets no voice and so is never
  // alive.
  played_.push_back({id, clip ? clip->Name() : std::string(), settings});
  if (played_.size() > kPlayHistory) played_.pop_front();
  if (clip) voices_.emplace(id, Voice{clip, settings, false, 0, Time::UnscaledTime()});
  return id;
}

void HeadlessAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void HeadlessAudioBackend::SetPaused(VoiceId voice, bool paused) {
  Voice* v = Find(voice);
  if (!v || v->paused == paused) return;
  // Settled under the old state: pausing banks the time played so far, and resuming moves the mark
  // to now so the pause is not counted.
  Settle(*v);
  v->paused = paused;
}

void HeadlessAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->settings.volume = volume;
}

void HeadlessAudioBackend::SetPitch(VoiceId voice, float pitch) {
  Voice* v = Find(voice);
  if (!v) return;
  // Banks the time played at the old pitch. Four seconds at pitch 1 and then three at pitch 2 give
  // 10; without this the new pitch would apply to all seven and give 14.
  Settle(*v);
  v->settings.pitch = pitch;
}

void HeadlessAudioBackend::SetLoop(VoiceId voice, bool loop) {
  Voice* v = Find(voice);
  if (!v) return;
  // Settled first, so a loop switched off ends at the end of the round under way.
  Settle(*v);
  v->settings.loop = loop;
}

bool HeadlessAudioBackend::IsAlive(VoiceId voice) const {
  const auto it = voices_.find(voice);
  return it != voices_.end() && !Ended(it->second);
}

double HeadlessAudioBackend::Position(VoiceId voice) const {
  const auto it = voices_.find(voice);
  if (it == voices_.end() || Ended(it->second)) return 0;
  const double position = RawPosition(it->second);
  return it->second.settings.loop ? std::fmod(position, it->second.clip->Length()) : position;
}

std::vector<HeadlessAudioBackend::VoiceInfo> HeadlessAudioBackend::Voices() const {
  std::vector<VoiceInfo> alive;
  for (const auto& [id, voice] : voices_) {
    if (Ended(voice)) continue;
    alive.push_back({id, voice.clip->Name(), voice.settings, voice.paused, Position(id)});
  }
  return alive;
}

}  // namespace engine
