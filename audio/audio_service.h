#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_service_persistence_manager.h"
#include "audio/i_audio_service.h"
#include "audio/sound_config.h"
#include "engine/audio_source.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/task.h"
#include "foundation/stop_watch.h"
#include "foundation/timer.h"
#include "storage/i_database_provider.h"

namespace KxAudioService {

// The audio service. Its sources are components of one object, "AudioSourceObject", kept across
// scene loads; effect sources are pooled (the pool only grows) and the two music sources are made
// on first need.
//
// The registry maps a name (a sound key or a clip name) to the sources playing it, so sounds can
// be stopped and paused by name. A source is registered under one play at a time: when it is
// given a new clip it leaves every list it was in, so stopping a sound never stops another one
// that reused its source, and the lists never hold more entries than there are sources. A source
// is live while it plays or is held by PauseAllSounds; StopAudio and AudioFadeOut act on the first
// live source of a name and drop the ended ones before it.
//
// Fades run on the timer library's stopwatches and need the timer host given at creation; without
// it music switches at once (after an error log) and effect fades jump to their end.
class AudioService final : public IAudioService, public std::enable_shared_from_this<AudioService> {
  struct PassKey {};

 public:
  static constexpr const char* kSourceHostName = "AudioSourceObject";
  // Polling interval of the end of an intro, in milliseconds.
  static constexpr int IntroDoneDelayCheck = 10;

  // Loads the channel rows from the game database (ordinary access) and the sound table, and
  // makes the source host. `timer` may be empty: there are no fades then.
  static engine::Task<std::shared_ptr<AudioService>> Create(
      std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider, Configs::SoundConfig config,
      engine::Handle<KorvixGames::Timer> timer = nullptr);

  AudioService(PassKey, std::shared_ptr<Persistence::AudioServicePersistenceManager> persistence,
               engine::Handle<KorvixGames::Timer> timer);

  ChangeConfigToken AddOnChangeBGMEnabled(ChangeConfig handler) override;
  bool RemoveOnChangeBGMEnabled(ChangeConfigToken token) override;
  ChangeConfigToken AddOnChangeSFXEnabled(ChangeConfig handler) override;
  bool RemoveOnChangeSFXEnabled(ChangeConfigToken token) override;

  bool BGMEnabled() const override;
  void SetBGMEnabled(bool enabled) override;
  bool SFXEnabled() const override;
  void SetSFXEnabled(bool enabled) override;
  float BGMFadeTimeMillisec() const override { return bgmFadeTimeMillisec; }
  void SetBGMFadeTimeMillisec(float millisec) override { bgmFadeTimeMillisec = millisec; }

  // The channels' stored bounds; a set stores the row when the value differs.
  float SFXMinVolume() const;
  void SetSFXMinVolume(float volume);
  float SFXMaxVolume() const;
  void SetSFXMaxVolume(float volume);
  float BGMMinVolume() const;
  void SetBGMMinVolume(float volume);
  float BGMMaxVolume() const;
  void SetBGMMaxVolume(float volume);

  void PlayAudio(const std::string& audioName, bool additively, bool loop) override;
  void PlayAudio(const std::string& audioName, bool additively, bool loop, float minPitchRange,
                 float maxPitchRange) override;
  void AudioFadeIn(const std::string& audioName, bool additively, bool loop, float millisec) override;
  void AudioFadeOut(const std::string& audioName, float millisec) override;
  void StopAudio(const std::string& sndName) override;

  void PlayBGM(const std::string& musicName) override;
  void PlayBGM(const std::string& musicName, bool fade, const std::string& introName) override;
  void StopBGM() override;
  void StopAllAudio() override;

  void LoadBGMVolume() override;
  void LoadSFXVolume() override;
  void SetBGMVolumes(float minVolume, float maxVolume) override;
  void SetSFXVolumes(float minVolume, float maxVolume) override;

  void PauseAllSounds() override;
  void UnpauseAllSounds() override;

  // The key of the current music (empty before the first).
  const std::string& ActiveBGMName() const { return activeBGMName; }

 private:
  using Source = engine::Handle<engine::AudioSource>;

  const Persistence::AudioDAO& Sfx() const;
  const Persistence::AudioDAO& Bgm() const;
  float SfxVolume() const;
  float BgmVolume() const;

  engine::AudioSource* NewSource();
  // An idle pooled source unless `additively`, else (or when none is idle) a new pooled one.
  engine::AudioSource* GetSFXAudioSource(bool additively);
  // Plays an effect and returns its source; null when nothing plays.
  engine::AudioSource* StartEffect(const std::string& audioName, bool additively, bool loop);
  // The music sources, made on first need: the active one, or the other.
  engine::AudioSource* GetBGMSource(bool active);
  // Starts `clip` looping on a music source, registered under the clip's name.
  void StartMusic(engine::AudioSource& source, const std::shared_ptr<engine::AudioClip>& clip);

  // Takes the source out of every list of the registry (and out of the paused ones), before it
  // is given a new clip.
  void Release(engine::AudioSource* source);
  void AddSoundToDict(const std::string& name, engine::AudioSource* source);
  bool IsLive(engine::AudioSource* source) const;
  // The first live source registered under the name, dropping the ended entries before it (and
  // the name once its list is empty); null when there is none.
  engine::AudioSource* FirstLiveSource(const std::string& name);

  // Runs the volume of `source` to `to` over `millisec`; at the end stops `audioToStop` (when
  // not empty and not the current music key). Null without a timer host.
  std::shared_ptr<KorvixGames::StopWatch> FadeAudioSource(engine::AudioSource* source, float to, float millisec,
                                                          std::string audioToStop);
  static engine::Task<void> PlayBgmWithIntro(std::weak_ptr<AudioService> service, std::string introName,
                                             Source introSource, std::shared_ptr<engine::AudioClip> bgmClip);
  static bool IsRunning(const std::shared_ptr<KorvixGames::StopWatch>& stopWatch);

  engine::Handle<engine::GameObject> sourceHost;
  std::vector<Source> sfxSources;
  std::map<std::string, std::vector<Source>> sourcesDict;
  // Sources that PauseAllSounds paused and that nothing has restarted or stopped since.
  std::vector<Source> pausedSources;
  std::array<Source, 2> bgmSources;
  int activeBGMSourceIndex = -1;
  std::string activeBGMName;
  float bgmFadeTimeMillisec = 100;
  std::shared_ptr<Persistence::AudioServicePersistenceManager> persistence;
  std::shared_ptr<KorvixGames::StopWatch> stopWatch1;  // the fade-out of the old music
  std::shared_ptr<KorvixGames::StopWatch> stopWatch2;  // the fade-in of the new music
  engine::Handle<KorvixGames::Timer> timer;
  engine::Event<bool> OnChangeBGMEnabled;
  engine::Event<bool> OnChangeSFXEnabled;
};

}  // namespace KxAudioService
