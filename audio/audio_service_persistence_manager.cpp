/*
 * Holds the two channel rows and the sound table in memory, over a database that is read only
 * during creation. Create awaits the rows one after the other, stores defaults for a missing one,
 * then indexes the configured sounds by name. After that, reads come from the cache, and a change
 * updates the cache before its write is started. Clips follow the same pattern: the first request
 * for a key loads its whole list, and later ones pick from memory.
 */
#include "audio/audio_service_persistence_manager.h"

#include <stdexcept>
#include <utility>

#include "engine/log.h"
#include "engine/random.h"
#include "foundation/bundle_resources.h"

namespace KxAudioService::Persistence {
namespace {

using KorvixGames::Database::IDatabase;
using KorvixGames::Database::RowSchema;

// The id is bound to the placeholder instead of being joined into the text. No row gives nullopt,
// which Create takes as a first start.
engine::Task<std::optional<AudioDAO>> ReadRow(std::shared_ptr<IDatabase> database, std::string id) {
  const std::string query = "SELECT * FROM " + std::string(RowSchema<AudioDAO>::kTableName) + " WHERE Id = ?";
  auto read = database->ReadQuery<AudioDAO>(query, "{0}", {id});
  std::vector<AudioDAO> rows = co_await std::move(read);
  if (rows.empty()) co_return std::nullopt;
  co_return std::move(rows.front());
}

}  // namespace

AudioServicePersistenceManager::AudioServicePersistenceManager(std::shared_ptr<IDatabase> database)
    : database(std::move(database)) {
  if (!this->database) throw std::invalid_argument("AudioServicePersistenceManager: database can not be null");
}

engine::Task<std::shared_ptr<AudioServicePersistenceManager>> AudioServicePersistenceManager::Create(
    std::shared_ptr<IDatabase> database, Configs::SoundConfig config) {
  auto manager = std::make_shared<AudioServicePersistenceManager>(database);
  const struct {
    const char* id;
    float min;
    float max;
  } channels[] = {{kSfxPropertiesId, config.SfxMinVolume, config.SfxMaxVolume},
                  {kBgmPropertiesId, config.BgmMinVolume, config.BgmMaxVolume}};
  for (const auto& channel : channels) {
    std::optional<AudioDAO> row = co_await ReadRow(database, channel.id);
    if (row) {
      // A stored row wins over the configuration, whose bounds serve only for a row that is
      // missing.
      manager->cachedProperties[channel.id] = std::move(*row);
    } else {
      manager->InsertSoundState(channel.id, true, channel.min, channel.max);
    }
  }
  for (auto& entry : config.SoundList) {
    // The name is copied and just the clip list is moved, because the message below still needs
    // the name when the insertion is refused.
    if (!manager->soundNamesDict.emplace(entry.Name, std::move(entry.SoundClipsNames)).second)
      throw std::invalid_argument("SoundConfig: the sound name \"" + entry.Name + "\" is listed more than once");
  }
  co_return manager;
}

const AudioDAO& AudioServicePersistenceManager::Properties(const std::string& id) const {
  const auto it = cachedProperties.find(id);
  if (it == cachedProperties.end()) throw std::out_of_range("AudioServicePersistenceManager: no channel " + id);
  return it->second;
}

void AudioServicePersistenceManager::InsertSoundState(const std::string& id, bool enabled, float minVolume,
                                                      float maxVolume) {
  AudioDAO row{id, enabled, minVolume, maxVolume};
  // Cached before the row is moved into the write, so Properties returns the new values while the
  // write is still pending.
  cachedProperties[id] = row;
  // The database logs a failed write itself; the cached row stays the truth while the game runs.
  static_cast<void>(database->InsertData(std::move(row)));
}

// Returns a full, non-empty list or throws: one clip that fails to load discards those already
// loaded. GetAudioClip relies on this when it indexes the list.
std::vector<std::shared_ptr<engine::AudioClip>> AudioServicePersistenceManager::LoadClips(const std::string& key) const {
  const auto names = soundNamesDict.find(key);
  if (names == soundNamesDict.end())
    throw std::runtime_error("The sound configuration has no entry named \"" + key + "\"");
  if (names->second.empty()) throw std::runtime_error("The sound \"" + key + "\" lists no clips");
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  for (const auto& name : names->second) {
    auto clip = KorvixGames::AssetBundleSimplified::BundleResources::LoadAsset<engine::AudioClip>(kSoundsBundle, name);
    if (!clip)
      throw std::runtime_error("The clip \"" + name + "\" could not be loaded from the bundle \"" +
                               std::string(kSoundsBundle) + "\"");
    clips.push_back(std::move(clip));
  }
  return clips;
}

std::shared_ptr<engine::AudioClip> AudioServicePersistenceManager::GetAudioClip(const std::string& key) {
  auto cached = soundClipsDict.find(key);
  if (cached == soundClipsDict.end()) {
    try {
      // Only a complete list is cached: an empty one would fail every later play of the key.
      cached = soundClipsDict.emplace(key, LoadClips(key)).first;
    } catch (const std::exception& error) {
      engine::Log::Error(std::string(error.what()) + "\nSound name " + key + " not found");
      return nullptr;
    }
  }
  const auto& clips = cached->second;
  // The upper bound has to be exclusive: three clips give an index of 0, 1 or 2. The list is never
  // empty here.
  return clips[static_cast<std::size_t>(engine::Random::Default().Range(0, static_cast<int>(clips.size())))];
}

// Drops the cache's references; a clip that is still held elsewhere lives on. The next play of the
// key loads its clips again.
void AudioServicePersistenceManager::UnloadAudioClips(const std::string& key) { soundClipsDict.erase(key); }

void AudioServicePersistenceManager::UnloadAllAudioClips() { soundClipsDict.clear(); }

}  // namespace KxAudioService::Persistence
