#pragma once

#include <optional>
#include <stop_token>

#include "engine/component.h"
#include "engine/task.h"
#include "features/little_bird/little_bird_config.h"
#include "features/little_bird/little_bird_services.h"
#include "qa/targets/i_little_bird_spawner_qa_target.h"

namespace engine {
class Random;
}

namespace Plumvale2::LittleBird {

// A component of the game scene: every spawnTime seconds of game time it tries to send a bird
// across from its own place, while a rewarded video is ready and more than one branch is active.
// Without a valid configuration (or without the economy or the ads service) no bird flies.
class LittleBirdSpawner final : public engine::Component, public QATool::ILittleBirdSpawnerQATarget {
 public:
  static constexpr const char* LITTLE_BIRD_CONFIG_PATH = Configs::LittleBirdConfig::kResourcePath;
  static constexpr float kBirdZ = -2;

  // `config`: the checked configuration (null: none, so no bird). `random` must outlive the
  // spawner and its birds.
  LittleBirdSpawner(LittleBirdServices services, std::optional<Configs::LittleBirdConfig> config,
                    engine::Random& random);

  // Builds the spawner object under `parent` at `localPosition`, with the configuration read
  // from the shipped record and the bird template registered.
  static LittleBirdSpawner* Build(engine::GameObject& parent, engine::Vector3 localPosition,
                                  const LittleBirdServices& services, engine::Random& random);

  // A bird now, whatever the conditions.
  void SpawnBird();
  // The QA tools' command: SpawnBird.
  void SpawnNow() override { SpawnBird(); }
  // A bird when a rewarded video is ready and more than one branch is active.
  void TryToSpawnBird();
  // 0 without a configuration.
  int SpawnTime() const { return spawnTime; }

 protected:
  void Start() override;

 private:
  static engine::Task<void> SpawnRoutine(engine::Handle<LittleBirdSpawner> spawner, double seconds,
                                         std::stop_token token);

  LittleBirdServices services;
  std::optional<Configs::LittleBirdConfig> config;
  engine::Random& random;
  int spawnTime = 0;
};

}  // namespace Plumvale2::LittleBird
