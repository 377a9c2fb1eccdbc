/*
 * Carries out play, stop, pause, fade and volume requests on engine audio sources, taking the
 * switches and volume bounds from the persistence manager's cached rows. An effect play checks its
 * switch, finds the clip, picks a pooled source, releases it from its old names, starts it and
 * registers it under the sound key. Music uses a pair of sources: a cross-fade starts the new
 * music on the idle one and flips the active index, while a plain switch stays on the active one.
 * Fades and intros outlive the call that started them, so they hold the service weakly and look up
 * their source again at each run.
 */
#include "audio/audio_service.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/spawn.h"
#include "engine/time.h"
#include "foundation/conditional_awaiter.h"

namespace KxAudioService {

using Persistence::AudioDAO;
using Persistence::AudioServicePersistenceManager;

// Persistence is created first, so a row that can not be read or a repeated sound name ends the
// creation before a service or a source host exists. The constructor is public for make_shared;
// PassKey is a private type that outside code can not name.
engine::Task<std::shared_ptr<AudioService>> AudioService::Create(
    std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider, Configs::SoundConfig config,
    engine::Handle<KorvixGames::Timer> timer) {
  std::shared_ptr<KorvixGames::Database::IDatabase> database = databaseProvider->GetDatabase(false);
  auto persistence = co_await AudioServicePersistenceManager::Create(std::move(database), std::move(config));
  co_return std::make_shared<AudioService>(PassKey{}, std::move(persistence), timer);
}

AudioService::AudioService(PassKey, std::shared_ptr<AudioServicePersistenceManager> persistence,
                           engine::Handle<KorvixGames::Timer> timer)
    : persistence(std::move(persistence)), timer(timer) {
  // Creation can return null, which leaves sourceHost empty; NewSource then tries again when a
  // source is first needed.
  if (engine::GameObject* host = engine::GameObject::Create(kSourceHostName)) {
    engine::Object::DontDestroyOnLoad(host);
    sourceHost = host;
  }
}

// --- switches and volumes -------------------------------------------------------------------

AudioService::ChangeConfigToken AudioService::AddOnChangeBGMEnabled(ChangeConfig handler) {
  return OnChangeBGMEnabled.Add(std::move(handler));
}
bool AudioService::RemoveOnChangeBGMEnabled(ChangeConfigToken token) { return OnChangeBGMEnabled.Remove(token); }
AudioService::ChangeConfigToken AudioService::AddOnChangeSFXEnabled(ChangeConfig handler) {
  return OnChangeSFXEnabled.Add(std::move(handler));
}
bool AudioService::RemoveOnChangeSFXEnabled(ChangeConfigToken token) { return OnChangeSFXEnabled.Remove(token); }

const AudioDAO& AudioService::Sfx() const {
  return persistence->Properties(AudioServicePersistenceManager::kSfxPropertiesId);
}
const AudioDAO& AudioService::Bgm() const {
  return persistence->Properties(AudioServicePersistenceManager::kBgmPropertiesId);
}

bool AudioService::BGMEnabled() const { return Bgm().IsEnabled; }
bool AudioService::SFXEnabled() const { return Sfx().IsEnabled; }

void AudioService::SetBGMEnabled(bool enabled) {
  // A copy, because InsertSoundState overwrites the cached row that Bgm() refers to.
  const AudioDAO row = Bgm();
  if (row.IsEnabled == enabled) return;
  persistence->InsertSoundState(row.Id, enabled, row.MinVolume, row.MaxVolume);
  // Handlers run after the store, so BGMEnabled already returns the new value inside them. Nothing
  // is stopped and no volume changes here; the switch affects later plays and the next
  // LoadBGMVolume.
  OnChangeBGMEnabled.Invoke(enabled);
}

void AudioService::SetSFXEnabled(bool enabled) {
  const AudioDAO row = Sfx();
  if (row.IsEnabled == enabled) return;
  persistence->InsertSoundState(row.Id, enabled, row.MinVolume, row.MaxVolume);
  OnChangeSFXEnabled.Invoke(enabled);
}

float AudioService::SFXMinVolume() const { return Sfx().MinVolume; }
float AudioService::SFXMaxVolume() const { return Sfx().MaxVolume; }
float AudioService::BGMMinVolume() const { return Bgm().MinVolume; }
float AudioService::BGMMaxVolume() const { return Bgm().MaxVolume; }

// A row is stored whole, so the other fields are passed back unchanged. The sources keep their
// volume until LoadSFXVolume applies the new bound.
void AudioService::SetSFXMinVolume(float volume) {
  const AudioDAO row = Sfx();
  if (row.MinVolume != volume) persistence->InsertSoundState(row.Id, row.IsEnabled, volume, row.MaxVolume);
}
void AudioService::SetSFXMaxVolume(float volume) {
  const AudioDAO row = Sfx();
  if (row.MaxVolume != volume) persistence->InsertSoundState(row.Id, row.IsEnabled, row.MinVolume, volume);
}
void AudioService::SetBGMMinVolume(float volume) {
  const AudioDAO row = Bgm();
  if (row.MinVolume != volume) persistence->InsertSoundState(row.Id, row.IsEnabled, volume, row.MaxVolume);
}
void AudioService::SetBGMMaxVolume(float volume) {
  const AudioDAO row = Bgm();
  if (row.MaxVolume != volume) persistence->InsertSoundState(row.Id, row.IsEnabled, row.MinVolume, volume);
}

// A channel that is off maps to its lower bound and not to silence: with bounds 0.1 and 0.9 this
// gives 0.9 when on and 0.1 when off.
float AudioService::SfxVolume() const { return SFXEnabled() ? SFXMaxVolume() : SFXMinVolume(); }
float AudioService::BgmVolume() const { return BGMEnabled() ? BGMMaxVolume() : BGMMinVolume(); }

void AudioService::LoadSFXVolume() {
  const float volume = SfxVolume();
  for (const Source& source : sfxSources)
    if (source) source->SetVolume(volume);
}

void AudioService::LoadBGMVolume() {
  // Asking for the active source makes the music pair when there is none yet, so this call can add
  // two components to the host.
  if (!GetBGMSource(true)) return;
  const float volume = BgmVolume();
  for (const Source& source : bgmSources)
    if (source) source->SetVolume(volume);
}

void AudioService::SetSFXVolumes(float minVolume, float maxVolume) {
  // While the channel is off the new bounds are dropped: neither stored nor applied.
  if (!SFXEnabled()) return;
  SetSFXMinVolume(minVolume);
  SetSFXMaxVolume(maxVolume);
  LoadSFXVolume();
}

void AudioService::SetBGMVolumes(float minVolume, float maxVolume) {
  if (!BGMEnabled()) return;
  SetBGMMinVolume(minVolume);
  SetBGMMaxVolume(maxVolume);
  LoadBGMVolume();
}

// --- sources and the registry ---------------------------------------------------------------

engine::AudioSource* AudioService::NewSource() {
  engine::GameObject* host = sourceHost.Get();
  if (host == nullptr) {
    // Only without a runtime at creation (or after it ended): a host is made when one can be.
    host = engine::GameObject::Create(kSourceHostName);
    if (host == nullptr) return nullptr;
    engine::Object::DontDestroyOnLoad(host);
    sourceHost = host;
  }
  auto* source = host->AddComponent<engine::AudioSource>();
  // The source is still without a clip; callers set one and start it with Play.
  source->SetPlayOnAwake(false);
  return source;
}

// Takes the first source in pool order that is not playing. A source held by PauseAllSounds also
// reports not playing, so a new effect can take it over; Release then removes it from
// pausedSources, and the paused sound is gone for good.
engine::AudioSource* AudioService::GetSFXAudioSource(bool additively) {
  if (!additively) {
    for (const Source& source : sfxSources)
      if (source && !source->IsPlaying()) return source.Get();
  }
  engine::AudioSource* source = NewSource();
  if (source) sfxSources.emplace_back(source);
  return source;
}

// Returns one of the two music sources, making both when none exist or when either has been
// destroyed. The call that makes them returns the first one whichever is asked for, so ask for the
// active one first, as PlayBGM does.
engine::AudioSource* AudioService::GetBGMSource(bool active) {
  if (activeBGMSourceIndex < 0 || !bgmSources[0] || !bgmSources[1]) {
    engine::AudioSource* first = NewSource();
    engine::AudioSource* second = NewSource();
    if (!first || !second) return nullptr;
    bgmSources = {Source(first), Source(second)};
    activeBGMSourceIndex = 0;
    return first;
  }
  // With two slots, 1 - index is the other one: 0 gives 1 and 1 gives 0.
  return bgmSources[static_cast<std::size_t>(active ? activeBGMSourceIndex : 1 - activeBGMSourceIndex)].Get();
}

// Walks the whole registry because a music source can stand under both its key and its clip's
// name. Handles of destroyed sources are swept out on the way, and a name whose list becomes empty
// is erased, which is why the iterator comes from erase in that case.
void AudioService::Release(engine::AudioSource* source) {
  for (auto it = sourcesDict.begin(); it != sourcesDict.end();) {
    std::erase_if(it->second, [source](const Source& entry) { return entry.Get() == source || !entry; });
    it = it->second.empty() ? sourcesDict.erase(it) : std::next(it);
  }
  std::erase_if(pausedSources, [source](const Source& entry) { return entry.Get() == source || !entry; });
}

void AudioService::AddSoundToDict(const std::string& name, engine::AudioSource* source) {
  std::vector<Source>& list = sourcesDict[name];
  // PlayBGM can register one source twice under the same name, when the key equals the clip's
  // name; the second entry is dropped.
  if (std::any_of(list.begin(), list.end(), [source](const Source& entry) { return entry.Get() == source; })) return;
  if (!list.empty()) engine::Log::Info("adding multiple audio source to same sndname");
  // Appending keeps the list in order of play, so the front is the oldest and StopAudio reaches
  // that one first.
  list.emplace_back(source);
}

// A paused source reports that it is not playing, so it has to be looked up among the held ones;
// otherwise FirstLiveSource would drop it as ended.
bool AudioService::IsLive(engine::AudioSource* source) const {
  if (source->IsPlaying()) return true;
  return std::any_of(pausedSources.begin(), pausedSources.end(),
                     [source](const Source& entry) { return entry.Get() == source; });
}

engine::AudioSource* AudioService::FirstLiveSource(const std::string& name) {
  const auto it = sourcesDict.find(name);
  if (it == sourcesDict.end()) return nullptr;
  std::vector<Source>& list = it->second;
  const auto live = std::find_if(list.begin(), list.end(), [this](const Source& entry) {
    return entry && IsLive(entry.Get());
  });
  // With a list of ended, playing, playing, this drops the first and the second becomes the front.
  // When none is live, `live` is the end and the whole list goes. Entries behind the live one are
  // not looked at.
  list.erase(list.begin(), live);
  if (list.empty()) {
    sourcesDict.erase(it);
    return nullptr;
  }
  return list.front().Get();
}

// --- effects --------------------------------------------------------------------------------

engine::AudioSource* AudioService::StartEffect(const std::string& audioName, bool additively, bool loop) {
  if (!SFXEnabled()) return nullptr;
  // The clip first: a key that can not play takes no source.
  std::shared_ptr<engine::AudioClip> clip = persistence->GetAudioClip(audioName);
  if (!clip) return nullptr;
  engine::AudioSource* source = GetSFXAudioSource(additively);
  if (!source) return nullptr;
  // Has to come before AddSoundToDict, since it would remove the new entry as well as the old
  // ones.
  Release(source);
  source->SetClip(std::move(clip));
  source->SetLoop(loop);
  // A reused source still carries the pitch of an earlier ranged play and perhaps the low volume
  // of a fade-out, so both are set again.
  source->SetPitch(1);
  source->SetVolume(SfxVolume());
  source->Play();
  AddSoundToDict(audioName, source);
  return source;
}

void AudioService::PlayAudio(const std::string& audioName, bool additively, bool loop) {
  StartEffect(audioName, additively, loop);
}

void AudioService::PlayAudio(const std::string& audioName, bool additively, bool loop, float minPitchRange,
                             float maxPitchRange) {
  // StartEffect resets the pitch to 1, so the random pitch can be set only after it has returned.
  // It is drawn anew for each play.
  if (engine::AudioSource* source = StartEffect(audioName, additively, loop))
    source->SetPitch(engine::Random::Default().Range(minPitchRange, maxPitchRange));
}

void AudioService::AudioFadeIn(const std::string& audioName, bool additively, bool loop, float millisec) {
  engine::AudioSource* source = StartEffect(audioName, additively, loop);
  if (!source) return;
  // FadeAudioSource starts from the volume the source has when it is called, so the minimum must
  // be set first. Without a timer it returns null and the effect goes straight to its maximum.
  source->SetVolume(SFXMinVolume());
  if (!FadeAudioSource(source, SFXMaxVolume(), millisec, "")) source->SetVolume(SFXMaxVolume());
}

void AudioService::AudioFadeOut(const std::string& audioName, float millisec) {
  engine::AudioSource* source = FirstLiveSource(audioName);
  if (!source) return;
  // The key is handed over so that the last step of the fade stops the sound; without a timer it
  // is stopped at once.
  if (!FadeAudioSource(source, SFXMinVolume(), millisec, audioName)) StopAudio(audioName);
}

void AudioService::StopAudio(const std::string& sndName) {
  engine::AudioSource* source = FirstLiveSource(sndName);
  if (!source) return;
  source->Stop();
  // Leaves every name the source was registered under, so music stopped by its clip's name is not
  // found under its key afterwards.
  Release(source);
}

void AudioService::StopAllAudio() {
  for (const Source& source : sfxSources) {
    if (!source) continue;
    source->Stop();
    // A stopped source left among the paused ones would still count as live. Its registry entry
    // may stay: FirstLiveSource drops it as ended.
    std::erase_if(pausedSources, [&source](const Source& entry) { return entry == source; });
  }
}

void AudioService::PauseAllSounds() {
  for (const auto& [name, list] : sourcesDict) {
    for (const Source& source : list) {
      // Sources that are silent already are not recorded, so UnpauseAllSounds does not treat them
      // as held. This also makes a second pause, or a source listed under two names, add no second
      // entry.
      if (!source || !source->IsPlaying()) continue;
      source->Pause();
      pausedSources.push_back(source);
    }
  }
}

void AudioService::UnpauseAllSounds() {
  for (const auto& [name, list] : sourcesDict)
    for (const Source& source : list)
      if (source) source->UnPause();
  pausedSources.clear();
}

// --- music ----------------------------------------------------------------------------------

void AudioService::StartMusic(engine::AudioSource& source, const std::shared_ptr<engine::AudioClip>& clip) {
  // The volume is left to the caller: a cross-fade sets it before this call, a plain switch loads
  // it afterwards, and after an intro the source keeps the intro's volume.
  Release(&source);
  source.SetClip(clip);
  source.SetLoop(true);
  source.Play();
  AddSoundToDict(clip->Name(), &source);
}

bool AudioService::IsRunning(const std::shared_ptr<KorvixGames::StopWatch>& stopWatch) {
  // The pointer is null until the first fade of its kind.
  return stopWatch && stopWatch->IsActive();
}

void AudioService::PlayBGM(const std::string& musicName) { PlayBGM(musicName, false, ""); }

void AudioService::PlayBGM(const std::string& musicName, bool fade, const std::string& introName) {
  if (!BGMEnabled()) return;
  engine::AudioSource* active = GetBGMSource(true);
  engine::AudioSource* other = GetBGMSource(false);
  if (!active || !other) return;
  // Compares clip names with the two keys. A key whose clips are named differently is therefore
  // started again, even while one of its variants plays.
  if (const auto& playing = active->Clip();
      playing && active->IsPlaying() && (playing->Name() == musicName || playing->Name() == introName)) {
    return;  // already on
  }
  // Looked up before anything changes, so a key that can not play leaves the music as it is.
  std::shared_ptr<engine::AudioClip> clip = persistence->GetAudioClip(musicName);
  if (!clip) return;

  // The index flipped when the previous cross-fade began, so the music still fading out is on
  // `other`. It is cut short here to free that source for the new music.
  if (IsRunning(stopWatch1)) {
    stopWatch1->Stop();
    if (other->Clip()) StopAudio(other->Clip()->Name());
  }
  // The music still fading in is on `active`; its fade is stopped as well, so that its steps do
  // not work against the fade-out started below.
  if (IsRunning(stopWatch2)) {
    stopWatch2->Stop();
    if (active->Clip()) StopAudio(active->Clip()->Name());
  }

  if (fade && !timer) {
    engine::Log::Error("KxTimer must be initialized in order to use BGM fade");
    fade = false;
  }
  if (fade) {
    if (introName.empty()) {
      // Set before the start, so the new music is not heard at the source's old volume and the
      // fade begins at the lower bound.
      other->SetVolume(BGMMinVolume());
      StartMusic(*other, clip);
      stopWatch2 = FadeAudioSource(other, BGMMaxVolume(), bgmFadeTimeMillisec, "");
    } else {
      engine::Spawn(PlayBgmWithIntro(weak_from_this(), introName, Source(other), clip), "AudioService: music intro");
    }
    // Must run before activeBGMName changes, because the fade-out carries the old key to stop at
    // its end. Both fades also need `active` and `other` as they were before the index flips.
    stopWatch1 = FadeAudioSource(active, BGMMinVolume(), bgmFadeTimeMillisec, activeBGMName);
    activeBGMSourceIndex = 1 - activeBGMSourceIndex;
    activeBGMName = musicName;
    return;
  }

  // A plain switch reuses the active source, so the old music is stopped under its key before the
  // source gets a new clip.
  StopAudio(activeBGMName);
  if (introName.empty()) {
    StartMusic(*active, clip);
    LoadBGMVolume();
  } else {
    // Intro and loop on the active source, which keeps its place.
    engine::Spawn(PlayBgmWithIntro(weak_from_this(), introName, Source(active), clip), "AudioService: music intro");
  }
  // The clip's name can differ from the key, so the key is registered too; the next plain switch
  // stops the music by that key.
  AddSoundToDict(musicName, active);
  activeBGMName = musicName;
}

// Plays the intro once, polls until it is no longer live, then starts the music on the same
// source. The parameters are values because the coroutine goes on after PlayBGM has returned.
engine::Task<void> AudioService::PlayBgmWithIntro(std::weak_ptr<AudioService> weak, std::string introName,
                                                  Source introSource, std::shared_ptr<engine::AudioClip> bgmClip) {
  std::shared_ptr<engine::AudioClip> introClip;
  {
    // The strong reference lives in this block only, so the wait for the intro does not keep the
    // service alive.
    const auto self = weak.lock();
    engine::AudioSource* source = introSource.Get();
    if (!self || !source) co_return;
    introClip = self->persistence->GetAudioClip(introName);
    if (!introClip) co_return;
    self->Release(source);
    source->SetClip(introClip);
    source->SetLoop(false);
    source->SetVolume(self->BGMMaxVolume());
    source->Play();
    self->AddSoundToDict(introName, source);
  }
  // A paused intro (an ad) has not ended.
  std::function<bool()> introEnded = [weak, introSource] {
    const auto self = weak.lock();
    engine::AudioSource* source = introSource.Get();
    // Also ends the wait when the service or the source is gone, so the polling can not go on for
    // ever; the checks after it then return.
    return !self || !source || !self->IsLive(source);
  };
  const KorvixGames::ConditionalAwaiter introDone(std::move(introEnded), IntroDoneDelayCheck);
  co_await introDone;

  const auto self = weak.lock();
  engine::AudioSource* source = introSource.Get();
  // Something else took the source meanwhile: it is not ours to restart.
  if (!self || !source || source->Clip() != introClip) co_return;
  self->StopAudio(introName);
  // The switch is read again, since music may have been turned off while the intro played.
  if (self->BGMEnabled()) self->StartMusic(*source, bgmClip);
}

// Stops by clip name, the name StartMusic registers. activeBGMName stays set, yet playing the same
// key again works, because PlayBGM also asks whether the active source is playing.
void AudioService::StopBGM() {
  if (activeBGMSourceIndex < 0) return;
  for (const Source& source : bgmSources)
    if (source && source->Clip()) StopAudio(source->Clip()->Name());
}

std::shared_ptr<KorvixGames::StopWatch> AudioService::FadeAudioSource(engine::AudioSource* source, float to,
                                                                      float millisec, std::string audioToStop) {
  KorvixGames::Timer* host = timer.Get();
  if (host == nullptr || source == nullptr) return nullptr;
  // The tick grows with the frame time, so slow frames mean fewer steps. For 100 ms at 0.01 s per
  // frame the tick is 0.06 s and 100 / 60 = 1.67 rounds to 2 steps; at 1/30 s it is about 0.083 s
  // and 1.2 rounds to 1, a single jump to the end.
  const float tick = static_cast<float>(engine::Time::DeltaTime()) + 0.05f;
  // Single precision, halves to the even neighbour, as the fade was tuned with.
  const int steps = std::max(1, static_cast<int>(std::nearbyint(millisec / (tick * 1000.0f))));
  const float from = source->Volume();
  const float change = std::fabs(from - to) / static_cast<float>(steps);
  const float sign = to > from ? 1.0f : -1.0f;
  // Shared, so that copies of the callable count together; the lambda itself is const and could
  // not change a captured int.
  auto runs = std::make_shared<int>(0);
  auto step = [weak = weak_from_this(), faded = Source(source), to, change, sign, steps, runs,
               audioToStop = std::move(audioToStop)] {
    engine::AudioSource* target = faded.Get();
    if (++*runs < steps) {
      // Adds to the volume of the moment, so a volume loaded during the fade shifts the remaining
      // steps. From 0.2 to 0.6 in 2 steps, this one gives 0.4 and the last sets 0.6 exactly.
      if (target) target->SetVolume(target->Volume() + sign * change);
      return;
    }
    if (target) target->SetVolume(to);
    const auto self = weak.lock();
    // When music is stopped and then faded in again under the same key, the old and the new key
    // are equal. The comparison keeps the fade-out of the silent source from stopping the new
    // music.
    if (self && !audioToStop.empty() && audioToStop != self->activeBGMName) self->StopAudio(audioToStop);
  };
  return KorvixGames::StopWatch::Create(host, tick, std::move(step), steps);
}

}  // namespace KxAudioService
