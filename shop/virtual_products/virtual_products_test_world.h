#pragma once

// What the virtual-product and landmark tests share (header only, so it stays out of the library).

#include <map>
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
#include "shop/virtual_products/virtual_product_service.h"
#include "storage/credits.h"
#include "storage/credits_dao.h"
#include "storage/database_provider.h"
#include "storage/fake_credits_config_provider.h"
#include "storage/sql_database.h"
#include "storage/sqlite_connection.h"
#include "storage/test_environment.h"

namespace plumtest {

// Money and two fruits, all at 0. The delayed save waits long, so what reaches the file in a test
// is what a purchase wrote itself.
inline KorvixGames::CreditConfig VirtualProductsCredits() {
  KorvixGames::CreditConfig config;
  config.CreditsPersistenceSyncInterval = 600;
  for (const char* name : {"SC", "Fruit_Apple", "Fruit_Orange"}) config.credits.push_back({name, 0});
  return config;
}

// The game database, the wallet, analytics with a recording backend and the product service.
// Restart() quits and opens everything again on the same files.
class VirtualProductsTestWorld {
 public:
  VirtualProductsTestWorld() { Open(); }
  ~VirtualProductsTestWorld() { Close(); }
  VirtualProductsTestWorld(const VirtualProductsTestWorld&) = delete;
  VirtualProductsTestWorld& operator=(const VirtualProductsTestWorld&) = delete;

  void Restart() {
    Close();
    ServiceLocator::GameServices::Clear();
    harness.Restart();
    KorvixGames::ThreadingUtility::ResetForTests();
    Open();
  }

  std::shared_ptr<KorvixGames::Database::IDatabase> Database() const { return provider->GetDatabase(false); }

  template <typename Row>
  std::vector<Row> StoredRows() {
    return harness.Await(Database()->GetTable<Row>());
  }
  // The balances as stored in the file.
  std::map<std::string, double> StoredBalances() {
    std::map<std::string, double> balances;
    for (const auto& row : StoredRows<KorvixGames::CreditsDAO>()) balances[row.CreditId] = row.CreditValue;
    return balances;
  }
  std::map<std::string, double> Balances() const {
    std::map<std::string, double> balances;
    for (const auto& key : wallet->CreditKeys()) balances[key] = wallet->GetCreditValue(key);
    return balances;
  }
  // Runs `sql` on the file beside the game's own connection (triggers that refuse a write).
  void Execute(const std::string& sql) {
    KorvixGames::Database::SqliteConnection setup(provider->DatabasePath());
    setup.Execute(sql);
  }

  TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<FakeAnalyticsSystem::Journal> journal = std::make_shared<FakeAnalyticsSystem::Journal>();
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<KorvixGames::AnalyticsService> analytics;
  std::shared_ptr<KorvixGames::Credits> wallet;
  std::shared_ptr<Plumvale2::VirtualProducts::VirtualProductService> products;

 private:
  void Open() {
    provider = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
        KorvixGames::Database::DataMigrationOptions::Ignore, false);
    analytics = std::make_shared<KorvixGames::AnalyticsService>(std::make_shared<FakeLogger>());
    analytics->AddAnalyticsSystem(std::make_shared<FakeAnalyticsSystem>("backend", journal));
    wallet = std::make_shared<KorvixGames::Credits>(std::make_shared<FakeCreditsConfigProvider>(VirtualProductsCredits()),
                                                    provider, std::static_pointer_cast<KorvixGames::IAnalytics>(analytics));
    harness.Await(wallet->Init());
    products = std::make_shared<Plumvale2::VirtualProducts::VirtualProductService>(Database(), wallet, analytics);
    products->Init();
  }
  void Close() {
    if (wallet) wallet->OnApplicationQuit();
    products.reset();
    wallet.reset();
    if (provider) {
      if (auto database = std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(provider->GetDatabase(false)))
        database->Shutdown();
      provider.reset();
    }
  }
};

}  // namespace plumtest
