#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_dao.h"
#include "audio/sound_config.h"
#include "engine/audio_clip.h"
#include "engine/task.h"
#include "storage/i_database.h"

namespace KxAudioService::Persistence {

// The audio service's stored channel settings and its sound table. Both channel rows are read
// once at creation and then served from memory; a change is stored without waiting for the write.
// Clips are loaded from the "game-sounds" bundle the first time their key plays, and kept.
// Main thread only.
class AudioServicePersistenceManager {
 public:
  static constexpr const char* kSfxPropertiesId = "SfxProperties";
  static constexpr const char* kBgmPropertiesId = "BgmProperties";
  static constexpr const char* kSoundsBundle = "game-sounds";

  explicit AudioServicePersistenceManager(std::shared_ptr<KorvixGames::Database::IDatabase> database);

  // Reads the effects row, then the music row; a missing one is made switched on with the
  // configuration's bounds and stored. Fails when a row can not be read or a sound key is listed
  // twice.
  static engine::Task<std::shared_ptr<AudioServicePersistenceManager>> Create(
      std::shared_ptr<KorvixGames::Database::IDatabase> database, Configs::SoundConfig config);

  // The cached row of a channel id; throws std::out_of_range for another id.
  const AudioDAO& Properties(const std::string& id) const;
  // Caches the row at once and stores it whole (insert or replace, not awaited).
  void InsertSoundState(const std::string& id, bool enabled, float minVolume, float maxVolume);

  // A clip of the key picked uniformly at random. Null when the key is not configured or one of
  // its clips can not be loaded: "{failure}\nSound name {key} not found" is logged and nothing is
  // cached, so a later call tries again.
  std::shared_ptr<engine::AudioClip> GetAudioClip(const std::string& key);
  void UnloadAudioClips(const std::string& key);
  void UnloadAllAudioClips();

 private:
  // Throws std::runtime_error saying what is missing.
  std::vector<std::shared_ptr<engine::AudioClip>> LoadClips(const std::string& key) const;

  std::shared_ptr<KorvixGames::Database::IDatabase> database;
  std::map<std::string, AudioDAO> cachedProperties;
  std::map<std::string, std::vector<std::string>> soundNamesDict;
  std::map<std::string, std::vector<std::shared_ptr<engine::AudioClip>>> soundClipsDict;
};

}  // namespace KxAudioService::Persistence
