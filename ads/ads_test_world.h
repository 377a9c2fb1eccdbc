#pragma once

// Helpers for the ads tests (header only, so it stays out of the library).

#include <memory>
#include <string>
#include <vector>

#include "engine/test_harness.h"
#include "foundation/i_analytics.h"
#include "storage/database_provider.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace plumtest {

// The facade seen as a list of calls: events with their parameters, and ad revenue as
// "LogAdImpression" with value, currency, network, unit and placement.
class RecordingAnalytics final : public KorvixGames::IAnalytics {
 public:
  struct Call {
    std::string name;
    std::vector<KorvixGames::AnalyticsParameter> parameters;
  };

  void SetScreen(const std::string&) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void LogPurchase(const std::string&, const KorvixGames::Product&, bool) override {}
  void SendEvent(const std::string& eventName,
                 const std::vector<KorvixGames::AnalyticsParameter>& eventParameters) override {
    calls.push_back({eventName, eventParameters});
  }
  void LogAdImpression(double value, const std::string& currencyCode, const std::string& adNetwork,
                       const std::string& unitId, const std::string& placementId) override {
    calls.push_back({"LogAdImpression",
                     {{"value", value}, {"currency", currencyCode}, {"network", adNetwork}, {"unit", unitId},
                      {"placement", placementId}}});
  }
  std::string GenerateUniqueString() override { return "request-" + std::to_string(++uniqueStrings); }

  // The calls of one event name, in order.
  std::vector<Call> Named(const std::string& name) const {
    std::vector<Call> found;
    for (const auto& call : calls)
      if (call.name == name) found.push_back(call);
    return found;
  }
  // The names of every call, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.name);
    return names;
  }

  std::vector<Call> calls;
  int uniqueStrings = 0;
};

// A parameter's value as text: "key=value".
inline std::vector<std::string> ParameterTexts(const RecordingAnalytics::Call& call) {
  std::vector<std::string> texts;
  for (const auto& parameter : call.parameters) texts.push_back(parameter.ToString());
  return texts;
}

// A harness, the analytics facade's recording and a game database over a data folder of its
// own. Restart() quits and relaunches on the same files.
class AdsTestWorld {
 public:
  AdsTestWorld() { Open(); }
  ~AdsTestWorld() { Close(); }
  AdsTestWorld(const AdsTestWorld&) = delete;
  AdsTestWorld& operator=(const AdsTestWorld&) = delete;

  void Restart() {
    Close();
    harness.Restart();
    Open();
  }

  TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<KorvixGames::Database::IDatabase> database;

 private:
  void Open() {
    provider = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
        KorvixGames::Database::DataMigrationOptions::Ignore, false);
    database = provider->GetDatabase(false);
  }
  void Close() {
    if (auto sql = std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(database)) sql->Shutdown();
    database.reset();
    provider.reset();
  }
};

}  // namespace plumtest
