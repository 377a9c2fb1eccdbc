#pragma once

// What the overseer tests share (header only, so it stays out of the library).

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/test_harness.h"
#include "foundation/analytics_service.h"
#include "foundation/fake_analytics_system.h"
#include "foundation/fake_logger.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"
#include "overseers/i_overseer_service.h"
#include "overseers/overseer_config.h"
#include "overseers/overseer_service.h"
#include "storage/credits.h"
#include "storage/database_provider.h"
#include "storage/fake_credits_config_provider.h"
#include "storage/persistent_data.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace plumtest {

// `count` rows for levels 1..count: row i collects 0.1 * (i + 1), waits 30 - i seconds, boosts
// 1 + 0.5 * i, costs one token and no fruit; rank-up rows as listed.
inline std::vector<Plumvale2::OverseerService::OverseerLevelUp::OverseerLevelData> LevelRows(
    int count, std::vector<int> rankUpLevels = {}) {
  std::vector<Plumvale2::OverseerService::OverseerLevelUp::OverseerLevelData> rows;
  for (int i = 0; i < count; ++i) {
    Plumvale2::OverseerService::OverseerLevelUp::OverseerLevelData row;
    row.Level = i + 1;
    row.AutoMoneyCollect = 0.1 * (i + 1);
    row.SecondsBetweenFruitCollection = 30.0 - i;
    row.MoneyBoost = 1 + 0.5 * i;
    row.TokenCost = 1;
    for (int level : rankUpLevels) row.IsRankUp = row.IsRankUp || level == row.Level;
    rows.push_back(row);
  }
  return rows;
}

inline std::shared_ptr<const Plumvale2::OverseerService::OverseerLevelUp::OverseersProgressionConfig> Table(
    std::vector<Plumvale2::OverseerService::OverseerLevelUp::OverseerLevelData> rows,
    std::string name = "Tables/Test") {
  auto table = std::make_shared<Plumvale2::OverseerService::OverseerLevelUp::OverseersProgressionConfig>();
  table->AssetName = std::move(name);
  table->LevelUpData = std::move(rows);
  return table;
}

inline Plumvale2::OverseerService::OverseerConfig Config(
    std::string id, std::string rarity = "Common", int maxLevel = 5,
    std::shared_ptr<const Plumvale2::OverseerService::OverseerLevelUp::OverseersProgressionConfig> table = nullptr) {
  Plumvale2::OverseerService::OverseerConfig config;
  config.AssetName = "Configs/Overseers/OverseerConfigs/" + id;
  config.Id = std::move(id);
  config.Rarity = std::move(rarity);
  config.MaxLevel = maxLevel;
  config.ProgressionConfig = table ? std::move(table) : Table(LevelRows(maxLevel));
  return config;
}

// The wallet's configuration for the overseer tests: soft currency and five fruits, all at 0,
// saved a second after a change.
inline KorvixGames::CreditConfig OverseerCredits() {
  KorvixGames::CreditConfig config;
  config.CreditsPersistenceSyncInterval = 1;
  for (const char* name : {"SC", "Fruit_Apple", "Fruit_Orange", "Fruit_Plum", "Fruit_Cherry", "Fruit_Peach"})
    config.credits.push_back({name, 0});
  return config;
}

// The game's pieces that the overseers stand on: a harness, the game database, analytics with a
// recording backend, the wallet, the key-value store, and the overseer service in the locator.
// Restart() closes everything as a quit would and opens it again on the same files.
class OverseerTestWorld {
 public:
  // Without configurations the service loads those of the resources.
  explicit OverseerTestWorld(
      std::optional<std::vector<Plumvale2::OverseerService::OverseerConfig>> configs = std::nullopt)
      : configs(std::move(configs)) {}
  ~OverseerTestWorld() { Close(); }
  OverseerTestWorld(const OverseerTestWorld&) = delete;
  OverseerTestWorld& operator=(const OverseerTestWorld&) = delete;

  // Opens the database and the services below the overseers; Start() adds the overseer service.
  void OpenStorage() {
    provider = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
        KorvixGames::Database::DataMigrationOptions::Ignore, false);
    analytics = std::make_shared<KorvixGames::AnalyticsService>(std::make_shared<plumtest::FakeLogger>());
    analytics->AddAnalyticsSystem(std::make_shared<plumtest::FakeAnalyticsSystem>("backend", journal));
    wallet =
        std::make_shared<KorvixGames::Credits>(std::make_shared<FakeCreditsConfigProvider>(OverseerCredits()), provider,
                                               std::static_pointer_cast<KorvixGames::IAnalytics>(analytics));
    harness.Await(wallet->Init());
    ServiceLocator::GameServices::RegisterService<KorvixGames::ICredits>(wallet);
    persistentData = harness.Await(KorvixGames::PersistentData::Create(provider));
    ServiceLocator::GameServices::RegisterService<KorvixGames::IPersistentData>(persistentData);
  }

  void Start() {
    if (!provider) OpenStorage();
    service = harness.Await(configs ? Plumvale2::OverseerService::OverseerService::Create(provider, analytics, *configs)
                                    : Plumvale2::OverseerService::OverseerService::Create(provider, analytics));
    ServiceLocator::GameServices::RegisterService<Plumvale2::OverseerService::IOverseerService>(service);
    journal->clear();
  }

  // Quit and relaunch on the same files; `newConfigs` replaces the configurations if given.
  void Restart(std::optional<std::vector<Plumvale2::OverseerService::OverseerConfig>> newConfigs = std::nullopt) {
    if (newConfigs) configs = std::move(newConfigs);
    Close();
    ServiceLocator::GameServices::Clear();
    harness.Restart();
    KorvixGames::ThreadingUtility::ResetForTests();
    Start();
  }

  // Every row of a table as stored in the file.
  template <typename Row>
  std::vector<Row> StoredRows() {
    return harness.Await(provider->GetDatabase(false)->GetTable<Row>());
  }

  // The recorded SendEvent calls named `name`.
  std::vector<plumtest::FakeAnalyticsSystem::Call> Events(const std::string& name) const {
    std::vector<plumtest::FakeAnalyticsSystem::Call> calls;
    for (const auto& call : *journal)
      if (call.operation == "SendEvent" && call.name == name) calls.push_back(call);
    return calls;
  }

  Plumvale2::OverseerService::OverseerInfo& Overseer(const std::string& id) {
    auto overseer = (*service->OverseerCollection())[id];
    if (!overseer) throw std::runtime_error("no overseer " + id);
    return *overseer;
  }
  Plumvale2::OverseerService::IOverseerTreeAllocation& Allocation() { return *service->OverseerTreeAllocation(); }
  Plumvale2::OverseerService::IOverseerLevelUpService& LevelUp() { return *service->OverseerLevelUpService(); }

  TestEnvironment env;
  engine::TestHarness harness;
  std::optional<std::vector<Plumvale2::OverseerService::OverseerConfig>> configs;
  std::shared_ptr<plumtest::FakeAnalyticsSystem::Journal> journal =
      std::make_shared<plumtest::FakeAnalyticsSystem::Journal>();
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<KorvixGames::AnalyticsService> analytics;
  std::shared_ptr<KorvixGames::Credits> wallet;
  std::shared_ptr<KorvixGames::PersistentData> persistentData;
  std::shared_ptr<Plumvale2::OverseerService::OverseerService> service;

 private:
  void Close() {
    if (wallet) wallet->OnApplicationQuit();
    service.reset();
    persistentData.reset();
    wallet.reset();
    if (provider) {
      if (auto database = std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(provider->GetDatabase(false)))
        database->Shutdown();
      provider.reset();
    }
  }
};

}  // namespace plumtest
