#pragma once

// Helpers for the economy tests (header only, so it stays out of the library).

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "economy/branch_config.h"
#include "economy/branch_product_config.h"
#include "economy/fruit_producer_drm.h"
#include "economy/i_branch_product.h"
#include "economy/i_branch_product_status_view.h"
#include "economy/i_branch_product_view.h"
#include "economy/i_branch_view.h"
#include "economy/i_game_state_on_closing.h"
#include "economy/i_produceable.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/test_harness.h"
#include "engine/utc_clock.h"
#include "foundation/application_state_relay.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"
#include "foundation/timer_listener.h"
#include "foundation/timer_system.h"
#include "storage/database_provider.h"
#include "storage/i_database.h"
#include "storage/real_world_clocks.h"
#include "storage/sql_database.h"

namespace Plumvale2::Tree::test_support {

// Seconds may run past a minute: At(0, 90) is 12:01:30.
inline engine::DateTime At(int minute, double second) {
  return engine::DateTime(2026, 1, 1, 12, minute, 0, engine::DateTimeKind::Utc).AddSeconds(second);
}

// A session-end record set by the test.
class FakeSessionEnd final : public OffGameTimer::IGameStateOnClosing {
 public:
  // Wipes the rain multiplier and the clock set-back, so SetRain and SetClockSetBack have to be
  // called after this.
  void Set(engine::DateTime quitTime, engine::DateTime resumeTime) {
    quit = quitTime;
    resume = resumeTime;
    rainMultiplier = 0;
    setBack = engine::TimeSpan::Zero();
  }
  // The last session was played with the device clock this far behind the highest time seen.
  void SetClockSetBack(engine::TimeSpan span) { setBack = span; }
  void SetRain(int multiplier, engine::DateTime endTime) {
    rainMultiplier = multiplier;
    rainEnd = endTime;
  }
  void Clear() { quit.reset(); }

  bool HasSessionEndState() const override { return quit.has_value(); }
  engine::DateTime GetLastSessionStopTime() const override { return Need(quit); }
  engine::DateTime GetSessionResumeTime() const override { return Need(resume); }
  // With a quit at 12:00, a resume at 12:10 and a set-back of 3 minutes, this gives 7 minutes.
  engine::TimeSpan GetTimeOffline() const override { return Need(resume) - Need(quit) - setBack; }
  engine::TimeSpan GetClockSetBack() const override {
    Need(quit);
    return setBack;
  }
  bool WasPowerRainActiveWhenExiting() const override {
    Need(quit);
    return rainMultiplier > 0;
  }
  // The comparison is strict: rain that ends at the very moment of the resume does not count as
  // ended offline.
  bool PowerRainEndedOffline() const override { return WasPowerRainActiveWhenExiting() && rainEnd < Need(resume); }
  engine::DateTime GetPowerRainEndTime() const override {
    Need(quit);
    return rainEnd;
  }
  int GetPowerRainMultiplier() const override {
    Need(quit);
    return rainMultiplier;
  }

 private:
  // Throws instead of handing out a default time, so a read without a record fails the test at
  // once.
  static engine::DateTime Need(const std::optional<engine::DateTime>& time) {
    if (!time) throw std::logic_error("FakeSessionEnd: no record");
    return *time;
  }
  std::optional<engine::DateTime> quit, resume;
  engine::TimeSpan setBack;
  engine::DateTime rainEnd;
  int rainMultiplier = 0;
};

// Profits shown are summed over all calls, so a test compares a total and not the latest value.
class FakeFruitView final : public engine::Component, public IBranchProductView {
 public:
  void Drop() override { ++drops; }
  void DisplayGeneratedProfit(double profit) override { shownProfit += profit; }
  void Collect() override { ++collects; }
  int drops = 0, collects = 0;
  double shownProfit = 0;
};

// The -1 starting values mean "never told", which keeps an untouched bar apart from one that was
// told 0.
class FakeStatusBar final : public engine::Component, public IBranchProductStatusView {
 public:
  void Init(float cycleTime, double stock, float fruitCycleTime, const std::string& icon, const std::string&,
            const std::string& moneyClockId, const std::string& fruitClockId) override {
    // Joined into one text so that a test can check the arguments in a single comparison.
    // std::to_string writes six decimals, so a cycle of 10 reads "10.000000". The unnamed string
    // argument is left out.
    initText = std::to_string(cycleTime) + " " + std::to_string(stock) + " " + std::to_string(fruitCycleTime) + " " +
               icon + " " + moneyClockId + " " + fruitClockId;
    timeRate = cycleTime;
    shownStock = stock;
  }
  void ActivateNextUpgrade(bool enabled) override { upgradeEnabled.push_back(enabled); }
  void UpdateTotalProfitStatus(double stock) override { shownStock = stock; }
  void UpdateVisualStatus(int fruitCount, int capacityShown) override {
    fruits = fruitCount;
    capacity = capacityShown;
  }
  void SetTimeRate(float value) override { timeRate = value; }

  std::string initText;
  // Every call is kept in order, so a test sees each switch of the button and not just its last
  // state.
  std::vector<bool> upgradeEnabled;
  double shownStock = -1;
  int fruits = -1, capacity = -1;
  float timeRate = -1;
};

// Keeps the callbacks it is given so that Touch() can play the player's part. Feedback amounts are
// listed in call order, and slotsShown stays -1 until the slots are set up, even if with no
// products.
class FakeBranchView final : public engine::Component, public IBranchView {
 public:
  void SetOnReceiveTouch(std::function<void()> action) override { onReceiveTouch = std::move(action); }
  void SetOnClearTree(std::function<void()> action) override { onClearTree = std::move(action); }
  void SetBranchProductStatusUI(engine::Handle<IBranchProductStatusView> bar) override { statusBar = bar; }
  void SetProductConfig(std::shared_ptr<const BranchProductConfig> config) override { productConfig = config; }
  engine::Vector3 GetUpgradeButtonPosition() const override { return anchor; }
  void TriggerFXCurrencyFeedback(double amount) override { feedback.push_back(amount); }
  void TriggerFXCurrencyAddedFeedback(double amount) override { addedFeedback.push_back(amount); }
  void InitProductSlots(const std::vector<std::shared_ptr<BranchProduct>>& products) override {
    slotsShown = static_cast<int>(products.size());
  }
  void AddNewProduct(const std::shared_ptr<IBranchProduct>&) override { ++productsAdded; }

  void Touch() const {
    // Calling an empty std::function throws, so a touch before a callback is set does nothing.
    if (onReceiveTouch) onReceiveTouch();
  }

  std::function<void()> onReceiveTouch, onClearTree;
  engine::Handle<IBranchProductStatusView> statusBar;
  std::shared_ptr<const BranchProductConfig> productConfig;
  engine::Vector3 anchor{1, 2, 3};
  std::vector<double> feedback, addedFeedback;
  int slotsShown = -1, productsAdded = 0;
};

// A branch of money cycle `timeRate` s whose fruit, credit "Fruit_<name>", grows every `fruitTime` s.
inline std::shared_ptr<const BranchConfig> MakeBranchConfig(std::string name, int timeRate = 10, double baseProfit = 1,
                                                            float fruitTime = 20, int fruitCapacity = 3) {
  auto fruit = std::make_shared<BranchProductConfig>();
  fruit->Name = "Fruit" + name;
  fruit->ProductId = "Fruit_" + name;
  fruit->BaseTime = fruitTime;
  fruit->AutoCollectTime = 1;
  fruit->icon = "icon_" + name;
  auto config = std::make_shared<BranchConfig>();
  // Moved only now, because the fruit's name, id and icon above are built from it.
  config->Name = std::move(name);
  config->BaseCost = 100;
  config->UpgradeCoefficient = 1.07;
  config->BaseProfit = baseProfit;
  config->TimeRate = timeRate;
  config->ProductConfig = fruit;
  config->VisualProductsCapacity = fruitCapacity;
  return config;
}

// The pieces a branch stands on, as start-up makes them: the game database, the timer system
// with its clocks stored there, the session-end record (a fake) and an application relay, all
// in the service locator. Restart() quits and relaunches on the same files.
class EconomyTestWorld {
 public:
  // The locator and the threading state are shared by the whole process, so leftovers of an
  // earlier test are cleared before Launch registers anything. Log output to stderr stays off
  // until the destructor turns it on again.
  EconomyTestWorld() {
    engine::Log::SetStderrEnabled(false);
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    Launch();
  }
  ~EconomyTestWorld() {
    Close();
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    engine::Log::SetStderrEnabled(true);
  }
  EconomyTestWorld(const EconomyTestWorld&) = delete;
  EconomyTestWorld& operator=(const EconomyTestWorld&) = delete;

  // The application quits (its handlers save), then the game opens again on the same files.
  void Restart() {
    // The harness goes first, while the services are still registered and the database is open, so
    // that the quit handlers can save. Close then shuts the database down before Launch opens the
    // same file.
    harness.Restart();
    Close();
    KorvixGames::ThreadingUtility::ResetForTests();
    Launch();
  }

  // What the economy does on a producer's OnProductionUpdate: the row written whole.
  void PersistFruits(IProduceable& producer) {
    // The result is dropped on purpose: this does not await the write.
    static_cast<void>(database->InsertData(::GameEconomy::FruitProducerDRM{
        producer.ProducerId(), producer.ProductionCapacity(), producer.ProducedAmount()}));
  }

  std::optional<::GameEconomy::FruitProducerDRM> StoredFruitRow(const std::string& id) {
    return harness.Await(database->GetObjectOrDefault<::GameEconomy::FruitProducerDRM>("Id", id));
  }

  // Declared first, so it is built before Launch needs its data folder and destroyed after the
  // members below.
  engine::TestHarness harness;
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<KorvixGames::Database::IDatabase> database;
  std::shared_ptr<Timer::TimerSystem> timers;
  // Made once with the world and not in Launch, so a record set before Restart() is what the
  // relaunched game finds. It starts with no record.
  std::shared_ptr<FakeSessionEnd> sessionEnd = std::make_shared<FakeSessionEnd>();
  // Not owned here. Each Launch makes a new one, so read it again after Restart() instead of
  // keeping a copy.
  KorvixGames::ApplicationStateRelay* relay = nullptr;

 private:
  void Launch() {
    provider = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
        KorvixGames::Database::DataMigrationOptions::Ignore, false);
    database = provider->GetDatabase(false);
    // The database comes before the timers, whose clocks are stored in it.
    ServiceLocator::GameServices::RegisterService<KorvixGames::Database::IDatabase>(database);
    auto* listener = engine::GameObject::Create("Startup")->AddComponent<Timer::TimerListener>();
    timers = std::make_shared<Timer::TimerSystem>(&KorvixGames::Clock::RealWorldClocks::CreateForGameDatabase);
    // Awaited before registration, so nothing can look up a timer system that is still loading.
    harness.Await(timers->Init(listener));
    ServiceLocator::GameServices::RegisterService<Timer::ITimerSystem>(timers);
    ServiceLocator::GameServices::RegisterService<OffGameTimer::IGameStateOnClosing>(sessionEnd);
    relay = engine::GameObject::Create("ApplicationState")->AddComponent<KorvixGames::ApplicationStateRelay>();
  }
  void Close() {
    // The locator and this world let go of the timers before the database shuts down, since the
    // timers' clocks live in it.
    ServiceLocator::GameServices::Clear();
    timers.reset();
    // The cast gives null for an empty pointer or another kind of database, and the shutdown is
    // then skipped.
    if (auto sql = std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(database)) sql->Shutdown();
    database.reset();
    provider.reset();
  }
};

}  // namespace Plumvale2::Tree::test_support
