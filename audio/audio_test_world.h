#pragma once

// Helpers for the audio tests (header only, so it stays out of the library).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_dao.h"
#include "audio/audio_service.h"
#include "audio/sound_config.h"
#include "engine/application.h"
#include "engine/audio_backend.h"
#include "engine/audio_clip.h"
#include "engine/game_object.h"
#include "engine/test_harness.h"
#include "foundation/threading_utility.h"
#include "foundation/timer.h"
#include "storage/database_provider.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace plumtest {

// The test bundle's clips and their lengths in seconds; each clip's key is its name, except the
// variants "v_1".."v_3" of the key "v_".
inline const std::map<std::string, double>& TestClips() {
  static const std::map<std::string, double> clips = {
      {"blip", 0.5},   {"long", 2.0},   {"hum", 1.0},   {"v_1", 0.5},   {"v_2", 0.5},   {"v_3", 0.5},
      {"tune_a", 3.0}, {"tune_b", 3.0}, {"intro", 0.5},
      {"bgm_gameplay_loop", 3.0},       {"sfx_ambience_birds_loop", 2.0},
      {"bgm_rain_loop", 3.0},           {"sfx_ambience_rain_loop", 2.0},
  };
  return clips;
}

// The keys of TestClips, plus "v_" and "broken", whose clip "absent" has no file at first.
inline KxAudioService::Configs::SoundConfig TestConfig() {
  KxAudioService::Configs::SoundConfig config;
  for (const auto& [name, seconds] : TestClips())
    if (name.rfind("v_", 0) != 0) config.SoundList.push_back({name, {name}});
  config.SoundList.push_back({"v_", {"v_1", "v_2", "v_3"}});
  config.SoundList.push_back({"broken", {"absent"}});
  config.SfxMinVolume = 0.1f;
  config.SfxMaxVolume = 0.9f;
  config.BgmMinVolume = 0.2f;
  config.BgmMaxVolume = 0.6f;
  return config;
}

// A harness, a game database and the audio service over a data folder of its own whose
// "game-sounds" bundle holds TestClips. Restart() quits and relaunches on the same files.
class AudioTestWorld {
 public:
  struct Options {
    double frameTime = 1.0 / 60.0;
    bool withTimer = false;
  };

  AudioTestWorld() : AudioTestWorld(Options{}) {}
  explicit AudioTestWorld(Options options)
      : options(options), harness({.frameTime = options.frameTime}), root(env.Folder()) {
    WriteBundle();
    engine::Application::SetDataPath(root / "data");
    engine::Application::SetGeneratedStreamingAssetsPath(root / "generated");
  }
  ~AudioTestWorld() { Close(); }
  AudioTestWorld(const AudioTestWorld&) = delete;
  AudioTestWorld& operator=(const AudioTestWorld&) = delete;

  std::shared_ptr<KxAudioService::AudioService>& Start(KxAudioService::Configs::SoundConfig config = TestConfig()) {
    provider = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
        KorvixGames::Database::DataMigrationOptions::Ignore, false);
    engine::Handle<KorvixGames::Timer> timer = options.withTimer ? KorvixGames::Timer::SharedHost() : nullptr;
    service = harness.Await(KxAudioService::AudioService::Create(provider, std::move(config), timer));
    return service;
  }

  // Quit and relaunch on the same database; with `asStartUp` the configuration's bounds are then
  // applied to the channels, as start-up does.
  std::shared_ptr<KxAudioService::AudioService>& Restart(KxAudioService::Configs::SoundConfig config = TestConfig(),
                                                         bool asStartUp = false) {
    Close();
    harness.Restart();
    KorvixGames::ThreadingUtility::ResetForTests();
    Start(config);
    if (asStartUp) {
      service->SetBGMVolumes(config.BgmMinVolume, config.BgmMaxVolume);
      service->SetSFXVolumes(config.SfxMinVolume, config.SfxMaxVolume);
    }
    return service;
  }

  // Every channel row as stored in the file, by id.
  std::map<std::string, KxAudioService::Persistence::AudioDAO> StoredRows() {
    std::map<std::string, KxAudioService::Persistence::AudioDAO> rows;
    for (auto& row : harness.Await(provider->GetDatabase(false)->GetTable<KxAudioService::Persistence::AudioDAO>()))
      rows[row.Id] = row;
    return rows;
  }

  void WriteClip(const std::string& name, double seconds) {
    const auto samples = static_cast<std::size_t>(seconds * kRate);
    const auto clip = engine::AudioClip::FromSamples(name, std::vector<std::int16_t>(samples, 1000), 1, kRate);
    std::ofstream(BundleFolder() / (name + ".wav"), std::ios::binary) << clip->ToWav();
  }

  engine::HeadlessAudioBackend& Backend() { return *engine::HeadlessAudioBackend::Installed(); }

  // The clips of the voices alive and not paused, in the order they started.
  std::vector<std::string> Sounding() {
    std::vector<std::string> clips;
    for (const auto& voice : Backend().Voices())
      if (!voice.paused) clips.push_back(voice.clip);
    return clips;
  }
  std::vector<std::string> Paused() {
    std::vector<std::string> clips;
    for (const auto& voice : Backend().Voices())
      if (voice.paused) clips.push_back(voice.clip);
    return clips;
  }
  // The volume of the one live voice of a clip (-1 when there is none).
  float VolumeOf(const std::string& clip) {
    for (const auto& voice : Backend().Voices())
      if (voice.clip == clip) return voice.settings.volume;
    return -1;
  }
  // How many times a clip was started.
  int Plays(const std::string& clip) {
    const auto& played = Backend().Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
  }
  // The service's sources, in the order they were made.
  std::vector<engine::AudioSource*> Sources() {
    engine::GameObject* host = engine::GameObject::Find(KxAudioService::AudioService::kSourceHostName);
    return host ? host->GetComponents<engine::AudioSource>() : std::vector<engine::AudioSource*>{};
  }

  static constexpr int kRate = 8000;

  TestEnvironment env;
  Options options;
  engine::TestHarness harness;
  std::filesystem::path root;
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<KxAudioService::AudioService> service;

 private:
  std::filesystem::path BundleFolder() const {
    return root / "data" / "StreamingAssets" / "Bundles" / "Android" / "game-sounds";
  }

  void WriteBundle() {
    std::filesystem::create_directories(BundleFolder());
    std::string assets;
    for (const auto& [name, seconds] : TestClips()) {
      WriteClip(name, seconds);
      assets += (assets.empty() ? "" : ",") + ("\"" + name + "\": {\"type\": \"AudioClip\", \"file\": \"" + name + ".wav\"}");
    }
    assets += R"(, "absent": {"type": "AudioClip", "file": "absent.wav"})";
    std::ofstream(BundleFolder().parent_path() / "manifest.json")
        << R"({"bundles": {"game-sounds": {"dependencies": [], "assets": {)" << assets << "}}}}";
  }

  void Close() {
    service.reset();
    if (provider) {
      if (auto database = std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(provider->GetDatabase(false)))
        database->Shutdown();
      provider.reset();
    }
  }
};

}  // namespace plumtest
