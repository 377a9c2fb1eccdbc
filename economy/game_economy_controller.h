#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "economy/fruit_producer_drm.h"
#include "economy/i_game_economy_controller.h"
#include "economy/milestones_config.h"
#include "economy/tree_config.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/task.h"
#include "foundation/application_state_relay.h"

namespace KorvixGames {
class ICredits;
}
namespace KorvixGames::Database {
class IDatabase;
}
namespace KXUnity::Events {
class IEventManager;
}
namespace KxAudioService {
class IAudioService;
}
namespace Plumvale2::Tree {
class BranchClockWriter;
class IProduceable;
class Trunk;
struct MotherBranchConfig;
}  // namespace Plumvale2::Tree

namespace GameEconomy {

class IAutomaticCollector;
class MoneyCollector;
struct BranchDRM;
struct StageDRM;
struct TierDRM;

// The economy service. Init reads the tree's configuration and the saved rows and builds the
// tree model with its branches, fruit producers and touch collector; afterwards it grows the
// tree, takes money by touch, pays the offline, overseer and little-bird rewards, follows the
// power rain, and writes its rows whenever the tree grows, a branch is upgraded, fruit changes,
// and the application loses focus or quits. Writes are queued without waiting; the model in
// memory is the truth while the game runs. Main thread only.
//
// Kills: a change that is paid for or paid out (a level, a growth, fruit, a reward) is written in
// one request with the wallet's balances, so a kill keeps both or neither. Every save of the
// wallet, the delayed one after swipes included, carries the money's state the next start pays
// offline time from (WriteMoneyState), so money taken from a branch is never stored twice. While
// Init builds the tree and counts the offline pay nothing of it is written: the first save after
// Init writes all of it at once.
//
// Needs in the service locator: IDatabase, ICredits, IAnalytics, IEventManager, ITimerSystem
// (initialised) and IAutomaticCollector; IAudioService, IQuestManager, IOverseerService and
// IGameStateOnClosing are used when present.
class GameEconomyController final : public IGameEconomyController {
 public:
  static constexpr const char* SCCredit = "SC";
  static constexpr const char* HCCredit = "HC";
  static constexpr const char* BRANCH_MILESTONES_CONFIG_PATH = "Configs/BranchMilestonesConfig";
  static constexpr const char* MONEY_COLLECTOR_MILESTONES_CONFIG_PATH = "Configs/MoneyCollectorMilestonesConfig";
  static constexpr const char* ID_KEY = "Id";

  static constexpr const char* BirdSoftCurrencyPlacement = "little_bird_collect";
  static constexpr const char* BirdHardCurrencyPlacement = "little_bird_collect_hc";

  // Does nothing else: loading is Init. Given `application`, Init listens to its focus changes
  // and quit (also to store every branch's money clock); without one the handlers below are
  // called by whoever hears the application.
  explicit GameEconomyController(KorvixGames::ApplicationStateRelay* application = nullptr);
  ~GameEconomyController() override;
  GameEconomyController(const GameEconomyController&) = delete;
  GameEconomyController& operator=(const GameEconomyController&) = delete;

  // IGameEconomyController
  engine::Task<void> Init() override;
  void Reset() override;
  double GetLastActiveBranchProfit() override;
  double GetLastActiveBranchProfitPerTier(int tierIndex) override;
  TierList GetActiveTiers() const override;
  std::shared_ptr<Plumvale2::Tree::TreeTier> GetCurrentTier() const override;
  int GetCurrentTierIndex() const override;
  void UpgradeTree() override;
  int GetRankToUnlockNextBranch() const override;
  bool GetTreeUpgradeUnlockState() const override;
  double GetTreeUpgradeCost() const override;
  BranchList GetActiveBranches() const override;
  BranchList GetTierActiveBranches(int tierIndex) const override;
  bool HasActiveBranch() const override;
  std::shared_ptr<Plumvale2::Tree::MotherTree> MotherTree() const override { return motherTree; }
  void SetMotherTree(std::shared_ptr<Plumvale2::Tree::MotherTree> tree) override { motherTree = std::move(tree); }
  engine::EventView<>& OnUpgradeTree() override { return onUpgradeTree; }
  std::function<void()>& OnUpgradeTreeFinished() override { return onUpgradeTreeFinished; }
  engine::EventView<double>& OnChangeCashValue() override { return onChangeCashValue; }
  std::shared_ptr<Plumvale2::Tree::Branch> GetNextBranch() const override;
  engine::EventView<>& OnUpgradeTier() override { return onUpgradeTier; }
  engine::EventView<int>& OnUpgradeStage() override { return onUpgradeStage; }
  std::shared_ptr<::GameEconomy::IUpgradable> TouchCollectController() const override;
  std::shared_ptr<::GameEconomy::Analytics::EconomyAnalytics> Analytics() const override { return economyAnalytics; }
  std::shared_ptr<::GameEconomy::Analytics::EconomyStatistics> Statistics() const override {
    return economyStatistics;
  }
  Plumvale2::PowerRain::PowerRainController* PowerRainController() const override { return powerRain.get(); }
  double GetTotalOfflineProfit() override;
  int GetTotalTimePassedOffline() const override;
  void ProcessOfflineReward() override;
  void DoubleManagerOfflineGains() override;
  void ProcessCollectorUpgrade(double cost) override;
  void ProcessMoneyCollected(double amount) override;
  double GetBirdSoftCurrencyReward(int currencyMultiplier, int adMultiplier) override;
  void ProcessBirdSoftCurrencyReward(int currencyMultiplier, int adMultiplier) override;
  void ProcessBirdHardCurrencyReward(double amount) override;
  int GetBranchTierId(const std::string& branchName) const override;
  void CollectFruit(const std::string& fruitId, int amount) override;
  void SendUpgradesAnalytics() override;
  const Plumvale2::OffGameTimer::IPowerRainStateSource* PowerRainStateSource() const override {
    return powerRainStateSource.get();
  }

  // Clears the events and removes every handler that Init added; nothing in the game calls it.
  void Dispose();

  // Writes, each an insert-or-replace that nobody awaits.
  void PersistTreeProgression();
  // The tier row, then one row per stage of the tier.
  void PersistTierProgression(const Plumvale2::Tree::TreeTier& tier);
  void PersistBranchProgression(Plumvale2::Tree::Branch& branch);
  // The tree row, every active tier with all its stages, every active branch.
  void PersistAllTreeData();
  // The producer's row (its handler of OnProductionUpdate), with the wallet after a fruit went
  // there; nothing during Init.
  void PersistFruitsProduction(Plumvale2::Tree::IProduceable& producer);
  void PersistFruitRow(Plumvale2::Tree::IProduceable& producer);

  // What the next start pays offline time from: every active branch's row and its fruit row,
  // and the branches' clocks. Raised with every save of the wallet; nothing before Init is done.
  void WriteMoneyState();
  // `writes`, then the wallet's balances (with the money's state), in one request.
  void WriteWithWallet(const std::function<void()>& writes);

  // Focus loss only: OnLoseFocusOrQuit.
  void ApplicationOnFocusChanged(bool hasFocus);
  // The money's state (every active branch's row among it) with the wallet, then
  // "collect_behaviour".
  void OnLoseFocusOrQuit();

  // Handlers of the branches, tree tops, fruit producers, wallet and power rain.
  // A level bought: the branch's row with the wallet.
  void OnBranchUpgraded(Plumvale2::Tree::Branch& branch);
  // A touch: the touch collector's capacity taken from the branch into "SC".
  void ProcessBranchAction(Plumvale2::Tree::Branch& branch);
  // The branch's tier counts as collected on by touch.
  void RegisterCollect(Plumvale2::Tree::Branch& branch);
  void ProcessTopBranchAction(double amount);
  void AddFruitToWallet(const std::string& fruitId, int amount);
  void ListenToCurrencyChange(const std::string& creditId);
  // Active branches run their cycles shortened by `multiplier`; the touch capacity is
  // `multiplier` times its own. A repeated start within one rain (focus regained) sets the same
  // values again rather than multiplying them once more.
  void PowerRainBonusStarted(int multiplier);
  void PowerRainBonusEnded(int multiplier);
  // Money into "SC" with placement "tree_interactions".
  void AddResources(double amount);

 private:
  engine::Task<void> LoadTree();
  engine::Task<void> LoadMoneyCollector();
  std::shared_ptr<Plumvale2::Tree::TreeTier> LoadTier(int tierIndex);
  std::vector<Plumvale2::Tree::Trunk> LoadBranches(int tierIndex, int stageIndex);
  std::shared_ptr<Plumvale2::Tree::Branch> CreateBranch(const Plumvale2::Tree::MotherBranchConfig& slot,
                                                        const BranchDRM& row, int stageIndex);
  std::shared_ptr<Plumvale2::Tree::IProduceable> GetFruitsProducer(const Plumvale2::Tree::BranchConfig& branchConfig);

  // Every money change of the economy: the wallet, then the Collect quest action for a gain.
  void ProcessCredits(double amount, const std::string& placement);
  void SendQuestAction(const char* act, const char* context, const char* goal, double amount) const;
  void PlaySound(const char* soundName) const;
  void SendTierUpgradeAnalytics();
  // Each trunk's branches of the tier's current stage up to the trunk's first inactive one.
  void CollectActiveBranches(const Plumvale2::Tree::TreeTier& tier, BranchList& into) const;
  const Plumvale2::Tree::TreeTier& RequireTier(int tierIndex) const;
  const Plumvale2::Tree::MotherTree& RequireTree() const;

  std::shared_ptr<Plumvale2::Tree::MotherTree> motherTree;
  engine::Event<> onUpgradeTree;
  std::function<void()> onUpgradeTreeFinished;
  engine::Event<> onUpgradeTier;
  engine::Event<int> onUpgradeStage;
  engine::Event<double> onChangeCashValue;

  std::shared_ptr<KorvixGames::Database::IDatabase> database;
  Plumvale2::Tree::TreeConfig treeConfig;
  std::shared_ptr<MoneyCollector> moneyCollector;
  std::unique_ptr<Plumvale2::PowerRain::PowerRainController> powerRain;
  std::unique_ptr<Plumvale2::OffGameTimer::IPowerRainStateSource> powerRainStateSource;
  std::shared_ptr<KorvixGames::ICredits> credits;
  Plumvale2::Tree::MilestonesConfig milestonesConfig;
  Plumvale2::Tree::MilestonesConfig moneyCollectorMilestonesConfig;
  std::map<std::string, std::shared_ptr<Plumvale2::Tree::Branch>, std::less<>> branchesByName;
  std::map<std::string, int, std::less<>> branchTiers;
  std::shared_ptr<KXUnity::Events::IEventManager> eventManager;
  std::shared_ptr<::GameEconomy::Analytics::EconomyAnalytics> economyAnalytics;
  std::shared_ptr<::GameEconomy::Analytics::EconomyStatistics> economyStatistics;
  std::shared_ptr<KxAudioService::IAudioService> audioService;
  std::shared_ptr<IAutomaticCollector> automaticCollector;

  engine::Handle<KorvixGames::ApplicationStateRelay> application;
  std::unique_ptr<Plumvale2::Tree::BranchClockWriter> branchClockWriter;

  // Loading state, dropped once the tree is built.
  struct LoadedRows;
  std::unique_ptr<LoadedRows> loadedRows;

  // The handlers Init added to the rain, the wallet and the application.
  std::vector<engine::Subscription> subscriptions;
  // From the first read of the rows to the end of Init: the offline pay is being counted.
  bool loading = false;
  // Producers whose fruit reached the wallet since their row was last written.
  std::set<std::string, std::less<>> fruitCollected;
};

}  // namespace GameEconomy
