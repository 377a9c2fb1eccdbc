/*
 * Turns a component's settings and calls into voices on the installed backend. The source keeps
 * one main voice and a list of one-shots as ids, and forwards changes of volume, pitch and pause
 * to both. Whether voices are held combines the source's own pause with the runtime's, and is
 * worked out afresh each time it is applied. Disabling, destroying and destruction all end in
 * StopAll, which may be repeated harmlessly.
 */
#include "engine/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace engine {
namespace {

constexpr float kMaxPitch = 3;

float Clamp01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN fails `v > 0`

}  // namespace

AudioSource::~AudioSource() { StopAll(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves it playing. A different one stops the main voice, but
  // one-shots carry on.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (voice_ != 0) {
    AudioBackend::Current().Stop(voice_);
    voice_ = 0;
  }
}

void AudioSource::SetVolume(float volume) {
  volume_ = Clamp01(volume);
  ApplyVolume();
}

void AudioSource::SetPitch(float pitch) {
  // NaN is tested first because std::clamp would pass it through.
  pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, kMaxPitch);
  auto& backend = AudioBackend::Current();
  if (voice_ != 0) backend.SetPitch(voice_, pitch_);
  for (const auto& shot : oneShots_) backend.SetPitch(shot.voice, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_ != 0) AudioBackend::Current().SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

bool AudioSource::MayPlay() const {
  // Not IsActiveAndEnabled(): a source added inside a scene builder wakes only after it, and a
  // play asked for before that is kept.
  if (Enabled() && gameObject() && gameObject()->ActiveInHierarchy()) return true;
  Log::Warning("AudioSource: can not play a disabled audio source" +
               (gameObject() ? " on \"" + gameObject()->Name() + "\"" : std::string()));
  return false;
}

void AudioSource::Play() {
  // MayPlay comes first, so a disabled source warns even without a clip; an enabled source without
  // one does nothing silently.
  if (!MayPlay() || !clip_) return;
  auto& backend = AudioBackend::Current();
  if (voice_ != 0) backend.Stop(voice_);
  paused_ = false;
  voice_ = backend.Play(clip_, {EffectiveVolume(1), pitch_, loop_});
  // With `paused_` cleared, this also resumes one-shots held by an earlier Pause. If the
  // application is paused, it holds the new voice instead.
  ApplyPause();
}

void AudioSource::Stop() {
  StopAll();
  paused_ = false;
}

void AudioSource::Pause() {
  // With nothing sounding the call is ignored, so `paused_` is not left set on an idle source.
  if (!IsPlaying()) return;
  paused_ = true;
  ApplyPause();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  ApplyPause();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!MayPlay()) return;
  if (!clip) {
    Log::Warning("AudioSource: PlayOneShot was called without a clip");
    return;
  }
  // Pruning on each play keeps the list from growing with ids that have ended.
  DropEndedOneShots();
  // Negative and NaN scales become 0. Scales above 1 are kept: volume 0.5 with scale 1.5 plays at
  // 0.75.
  const float scale = volumeScale > 0 ? volumeScale : 0.0f;
  auto& backend = AudioBackend::Current();
  const auto voice = backend.Play(clip, {EffectiveVolume(scale), pitch_, false});
  // The scale is stored rather than the product, so ApplyVolume can recompute the loudness when
  // volume or mute changes.
  oneShots_.push_back({voice, scale});
  if (BackendPaused()) backend.SetPaused(voice, true);
}

bool AudioSource::IsPlaying() const {
  if (paused_) return false;
  const auto& backend = AudioBackend::Current();
  if (voice_ != 0 && backend.IsAlive(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&backend](const OneShot& shot) { return backend.IsAlive(shot.voice); });
}

double AudioSource::PlaybackTime() const { return voice_ != 0 ? AudioBackend::Current().Position(voice_) : 0; }

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// The argument is unused because BackendPaused asks the runtime. A source paused by Pause
// therefore stays held when the application resumes.
void AudioSource::OnApplicationPause(bool /*paused*/) { ApplyPause(); }

// The clamp applies to the product: 0.8 at scale 2 gives 1, not 1.6.
float AudioSource::EffectiveVolume(float scale) const { return mute_ ? 0.0f : Clamp01(volume_ * scale); }

bool AudioSource::BackendPaused() const {
  const Runtime* runtime = Runtime::Current();
  return paused_ || (runtime && runtime->IsPaused());
}

void AudioSource::ApplyPause() {
  const bool paused = BackendPaused();
  auto& backend = AudioBackend::Current();
  if (voice_ != 0) backend.SetPaused(voice_, paused);
  for (const auto& shot : oneShots_) backend.SetPaused(shot.voice, paused);
}

void AudioSource::ApplyVolume() {
  auto& backend = AudioBackend::Current();
  if (voice_ != 0) backend.SetVolume(voice_, EffectiveVolume(1));
  for (const auto& shot : oneShots_) backend.SetVolume(shot.voice, EffectiveVolume(shot.scale));
}

void AudioSource::StopAll() {
  // Returning early means an idle source does not touch the backend, which Current() would
  // otherwise create on first use.
  if (voice_ == 0 && oneShots_.empty()) return;
  auto& backend = AudioBackend::Current();
  if (voice_ != 0) backend.Stop(voice_);
  for (const auto& shot : oneShots_) backend.Stop(shot.voice);
  voice_ = 0;
  oneShots_.clear();
}

void AudioSource::DropEndedOneShots() {
  const auto& backend = AudioBackend::Current();
  std::erase_if(oneShots_, [&backend](const OneShot& shot) { return !backend.IsAlive(shot.voice); });
}

}  // namespace engine
