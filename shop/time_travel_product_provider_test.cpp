/*
 * Checks what a time-travel product pays: the profit of the active branches over the preset's
 * seconds, credited as soft currency and shown by one feedback effect. AddBranch puts real
 * branches into a stub economy, Provider builds the grant from preset rows, and OnProductPurchased
 * is then called directly, without a shop or a store. The results are read from the fake wallet,
 * its journal and the recorded feedback. The provider shares the economy and the wallet with the
 * fixture, so branches have to be in place before the purchase, not before the provider is built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "economy/branch.h"
#include "economy/branch_drm.h"
#include "economy/economy_test_world.h"
#include "economy/fruit_producer_drm.h"
#include "economy/fruits_producer.h"
#include "economy/i_game_economy_controller.h"
#include "foundation/game_services.h"
#include "hud/i_feedback_trigger.h"
#include "shop/shop_presets.h"
#include "shop/shop_product_providers.h"
#include "storage/fake_credits.h"

namespace {

using Plumvale2::Shop::ProductType;
using Plumvale2::Shop::ShopProduct;
using Plumvale2::Shop::Products::TimeTravelProductProvider;
using Plumvale2::Tree::Branch;

// Only the active branches matter to the grant; the rest of the economy is never reached.
class FixedBranchesEconomy final : public GameEconomy::IGameEconomyController {
 public:
  // Filled by the fixture's AddBranch and handed out as it stands, so a test decides exactly which
  // branches count as active.
  BranchList branches;

  BranchList GetActiveBranches() const override { return branches; }

  engine::Task<void> Init() override { return engine::Task<void>::CompletedTask(); }
  void Reset() override {}
  double GetLastActiveBranchProfit() override { return Unused<double>(); }
  double GetLastActiveBranchProfitPerTier(int) override { return Unused<double>(); }
  TierList GetActiveTiers() const override { return Unused<TierList>(); }
  std::shared_ptr<Plumvale2::Tree::TreeTier> GetCurrentTier() const override { return Unused<std::shared_ptr<Plumvale2::Tree::TreeTier>>(); }
  int GetCurrentTierIndex() const override { return Unused<int>(); }
  void UpgradeTree() override { Unused<int>(); }
  int GetRankToUnlockNextBranch() const override { return Unused<int>(); }
  bool GetTreeUpgradeUnlockState() const override { return Unused<bool>(); }
  double GetTreeUpgradeCost() const override { return Unused<double>(); }
  BranchList GetTierActiveBranches(int) const override { return Unused<BranchList>(); }
  bool HasActiveBranch() const override { return !branches.empty(); }
  std::shared_ptr<Plumvale2::Tree::MotherTree> MotherTree() const override { return nullptr; }
  void SetMotherTree(std::shared_ptr<Plumvale2::Tree::MotherTree>) override { Unused<int>(); }
  engine::EventView<>& OnUpgradeTree() override { return Unused<engine::EventView<>&>(); }
  std::function<void()>& OnUpgradeTreeFinished() override { return Unused<std::function<void()>&>(); }
  engine::EventView<double>& OnChangeCashValue() override { return Unused<engine::EventView<double>&>(); }
  std::shared_ptr<Branch> GetNextBranch() const override { return nullptr; }
  engine::EventView<>& OnUpgradeTier() override { return Unused<engine::EventView<>&>(); }
  engine::EventView<int>& OnUpgradeStage() override { return Unused<engine::EventView<int>&>(); }
  std::shared_ptr<GameEconomy::IUpgradable> TouchCollectController() const override { return nullptr; }
  std::shared_ptr<GameEconomy::Analytics::EconomyAnalytics> Analytics() const override { return nullptr; }
  std::shared_ptr<GameEconomy::Analytics::EconomyStatistics> Statistics() const override { return nullptr; }
  Plumvale2::PowerRain::PowerRainController* PowerRainController() const override { return nullptr; }
  double GetTotalOfflineProfit() override { return Unused<double>(); }
  int GetTotalTimePassedOffline() const override { return Unused<int>(); }
  void ProcessOfflineReward() override { Unused<int>(); }
  void DoubleManagerOfflineGains() override { Unused<int>(); }
  void ProcessCollectorUpgrade(double) override { Unused<int>(); }
  void ProcessMoneyCollected(double) override { Unused<int>(); }
  double GetBirdSoftCurrencyReward(int, int) override { return Unused<double>(); }
  void ProcessBirdSoftCurrencyReward(int, int) override { Unused<int>(); }
  void ProcessBirdHardCurrencyReward(double) override { Unused<int>(); }
  int GetBranchTierId(const std::string&) const override { return Unused<int>(); }
  void CollectFruit(const std::string&, int) override { Unused<int>(); }
  void SendUpgradesAnalytics() override { Unused<int>(); }
  const Plumvale2::OffGameTimer::IPowerRainStateSource* PowerRainStateSource() const override { return nullptr; }

 private:
  // Gives a body to members the grant must not reach. As it never returns, T can be a reference
  // type with no object behind it, and void members may pass any type. It throws logic_error,
  // which the runtime_error handler for a missing preset row does not catch, so the two cannot be
  // confused.
  template <typename T>
  [[noreturn]] static T Unused() {
    throw std::logic_error("the time-travel grant reached an economy operation it should not need");
  }
};

// Keeps the arguments of each notification in order. The finish callback is noted but never run,
// so a payment that waited for the effect to end would not reach the wallet in these tests.
class RecordingFeedback final : public FeedbackValueEffect::IFeedbackTrigger {
 public:
  struct Note {
    std::string effect, value;
    double amount;
    bool hasCallback;
  };
  std::vector<Note> notes;

  bool RegisterFeedbackValue(const std::string&, double) override { return true; }
  void UnregisterFeedbackValue(const std::string&) override {}
  std::shared_ptr<FeedbackValueEffect::FeedbackValue> GetFeedbackValue(const std::string&) override { return nullptr; }
  bool RegisterFeedbackEffect(const std::string&, FeedbackValueEffect::IFeedbackEffect*) override { return true; }
  void UnregisterFeedbackEffect(const std::string&) override {}
  void NotifyFeedback(const std::string& effect, const std::string& value, double amount,
                      std::function<void()> finish) override {
    notes.push_back({effect, value, amount, static_cast<bool>(finish)});
  }
};

// The overseers' boost: must not enter what time travel pays.
class TripleBonus final : public Plumvale2::Tree::IBranchBonusProvider {
 public:
  double GetMultiplier() override { return 3; }
};

// The state of one branch: seconds per cycle, profit per cycle at level 1, level, and the number
// of times milestones have doubled the profit. For example {10, 2, 3, 2} earns 2 x 3 x 4 = 24
// every 10 seconds.
struct BranchSetup {
  int timeRate;
  double baseProfit;
  int level;
  int milestone;
};

class TimeTravelProductProviderTest : public testing::Test {
 public:
  plumtest::EconomyTestWorld world;
  std::shared_ptr<FixedBranchesEconomy> economy = std::make_shared<FixedBranchesEconomy>();
  // Shared with the wallet, which writes its credits here as text. An empty journal therefore
  // shows that nothing was credited at all, which a balance of 0 could not.
  std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<plumtest::FakeCredits> wallet = std::make_shared<plumtest::FakeCredits>(journal);
  std::shared_ptr<RecordingFeedback> feedback = std::make_shared<RecordingFeedback>();
  // Holds the producers for the life of the fixture, whatever hold the branches take on them.
  std::vector<std::shared_ptr<Plumvale2::Tree::FruitsProducer>> producers;

  void SetUp() override {
    // The provider's constructor takes presets, economy and wallet, so the feedback has to be
    // found through the registry.
    ServiceLocator::GameServices::RegisterService<FeedbackValueEffect::IFeedbackTrigger>(feedback);
  }

  std::shared_ptr<Branch> AddBranch(const BranchSetup& setup,
                                    std::vector<std::shared_ptr<Plumvale2::Tree::IBranchBonusProvider>> bonuses = {}) {
    // The name comes from the number of branches already added, B0, B1 and so on, which keeps
    // names distinct within one economy. Clearing the branches starts the numbering again.
    const auto config = plumtest::MakeBranchConfig("B" + std::to_string(economy->branches.size()), setup.timeRate,
                                                   setup.baseProfit);
    auto producer = std::make_shared<Plumvale2::Tree::FruitsProducer>(
        config->Name, config->ProductConfig, GameEconomy::FruitProducerDRM{config->Name + "_Fruit", 0, 0},
        config->VisualProductsCapacity);
    producers.push_back(producer);
    // The saved state takes the milestone before the level, the reverse of BranchSetup. The
    // milestone is given directly and not worked out from the level, so level 3 can go with
    // milestone 2. The cast is needed because braces do not allow an int variable to narrow to
    // float.
    auto branch = std::make_shared<Branch>(
        config,
        GameEconomy::BranchDRM{config->Name, true, static_cast<float>(setup.timeRate), setup.milestone, setup.level, 0},
        std::vector<int>{10, 25, 50}, producer, std::move(bonuses));
    economy->branches.push_back(branch);
    return branch;
  }

  // Each call makes its own presets, so a test can choose the rows without affecting another
  // provider.
  TimeTravelProductProvider Provider(std::vector<Shop::Configs::TimeTravelParams> rows) {
    auto presets = std::make_shared<Shop::Configs::ShopPresets>();
    presets->TimeTravelParams = std::move(rows);
    return TimeTravelProductProvider(presets, economy, wallet);
  }

  // Sets just the id, which selects the preset row, and the type, which decides whether the
  // provider acts; the cost plays no part in the grant.
  static ShopProduct Product(std::string id, ProductType type = ProductType::TimeTravel) {
    ShopProduct product;
    product.ProductId = std::move(id);
    product.ProductType = type;
    return product;
  }
};

TEST_F(TimeTravelProductProviderTest, PaysEachActiveBranchsProfitWithoutBonusOverTheTravelledTime) {
  struct Case {
    std::string name;
    std::vector<BranchSetup> branches;
    double seconds;
    // In the fraction row 60 seconds are 60 / 7, about 8.57 cycles, and rounding down to 8 would
    // fail. In the sum row 120 seconds give the first branch 12 cycles of 1 and the second 30
    // cycles of 20, so 12 + 600 = 612.
    double expected;
  };
  // Profit per cycle = base x level x 2^milestone; cycles = seconds / the configured cycle.
  const std::vector<Case> cases = {
      {"one branch, whole cycles", {{10, 2, 3, 0}}, 3600, 2 * 3 * 360.0},
      {"milestones double", {{10, 2, 3, 2}}, 3600, 2 * 3 * 4 * 360.0},
      {"part of a cycle counts as a fraction", {{7, 1, 1, 0}}, 60, 60.0 / 7},
      {"a sum over the branches", {{10, 1, 1, 0}, {4, 5, 2, 1}}, 120, 12.0 + 5 * 2 * 2 * 30.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share the fixture, so branches, balances and notes are emptied to keep one row's
    // payment out of the next.
    economy->branches.clear();
    wallet->balances.clear();
    feedback->notes.clear();
    for (const auto& setup : c.branches) AddBranch(setup);
    // The unrelated row comes first on purpose: taking the first row instead of matching the id
    // would pay for 1 second, 0.6 instead of 2160 in the first case.
    auto provider = Provider({{"other", 1}, {"tt", c.seconds}});

    provider.OnProductPurchased(Product("tt"));

    EXPECT_DOUBLE_EQ(wallet->GetCreditValue("SC"), c.expected);
    // One note is expected for the whole sum, not one per branch. ASSERT stops here if there is
    // none, before the list is indexed.
    ASSERT_EQ(feedback->notes.size(), 1u);
    EXPECT_EQ(feedback->notes[0].effect, "ShopCurrencyFeedback");
    EXPECT_EQ(feedback->notes[0].value, "SoftCurrency");
    EXPECT_DOUBLE_EQ(feedback->notes[0].amount, c.expected);
  }
}

TEST_F(TimeTravelProductProviderTest, CreditsSoftCurrencyWithTheShopPlacement) {
  AddBranch({10, 1, 1, 0});
  auto provider = Provider({{"tt", 100}});
  provider.OnProductPurchased(Product("tt"));
  // 100 seconds are 10 cycles of 1. Comparing the whole journal checks the currency, amount and
  // placement, and also that there was a single credit.
  EXPECT_EQ(*journal, (std::vector<std::string>{"SC +10 IAP"}));
}

TEST_F(TimeTravelProductProviderTest, NeitherOverseerBoostNorPowerRainEntersThePayout) {
  auto branch = AddBranch({10, 2, 1, 0}, {std::make_shared<TripleBonus>()});
  branch->SpeedupTimerWithBonus(4);
  auto provider = Provider({{"tt", 100}});
  provider.OnProductPurchased(Product("tt"));
  // The branch earns 2 per 10 seconds, so 100 seconds pay 20. The multiplier of 3 would make it
  // 60, and the speed-up must not change the cycle length used either.
  EXPECT_DOUBLE_EQ(wallet->GetCreditValue("SC"), 20);
}

// With no branches the sum is 0. The wallet must then not be called, not even with 0, while the
// player still gets the effect.
TEST_F(TimeTravelProductProviderTest, NoActiveBranchLeavesTheWalletAndStillPlaysTheFeedbackWithZero) {
  auto provider = Provider({{"tt", 3600}});
  provider.OnProductPurchased(Product("tt"));
  EXPECT_TRUE(journal->empty());
  EXPECT_EQ(wallet->GetCreditValue("SC"), 0);
  ASSERT_EQ(feedback->notes.size(), 1u);
  EXPECT_EQ(feedback->notes[0].effect, "ShopCurrencyFeedback");
  EXPECT_EQ(feedback->notes[0].amount, 0);
}

TEST_F(TimeTravelProductProviderTest, OtherKindsAreIgnoredAndAMissingPresetRowThrows) {
  AddBranch({10, 1, 1, 0});
  auto provider = Provider({{"tt", 100}});
  // These products carry the id that does have a preset row, so their type alone can be the reason
  // they are skipped.
  for (auto type : {ProductType::NoAds, ProductType::HardCurrency, ProductType::Gacha})
    provider.OnProductPurchased(Product("tt", type));
  EXPECT_TRUE(journal->empty());
  EXPECT_TRUE(feedback->notes.empty());

  try {
    // The missing row has to be noticed before anything is paid, and the error must name the
    // product so that the faulty entry can be found.
    provider.OnProductPurchased(Product("unknown"));
    FAIL() << "a time-travel product without a preset row must not grant";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("unknown"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(journal->empty());
}

}  // namespace
