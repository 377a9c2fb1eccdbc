/*
 * Builds the tree of tiers, stages, trunks and branches from its config and the saved rows, then
 * connects it to the wallet, the collectors, power rain, quests and analytics through events. Init
 * has to run first: it fetches the services, loads the tree while `loading` holds writes back, and
 * only then subscribes to the wallet and the application. A touch on a branch returns here as an
 * event, becomes a money amount and reaches the wallet through ProcessCredits; the wallet's change
 * event then goes out to the branches as the new cash value. Growth and upgrades are written in
 * one scope with the balances.
 */
#include "economy/game_economy_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "audio/i_audio_service.h"
#include "audio/sound_names.h"
#include "economy/i_automatic_collector.h"
#include "economy/branch.h"
#include "economy/branch_clock_writer.h"
#include "economy/branch_drm.h"
#include "economy/credit_placements.h"
#include "economy/economy_analytics.h"
#include "economy/economy_statistics.h"
#include "economy/fruits_producer.h"
#include "economy/i_game_state_on_closing.h"
#include "economy/i_upgradable.h"
#include "economy/money_collector.h"
#include "economy/money_collector_drm.h"
#include "economy/mother_tree.h"
#include "economy/overseer_bonus_provider.h"
#include "economy/power_rain_state_source.h"
#include "economy/stage_drm.h"
#include "economy/tier_drm.h"
#include "economy/top_branch.h"
#include "economy/tree_configs_provider.h"
#include "economy/tree_drm.h"
#include "economy/tree_tier.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "engine/spawn.h"
#include "features/power_rain_controller.h"
#include "foundation/events/quest_action_event.h"
#include "foundation/game_services.h"
#include "foundation/i_analytics.h"
#include "foundation/i_event_manager.h"
#include "foundation/i_timer_system.h"
#include "quests/i_quest_manager.h"
#include "quests/quest_act_type.h"
#include "quests/quest_constants.h"
#include "quests/quest_context.h"
#include "quests/quest_goal.h"
#include "storage/i_credits.h"
#include "storage/i_database.h"
#include "storage/one_request_scope.h"

// The game namespaces this file names most, by their short names (docs/architecture.md).
namespace Tree = Plumvale2::Tree;
namespace OffGameTimer = Plumvale2::OffGameTimer;

namespace GameEconomy {

using Plumvale2::Audio::SoundNames;
using Plumvale2::GameQuests::QuestConstants;
using Tree::Branch;
using Tree::TierStage;
using Tree::TreeTier;
using Tree::Trunk;
using ServiceLocator::GameServices;

namespace {

// Both arguments reach emplace as references, and a pair builds its key before its value, so the
// id is copied before the row is moved from. Rows {a, 1}, {b, 2}, {a, 3} give a -> 1 and b -> 2.
template <typename Row>
std::map<std::string, Row, std::less<>> ById(std::vector<Row> rows) {
  std::map<std::string, Row, std::less<>> byId;
  // The first row of an id wins, as a scan for the first match would find it.
  for (auto& row : rows) byId.emplace(row.Id, std::move(row));
  return byId;
}

}  // namespace

// Every progress row, read once per table before the tree is built.
struct GameEconomyController::LoadedRows {
  // All six maps are keyed by the row's id, which for trees, tiers, stages, branches and
  // collectors is the Name in the config. Renaming a config entry therefore makes its saved row
  // unfindable, and the loaders start that entry from its defaults.
  std::map<std::string, TreeDRM, std::less<>> trees;
  std::map<std::string, TierDRM, std::less<>> tiers;
  std::map<std::string, StageDRM, std::less<>> stages;
  std::map<std::string, BranchDRM, std::less<>> branches;
  // Keyed by branch name and product id together, in the form GetFruitsProducer builds.
  std::map<std::string, FruitProducerDRM, std::less<>> fruits;
  std::map<std::string, MoneyCollectorDRM, std::less<>> collectors;
};

// Keeps the relay and nothing more. Until LoadTree has set motherTree, the queries that go through
// RequireTree throw.
GameEconomyController::GameEconomyController(KorvixGames::ApplicationStateRelay* application)
    : application(application) {}

// Handlers that hold `this` are dropped here, while the members they use still exist.
GameEconomyController::~GameEconomyController() { Dispose(); }

// ---- Loading ----

engine::Task<void> GameEconomyController::Init() {
  database = GameServices::RequireShared<KorvixGames::Database::IDatabase>();
  credits = GameServices::RequireShared<KorvixGames::ICredits>();
  // Audio is optional, unlike the services fetched with RequireShared, so each use checks the
  // pointer first.
  audioService = GameServices::GetService<KxAudioService::IAudioService>();

  // Both milestone configs are read before LoadTree because the branches and the money collector
  // take their levels in the constructor.
  milestonesConfig = Tree::MilestonesConfig::Load(BRANCH_MILESTONES_CONFIG_PATH);
  moneyCollectorMilestonesConfig = Tree::MilestonesConfig::Load(MONEY_COLLECTOR_MILESTONES_CONFIG_PATH);

  eventManager = GameServices::RequireShared<KXUnity::Events::IEventManager>();
  // CreateBranch hands back a branch already listed under its name, so a second Init with old
  // entries left here would reuse the old branches instead of building new ones.
  branchesByName.clear();
  branchTiers.clear();

  economyAnalytics = std::make_shared<Analytics::EconomyAnalytics>(
      GameServices::RequireShared<KorvixGames::IAnalytics>());
  // The collector receives these statistics inside LoadTree, before motherTree is set. The
  // callback answers 0 until then, since GetActiveTiers would throw.
  economyStatistics = std::make_shared<Analytics::EconomyStatistics>(
      [this] { return motherTree ? static_cast<int>(GetActiveTiers().size()) : 0; });

  powerRain = std::make_unique<Plumvale2::PowerRain::PowerRainController>();
  powerRainStateSource = std::make_unique<OffGameTimer::PowerRainStateSource>(*powerRain);
  subscriptions.push_back(powerRain->BonusTimerStarted.Add(this, &GameEconomyController::PowerRainBonusStarted));
  subscriptions.push_back(powerRain->BonusTimerEnded.Add(this, &GameEconomyController::PowerRainBonusEnded));

  // The fruit producers hand the overseers their offline share while the branches are built.
  automaticCollector = GameServices::RequireShared<IAutomaticCollector>();
  auto timerSystem = GameServices::RequireShared<Plumvale2::Timer::ITimerSystem>();
  // Has to exist before LoadTree, as CreateBranch adds each new branch to it.
  branchClockWriter = std::make_unique<Tree::BranchClockWriter>(
      application.Get(), Tree::BranchClockWriter::InOneSave(std::move(timerSystem)));

  // While this is set, PersistFruitsProduction and WriteMoneyState return at once, so a half-built
  // tree is not written back over the saved one.
  loading = true;
  co_await LoadTree();

  // The bonus handlers subscribed above walk the active branches and set the collector's bonus, so
  // the clocks are checked only after both exist.
  powerRain->CheckClocksState();

  economyAnalytics->SetCollectLevelUserProperty(moneyCollector->UpgradeLevel());
  // The collector is built before the tree and cannot know the tier yet. It is told here once, and
  // afterwards by the onUpgradeTier handler below.
  moneyCollector->SetTreeTier(motherTree->CurrentTier);

  automaticCollector->CollectOfflineMoney();
  loading = false;

  // With CurrentTier 2 there are three active tiers, and the loop starts the collectors of tiers
  // 0, 1 and 2. A tier unlocked later gets its collectors started in UpgradeTree.
  const int activeTiers = static_cast<int>(GetActiveTiers().size());
  economyStatistics->Reset(activeTiers);
  for (int tier = 0; tier < activeTiers; ++tier) {
    automaticCollector->StartTierAutomaticCollector(tier);
    automaticCollector->StartTierFruitAutomaticCollector(tier);
  }

  // Subscribed after the offline pay, so balance changes made during loading are not passed on by
  // ListenToCurrencyChange.
  subscriptions.push_back(credits->CreditChangedEvent().Add(this, &GameEconomyController::ListenToCurrencyChange));
  // This hook makes a wallet save take the branches' money, fruit and clocks with it. Methods that
  // change only what lies on the branches can therefore just call SaveCredits.
  subscriptions.push_back(credits->CreditsSavingEvent().Add(this, &GameEconomyController::WriteMoneyState));

  // Both handlers read CurrentTier, which UpgradeTree raises before it invokes the event, so they
  // see the new tier.
  onUpgradeTier.Add(this, &GameEconomyController::SendTierUpgradeAnalytics);
  onUpgradeTier.Add([this] {
    if (moneyCollector && motherTree) moneyCollector->SetTreeTier(motherTree->CurrentTier);
  });

  // Without a relay the economy still runs, but neither quitting nor losing focus triggers a save
  // from here.
  if (auto* relay = application.Get()) {
    subscriptions.push_back(relay->Quitting.Add(this, &GameEconomyController::OnLoseFocusOrQuit));
    subscriptions.push_back(relay->FocusChanged.Add(this, &GameEconomyController::ApplicationOnFocusChanged));
  }
}

engine::Task<void> GameEconomyController::LoadTree() {
  treeConfig = Tree::TreeConfigsProvider().GetTreeConfig();

  // Every read is awaited in turn; the rows come from the database's worker.
  loadedRows = std::make_unique<LoadedRows>();
  // LoadMoneyCollector looks its row up in this map, so the table has to be read before the call.
  // The other tables serve the tree and can follow.
  loadedRows->collectors = ById(co_await database->GetTable<MoneyCollectorDRM>());
  co_await LoadMoneyCollector();
  loadedRows->trees = ById(co_await database->GetTable<TreeDRM>());
  loadedRows->tiers = ById(co_await database->GetTable<TierDRM>());
  loadedRows->stages = ById(co_await database->GetTable<StageDRM>());
  loadedRows->branches = ById(co_await database->GetTable<BranchDRM>());
  loadedRows->fruits = ById(co_await database->GetTable<FruitProducerDRM>());

  // The defaults describe a first start: tier 0, stored at once so that the row exists from then
  // on. A saved row replaces them whole.
  TreeDRM treeRow{treeConfig.Name, 0};
  if (const auto found = loadedRows->trees.find(treeConfig.Name); found != loadedRows->trees.end()) {
    treeRow = found->second;
  } else {
    engine::Spawn(database->InsertData(treeRow), "GameEconomyController: creating the tree row");
  }

  std::vector<std::shared_ptr<TreeTier>> tiers;
  // Tiers are pushed in config order, so a tier's position in the tree is the same index that
  // branchTiers, the automatic collectors and CurrentTier use.
  for (int index = 0; index < static_cast<int>(treeConfig.Tiers.size()); ++index) tiers.push_back(LoadTier(index));
  // Only the loaders read these rows. From here on the tree's objects hold the current progress,
  // and the rows would go stale with the first change.
  loadedRows.reset();
  // Set last, because a non-null motherTree is what RequireTree, WriteMoneyState and
  // OnLoseFocusOrQuit take as the sign that the tree is complete.
  motherTree = std::make_shared<Tree::MotherTree>(treeRow, std::move(tiers));
}

// Waits for nothing itself: it works on rows LoadTree has already read and on treeConfig, so both
// must be filled in before it is awaited.
engine::Task<void> GameEconomyController::LoadMoneyCollector() {
  const auto& config = treeConfig.MoneyCollectorConfig;
  MoneyCollectorDRM row{config.Name, 0, 0};
  if (const auto found = loadedRows->collectors.find(config.Name); found != loadedRows->collectors.end()) {
    row = found->second;
  } else {
    engine::Spawn(database->InsertData(row), "GameEconomyController: creating the touch collector row");
  }
  moneyCollector = std::make_shared<MoneyCollector>(row, config, moneyCollectorMilestonesConfig.MilestonesLevels,
                                                    economyAnalytics, economyStatistics);
  co_return;
}

// Pairs each config entry with its saved row by name, falling back to a new row at zero. Throws
// before any row is created if the tier wants more stages than are configured. With 5 stages
// configured, a MaxStagesAmount of 3 loads the first three and leaves the rest out, while 6
// throws.
std::shared_ptr<TreeTier> GameEconomyController::LoadTier(int tierIndex) {
  const auto& config = treeConfig.Tiers[static_cast<std::size_t>(tierIndex)];
  if (config.MaxStagesAmount > static_cast<int>(config.Stages.size()))
    throw std::runtime_error("GameEconomyController: tier " + config.Name + " uses " +
                             std::to_string(config.MaxStagesAmount) + " stages but has " +
                             std::to_string(config.Stages.size()));
  TierDRM tierRow{config.Name, 0};
  if (const auto found = loadedRows->tiers.find(config.Name); found != loadedRows->tiers.end()) {
    tierRow = found->second;
  } else {
    // The new row goes into the map as well as the database, so another entry with the same name
    // finds it and does not insert it a second time. Stages, branches and fruits do the same.
    loadedRows->tiers.emplace(config.Name, tierRow);
    engine::Spawn(database->InsertData(tierRow), "GameEconomyController: creating a tier row");
  }

  std::vector<TierStage> stages;
  for (int stageIndex = 0; stageIndex < config.MaxStagesAmount; ++stageIndex) {
    const auto& stageConfig = config.Stages[static_cast<std::size_t>(stageIndex)];
    StageDRM stageRow{stageConfig.Name, 0};
    if (const auto found = loadedRows->stages.find(stageConfig.Name); found != loadedRows->stages.end()) {
      stageRow = found->second;
    } else {
      loadedRows->stages.emplace(stageConfig.Name, stageRow);
      engine::Spawn(database->InsertData(stageRow), "GameEconomyController: creating a stage row");
    }
    auto trunks = LoadBranches(tierIndex, stageIndex);
    // A mirroring top asks for its tier's last active branch at every touch.
    auto top = std::make_shared<Tree::TopBranch>(
        stageConfig.TreeTop, tierIndex, [this](int tier) { return GetLastActiveBranchProfitPerTier(tier); });
    // The top reports an amount that is already worked out, so it gets its own handler without the
    // hand capacity that ProcessBranchAction applies.
    top->OnProcessTopBranchAction.Add(this, &GameEconomyController::ProcessTopBranchAction);
    stages.emplace_back(stageRow.Id, std::move(trunks), std::move(top), stageRow.CurrentLevel, stageConfig.MaxLevel,
                        stageConfig.Root);
  }
  return std::make_shared<TreeTier>(config, tierRow, std::move(stages), tierIndex == 0);
}

// Keeps the config's slot order within each trunk, which matters because CollectActiveBranches
// stops at the first branch not bought. A slot without a config is logged and left out, and those
// behind it move up: three slots with the second one empty give a trunk of two branches.
std::vector<Trunk> GameEconomyController::LoadBranches(int tierIndex, int stageIndex) {
  const auto& stageConfig =
      treeConfig.Tiers[static_cast<std::size_t>(tierIndex)].Stages[static_cast<std::size_t>(stageIndex)];
  std::vector<Trunk> trunks;
  for (const auto& trunkConfig : stageConfig.TrunkConfigs) {
    std::vector<std::shared_ptr<Branch>> branches;
    for (const auto& slot : trunkConfig.MotherBranches) {
      const auto& branchConfig = slot.BranchConfig;
      if (!branchConfig) {
        engine::Log::Error("GameEconomyController: branchConfig can not be null.");
        continue;
      }
      // A new branch starts not bought, with the config's time rate and with milestone level,
      // upgrade level and waiting profit at 0. The field order is the one PersistBranchProgression
      // writes.
      BranchDRM row{branchConfig->Name, false, static_cast<float>(branchConfig->TimeRate), 0, 0, 0};
      if (const auto found = loadedRows->branches.find(branchConfig->Name); found != loadedRows->branches.end()) {
        row = found->second;
      } else {
        loadedRows->branches.emplace(branchConfig->Name, row);
        engine::Spawn(database->InsertData(row), "GameEconomyController: creating a branch row");
      }
      // Must come before CreateBranch, which looks the tier up here with at() and would throw on
      // an unlisted name.
      branchTiers[branchConfig->Name] = tierIndex;
      branches.push_back(CreateBranch(slot, row, stageIndex));
    }
    trunks.emplace_back(trunkConfig.TrunkPrefab, std::move(branches), trunkConfig.TrunkLevel);
  }
  return trunks;
}

// Returns the one Branch object for a config name. Whether it is bought, its levels and its
// waiting money belong to that object, so they carry over when the tier moves to a stage naming
// the same config. For a branch that already exists the passed row is ignored, as the object is
// already built from it.
std::shared_ptr<Branch> GameEconomyController::CreateBranch(const Tree::MotherBranchConfig& slot,
                                                            const BranchDRM& row, int stageIndex) {
  const auto& branchConfig = slot.BranchConfig;
  if (const auto existing = branchesByName.find(branchConfig->Name); existing != branchesByName.end()) {
    // One branch stands in every stage that names its config; this slot only adds its view.
    existing->second->SetBranchPrefab(slot.BranchPrefab, stageIndex);
    existing->second->SetBranchLevel(slot.BranchLevel, stageIndex);
    return existing->second;
  }

  auto producer = GetFruitsProducer(*branchConfig);
  auto provider = std::make_shared<Tree::OverseerBonusProvider>(branchTiers.at(branchConfig->Name));
  auto branch = std::make_shared<Branch>(branchConfig, row, milestonesConfig.MilestonesLevels, std::move(producer),
                                         std::vector<std::shared_ptr<Tree::IBranchBonusProvider>>{provider});
  branch->SetBranchPrefab(slot.BranchPrefab, stageIndex);
  branch->SetBranchLevel(slot.BranchLevel, stageIndex);
  if (audioService) {
    branch->SetSoundPlayer([audio = audioService](const std::string& sound) { audio->PlayAudio(sound, false, false); });
  }

  // Both handlers run on a touch: the first takes the money, the second counts the touch for the
  // tier. The count does not depend on the amount, so touching an empty branch is counted too.
  branch->OnProcessBranchAction().Add(this, &GameEconomyController::ProcessBranchAction);
  branch->OnProcessBranchAction().Add(this, &GameEconomyController::RegisterCollect);
  branch->OnUpgradeBranch.Add(this, &GameEconomyController::OnBranchUpgraded);
  // The event belongs to the controller, and a strong pointer in its handler would keep the branch
  // alive until Dispose clears the event.
  onChangeCashValue.Add([weak = std::weak_ptr<Branch>(branch)](double money) {
    if (const auto target = weak.lock()) target->ListenToUpgrades(money);
  });
  branchClockWriter->Add(branch);
  // From here on, a further slot with this config takes the early return above, so the handlers
  // are added once per branch and a touch is not paid twice.
  branchesByName.emplace(branchConfig->Name, branch);
  return branch;
}

// Builds the producer of one branch. Its id joins branch and fruit, so a branch "A" growing "Plum"
// uses "A_Plum", and two branches growing the same fruit keep separate counts. The same id is used
// as the mark in fruitCollected and has to equal the producer's ProducerId(), or a collected fruit
// would be saved without the wallet.
std::shared_ptr<Tree::IProduceable> GameEconomyController::GetFruitsProducer(
    const Tree::BranchConfig& branchConfig) {
  const std::string id = branchConfig.Name + "_" + branchConfig.ProductConfig->ProductId;
  FruitProducerDRM row{id, 0, 0};
  if (const auto found = loadedRows->fruits.find(id); found != loadedRows->fruits.end()) {
    row = found->second;
  } else {
    loadedRows->fruits.emplace(id, row);
    engine::Spawn(database->InsertData(row), "GameEconomyController: creating a fruit row");
  }
  auto producer = std::make_shared<Tree::FruitsProducer>(
      branchConfig.Name, branchConfig.ProductConfig, row, branchConfig.VisualProductsCapacity,
      [collector = automaticCollector](int produced, const std::string& fruitId, const std::string& branchName) {
        return collector->CollectOfflineFruits(produced, fruitId, branchName);
      });
  // Before the branch counts the offline fruit, so the new count is saved.
  producer->OnProductionUpdate().Add(this, &GameEconomyController::PersistFruitsProduction);
  producer->OnCollectProduct().Add(this, &GameEconomyController::AddFruitToWallet);
  // Raised before the producer's count changes, so the next row of the producer goes with the wallet.
  producer->OnCollectProduct().Add([this, id](const std::string&, int) { fruitCollected.insert(id); });
  return producer;
}

// ---- Writing ----

void GameEconomyController::PersistTreeProgression() {
  const auto& tree = RequireTree();
  // The write is spawned and not awaited, here and in the other Persist methods, so the caller
  // goes on before the database has finished.
  engine::Spawn(database->InsertData(TreeDRM{tree.Id, tree.CurrentTier}), "GameEconomyController: saving the tree");
}

// Writes the tier's current stage and the level of each of its stages. A finished stage is stored
// one above its MaxLevel, since UpgradeTree raises the level before it moves on.
void GameEconomyController::PersistTierProgression(const TreeTier& tier) {
  engine::Spawn(database->InsertData(TierDRM{tier.Id, tier.CurrentStage}), "GameEconomyController: saving a tier");
  std::vector<StageDRM> rows;
  rows.reserve(tier.Stages.size());
  for (const auto& stage : tier.Stages) rows.push_back(StageDRM{stage.Id, stage.Level});
  for (auto& row : rows) engine::Spawn(database->InsertData(std::move(row)), "GameEconomyController: saving a stage");
}

// The row carries the profit still waiting on the branch, not just its levels. Stored apart from
// the balances, money just taken could turn up in both places or in neither, so the callers here
// write it together with the wallet.
void GameEconomyController::PersistBranchProgression(Branch& branch) {
  engine::Spawn(database->InsertData(BranchDRM{branch.Name(), branch.IsActive(), branch.TimeRate(),
                                               branch.MilestoneLevel(), branch.UpgradeLevel(),
                                               branch.ProducedProfit()}),
                "GameEconomyController: saving a branch");
}

// Covers the unlocked tiers and the bought branches. The rows of the others were inserted while
// loading.
void GameEconomyController::PersistAllTreeData() {
  PersistTreeProgression();
  for (const auto& tier : GetActiveTiers()) PersistTierProgression(*tier);
  for (const auto& branch : GetActiveBranches()) PersistBranchProgression(*branch);
}

// Tells a fruit dropped into the wallet from plain growth by the mark that the OnCollectProduct
// handler leaves in fruitCollected. The erase tests and clears the mark in one step: the first
// update after a drop removes 1 entry and is saved with the balances, the next removes 0 and saves
// its row alone.
void GameEconomyController::PersistFruitsProduction(Plumvale2::Tree::IProduceable& producer) {
  // The offline count of a start is written with the rest of the offline pay, by the first save.
  if (loading) return;
  // A fruit grown or a slot opened: the wallet has nothing to do with it.
  if (fruitCollected.erase(producer.ProducerId()) == 0) {
    PersistFruitRow(producer);
    return;
  }
  // A fruit dropped into the wallet: a count stored without the balances would lose it.
  WriteWithWallet([&] { PersistFruitRow(producer); });
}

void GameEconomyController::PersistFruitRow(Plumvale2::Tree::IProduceable& producer) {
  // The whole row comes from the producer, so nothing needs reading first.
  engine::Spawn(database->InsertData(FruitProducerDRM{producer.ProducerId(), producer.ProductionCapacity(),
                                                      producer.ProducedAmount()}),
                "GameEconomyController: saving a fruit producer");
}

// Opens the scope before the first write and holds it past SaveCredits, so the rows and the
// balances go out together. SaveCredits also raises the saving event that runs WriteMoneyState,
// whose own scope then opens inside this one.
void GameEconomyController::WriteWithWallet(const std::function<void()>& writes) {
  KorvixGames::Database::OneRequestScope together;
  writes();
  credits->SaveCredits();
}

// Writes the bought branches with their waiting profit, their fruit counts and the branch clocks.
// It must not call SaveCredits: the wallet's saving event leads here, and the two would call each
// other without end.
void GameEconomyController::WriteMoneyState() {
  if (loading || !motherTree) return;
  KorvixGames::Database::OneRequestScope together;
  for (const auto& branch : GetActiveBranches()) {
    PersistBranchProgression(*branch);
    PersistFruitRow(branch->GetFruitsProducer());
  }
  if (branchClockWriter) branchClockWriter->WriteClocks();
}

// ---- Focus, quit, disposing ----

void GameEconomyController::OnBranchUpgraded(Branch& branch) {
  // The caller paid for the levels before granting them.
  WriteWithWallet([&] { PersistBranchProgression(branch); });
}

// Regaining focus needs no work here; only its loss saves.
void GameEconomyController::ApplicationOnFocusChanged(bool hasFocus) {
  if (!hasFocus) OnLoseFocusOrQuit();
}

// Reached from quitting and from losing focus, so it can run several times in one session.
// WriteMoneyState may run twice within a call, once directly and once through the wallet's saving
// event; the second pass writes the same state again.
void GameEconomyController::OnLoseFocusOrQuit() {
  if (!motherTree) return;
  // The wallet's save carries the money's state too; written here as well, so the branches are
  // saved even by a wallet that cannot save yet.
  WriteWithWallet([this] { WriteMoneyState(); });
  if (economyAnalytics && economyStatistics) economyAnalytics->LogEndSessionEvents(*economyStatistics);
}

// Drops the handlers but keeps the loaded tree and its progress. Init is what subscribes again.
void GameEconomyController::Reset() { Dispose(); }

// May be called repeatedly, as happens when the destructor follows Reset: clearing an empty list
// does nothing.
void GameEconomyController::Dispose() {
  onUpgradeTree.Clear();
  onUpgradeStage.Clear();
  onChangeCashValue.Clear();
  onUpgradeTier.Clear();
  subscriptions.clear();
}

// ---- Queries ----

const Tree::MotherTree& GameEconomyController::RequireTree() const {
  if (!motherTree) throw std::logic_error("GameEconomyController: the tree is not loaded yet");
  return *motherTree;
}

// Accepts any tier of the tree, unlocked or not. In a tree of three tiers 0 to 2 pass, while -1
// and 3 throw. The negative test comes before the cast, which would turn -1 into a huge index.
const TreeTier& GameEconomyController::RequireTier(int tierIndex) const {
  const auto& tree = RequireTree();
  if (tierIndex < 0 || tierIndex >= static_cast<int>(tree.Tree.size()))
    throw std::out_of_range("GameEconomyController: the tree has no tier " + std::to_string(tierIndex));
  return *tree.Tree[static_cast<std::size_t>(tierIndex)];
}

IGameEconomyController::TierList GameEconomyController::GetActiveTiers() const {
  const auto& tree = RequireTree();
  // Clamped at both ends so that an odd saved value cannot run past the list. In a tree of three
  // tiers, CurrentTier 1 gives 2 active tiers, -1 gives none and 5 gives 3.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(tree.CurrentTier + 1, 0)), tree.Tree.size());
  return TierList(tree.Tree.begin(), tree.Tree.begin() + static_cast<std::ptrdiff_t>(count));
}

std::shared_ptr<TreeTier> GameEconomyController::GetCurrentTier() const {
  const auto& tree = RequireTree();
  // Called just for its range check, so a CurrentTier outside the tree throws instead of being
  // used as an index.
  RequireTier(tree.CurrentTier);
  return tree.Tree[static_cast<std::size_t>(tree.CurrentTier)];
}

int GameEconomyController::GetCurrentTierIndex() const { return RequireTree().CurrentTier; }

// Appends the bought branches of the tier's current stage; other stages are not looked at, and a
// stage index out of range adds nothing. The break leaves one trunk only: a trunk of bought,
// bought, not bought, bought yields two branches, and the search goes on with the next trunk.
void GameEconomyController::CollectActiveBranches(const TreeTier& tier, BranchList& into) const {
  if (tier.CurrentStage < 0 || tier.CurrentStage >= static_cast<int>(tier.Stages.size())) return;
  for (const auto& trunk : tier.Stages[static_cast<std::size_t>(tier.CurrentStage)].Trunks) {
    for (const auto& branch : trunk.Branches) {
      // The rest of a trunk waits behind its first branch not bought yet.
      if (!branch->IsActive()) break;
      into.push_back(branch);
    }
  }
}

// Goes through the tiers from lowest to highest, which GetLastActiveBranchProfit relies on when it
// takes the last entry.
IGameEconomyController::BranchList GameEconomyController::GetActiveBranches() const {
  BranchList branches;
  for (const auto& tier : GetActiveTiers()) CollectActiveBranches(*tier, branches);
  return branches;
}

// Stricter than RequireTier, which accepts locked tiers as well: with CurrentTier 1, asking for
// tier 2 throws even if the tree has one. A negative index passes the first test and is caught by
// RequireTier.
IGameEconomyController::BranchList GameEconomyController::GetTierActiveBranches(int tierIndex) const {
  if (tierIndex > RequireTree().CurrentTier)
    throw std::out_of_range("GameEconomyController: tier " + std::to_string(tierIndex) + " is not unlocked");
  BranchList branches;
  CollectActiveBranches(RequireTier(tierIndex), branches);
  return branches;
}

bool GameEconomyController::HasActiveBranch() const { return !GetActiveBranches().empty(); }

// Finds the first branch not bought, in the order tier, stage, trunk, slot. The search starts at
// each tier's current stage and also enters later stages and locked tiers, so once everything in
// tier 0 is bought the answer comes from tier 1. Null means nothing is left to buy, which the cost
// and rank queries below turn into 0.
std::shared_ptr<Branch> GameEconomyController::GetNextBranch() const {
  for (const auto& tier : RequireTree().Tree) {
    for (int stage = std::max(tier->CurrentStage, 0); stage < static_cast<int>(tier->Stages.size()); ++stage)
      for (const auto& trunk : tier->Stages[static_cast<std::size_t>(stage)].Trunks)
        for (const auto& branch : trunk.Branches)
          if (!branch->IsActive()) return branch;
  }
  return nullptr;
}

double GameEconomyController::GetTreeUpgradeCost() const {
  const auto next = GetNextBranch();
  return next ? next->GetUpgradeCost() : 0;
}

int GameEconomyController::GetRankToUnlockNextBranch() const {
  const auto next = GetNextBranch();
  return next ? next->RankLevelToUnlock() : 0;
}

bool GameEconomyController::GetTreeUpgradeUnlockState() const {
  const auto quests = GameServices::GetService<Quests::IQuestManager>();
  const int rank = quests ? quests->QuestsRank() : 0;
  // Without a quest manager the rank counts as 0, so only a branch that asks for rank 0 or less is
  // open. With no branch left the needed rank is 0 too, and any rank from 0 up answers true.
  return rank >= GetRankToUnlockNextBranch();
}

// Has no unlock check, unlike GetTierActiveBranches: a tier without bought branches simply gives
// 0. The mirroring tops call this on touch, which needs the finished tree.
double GameEconomyController::GetLastActiveBranchProfitPerTier(int tierIndex) {
  BranchList branches;
  CollectActiveBranches(RequireTier(tierIndex), branches);
  return branches.empty() ? 0 : branches.back()->GetBranchProfit();
}

double GameEconomyController::GetLastActiveBranchProfit() {
  const auto branches = GetActiveBranches();
  return branches.empty() ? 0 : branches.back()->GetBranchProfit();
}

// Answers from the map filled while loading, so it also knows branches of locked tiers and later
// stages.
int GameEconomyController::GetBranchTierId(const std::string& branchName) const {
  const auto found = branchTiers.find(branchName);
  if (found == branchTiers.end())
    throw std::out_of_range("GameEconomyController: no branch named \"" + branchName + "\" was loaded");
  return found->second;
}

std::shared_ptr<::GameEconomy::IUpgradable> GameEconomyController::TouchCollectController() const {
  return moneyCollector;
}

// ---- Growing the tree ----

void GameEconomyController::UpgradeTree() {
  auto& tree = *motherTree;
  // The reference outlives the temporary pointer because motherTree owns the tier.
  auto& tier = *GetCurrentTier();
  if (tier.CurrentStage < 0 || tier.CurrentStage >= static_cast<int>(tier.Stages.size()))
    throw std::logic_error("GameEconomyController: tier " + tier.Id + " has no current stage");
  auto& stage = tier.Stages[static_cast<std::size_t>(tier.CurrentStage)];
  stage.Level += 1;
  SendQuestAction(QuestConstants::ActUpgrade, QuestConstants::ContextTree, QuestConstants::GoalGrowTree, 1);

  // The level is raised first, so a stage is finished by the growth after its MaxLevel. With
  // MaxLevel 3 and a start at 0, three growths raise onUpgradeTree, and the fourth brings the
  // level to 4 and moves the tree on.
  if (stage.Level > stage.MaxLevel) {
    PlaySound(SoundNames::SFX_GROW_TREE_STAGE);
    // CurrentStage counts from 0, so in a tier of 3 stages index 2 is the last one, and finishing
    // it unlocks the next tier instead of a stage.
    if (tier.CurrentStage + 1 == tier.TierConfig.MaxStagesAmount) {
      // On the last stage of the last tier nothing moves on; later grows keep raising the level.
      if (tree.CurrentTier < static_cast<int>(tree.Tree.size()) - 1) {
        // Raised before the collectors start and the event fires, as the handlers read the tier
        // from the tree and would otherwise report the old one.
        tree.CurrentTier += 1;
        automaticCollector->StartTierAutomaticCollector(tree.CurrentTier);
        automaticCollector->StartTierFruitAutomaticCollector(tree.CurrentTier);
        onUpgradeTier.Invoke();
      }
    } else {
      tier.CurrentStage += 1;
      onUpgradeStage.Invoke(tier.CurrentStage);
    }
  } else {
    onUpgradeTree.Invoke();
    PlaySound(SoundNames::SFX_GROW_BRANCH);
  }
  // The caller paid for the growth before asking for it.
  WriteWithWallet([this] { PersistAllTreeData(); });
}

void GameEconomyController::SendTierUpgradeAnalytics() {
  const int tier = RequireTree().CurrentTier;
  economyAnalytics->SetLastTierUnlockedProperty(tier);
  economyStatistics->RegisterTierUpgradeAnalytics(RequireTier(tier).Id, SCCredit, tier);
}

// ---- Collecting ----

void GameEconomyController::ProcessBranchAction(Branch& branch) {
  // The hand capacity caps what one touch asks of the branch. When nothing was taken the rain gets
  // no charge and the empty sound plays; the zero still goes through ProcessCredits, where it
  // triggers no quest action.
  const double capacity = moneyCollector->GetHandCapacity();
  const double taken = branch.CollectProfitByCapacity(capacity);
  if (taken != 0) {
    PlaySound(SoundNames::SFX_TOUCH_SWIPE_BRANCH_STUFFED_);
    powerRain->UpdatePowerRainCharge();
  } else {
    PlaySound(SoundNames::SFX_TOUCH_SWIPE_BRANCH_EMPTY_);
  }
  ProcessCredits(taken, CreditPlacements::TreeCreditPlacement);
}

void GameEconomyController::RegisterCollect(Branch& branch) {
  economyStatistics->RegisterCollectOnTier(GetBranchTierId(branch.Name()));
}

void GameEconomyController::ProcessTopBranchAction(double amount) {
  if (amount != 0) {
    PlaySound(SoundNames::SFX_TOUCH_SWIPE_BRANCH_STUFFED_);
    powerRain->UpdatePowerRainCharge();
  } else {
    PlaySound(SoundNames::SFX_TOUCH_SWIPE_BRANCH_EMPTY_);
  }
  ProcessCredits(amount, CreditPlacements::TreeCreditPlacement);
}

// Changes to SC made in this class pass through here, gains and costs alike. Only gains count for
// the collect quest: a collector upgrade costing 50 arrives as -50, lowers the balance and sends
// no quest action. Nothing is saved here, so a caller that needs the change stored calls
// SaveCredits itself.
void GameEconomyController::ProcessCredits(double amount, const std::string& placement) {
  // A balance that is not a number could never be paid from again, and would be saved.
  if (!std::isfinite(amount)) {
    engine::Log::Error("GameEconomyController: a money change of " + std::to_string(amount) + " (" + placement +
                       ") was refused.");
    return;
  }
  credits->AddCredits(SCCredit, amount, placement);
  if (amount > 0) SendQuestAction(QuestConstants::ActCollect, QuestConstants::ContextTree, QuestConstants::GoalCollect, amount);
}

void GameEconomyController::AddResources(double amount) { ProcessCredits(amount, CreditPlacements::TreeCreditPlacement); }

void GameEconomyController::ProcessMoneyCollected(double amount) {
  ProcessCredits(amount, CreditPlacements::TreeCreditPlacement);
}

void GameEconomyController::ProcessCollectorUpgrade(double cost) {
  ProcessCredits(-cost, CreditPlacements::TouchCollectorUpgrade);
}

void GameEconomyController::AddFruitToWallet(const std::string& fruitId, int amount) {
  credits->AddCredits(fruitId, amount, CreditPlacements::TreeCreditPlacement);
}

void GameEconomyController::CollectFruit(const std::string& fruitId, int amount) { AddFruitToWallet(fruitId, amount); }

void GameEconomyController::ListenToCurrencyChange(const std::string& creditId) {
  // Fruit and hard currency do not change what the player can pay in SC, so the branches are not
  // told about them.
  if (creditId != SCCredit) return;
  // Sends the whole balance read back from the wallet, not the amount of the change.
  onChangeCashValue.Invoke(credits->GetCreditValue(SCCredit));
}

// ---- Rewards ----

double GameEconomyController::GetTotalOfflineProfit() {
  double total = 0;
  for (const auto& branch : GetActiveBranches()) total += branch->GetOfflineProfit();
  return total;
}

int GameEconomyController::GetTotalTimePassedOffline() const {
  const auto& record = GameServices::Require<OffGameTimer::IGameStateOnClosing>();
  // The comparison below is written as a negation so that a value that is not a number also ends
  // up as 0.
  const float seconds = static_cast<float>(record.GetTimeOffline().TotalSeconds());
  // A device clock set back counts as no time away rather than taking money back.
  if (!(seconds > 0)) return 0;
  const double rounded = engine::RoundHalfEven(static_cast<double>(seconds));
  // Compared before the cast, because converting a double outside the range of int is undefined.
  // Halves round to the even neighbour: 2.5 seconds give 2 and 3.5 give 4.
  return rounded >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                          : static_cast<int>(rounded);
}

// Needs no write of its own for the branches, because SaveCredits raises the event that
// WriteMoneyState listens to.
void GameEconomyController::ProcessOfflineReward() {
  for (const auto& branch : GetActiveBranches()) branch->DuplicateOfflineProfit();
  // The money went onto the branches; the wallet's save carries them.
  credits->SaveCredits();
}

void GameEconomyController::DoubleManagerOfflineGains() {
  // The scope holds the fruit, the money and the save together. The collector's record is read and
  // not cleared here, so the caller has to ask once per reward.
  KorvixGames::Database::OneRequestScope together;
  for (const auto& [fruitId, count] : automaticCollector->OfflineCollectedFruits()) AddFruitToWallet(fruitId, count);
  ProcessCredits(automaticCollector->OfflineCollectedMoney(), CreditPlacements::TreeCreditPlacement);
  credits->SaveCredits();
}

// Adds up what the active branches earn per second and scales it. Branches earning 100 every 5
// seconds and 30 every 2 seconds make 20 + 15 = 35; multipliers of 60 and 2 turn that into 4200.
// It takes the profit without bonus and the config's time rate, not the branch's own TimeRate().
double GameEconomyController::GetBirdSoftCurrencyReward(int currencyMultiplier, int adMultiplier) {
  double perSecond = 0;
  for (const auto& branch : GetActiveBranches())
    perSecond += branch->GetBranchProfitWithoutBonus() / branch->BranchConfig->TimeRate;
  return perSecond * currencyMultiplier * adMultiplier;
}

void GameEconomyController::ProcessBirdSoftCurrencyReward(int currencyMultiplier, int adMultiplier) {
  // The reward is worked out anew when it is paid, so a branch bought or upgraded since it was
  // shown changes the amount.
  ProcessCredits(GetBirdSoftCurrencyReward(currencyMultiplier, adMultiplier), BirdSoftCurrencyPlacement);
  credits->SaveCredits();
}

void GameEconomyController::ProcessBirdHardCurrencyReward(double amount) {
  // Hard currency goes straight to the wallet, as ProcessCredits handles SC and would count the
  // amount for the collect quest.
  credits->AddCredits(HCCredit, amount, BirdHardCurrencyPlacement);
  credits->SaveCredits();
}

void GameEconomyController::SendUpgradesAnalytics() {
  economyAnalytics->SetCollectLevelUserProperty(moneyCollector->UpgradeLevel());
  economyAnalytics->LogUpgradeBoughtEvents(*economyStatistics);
  // Reset after logging, so the next report covers only what was bought since this one.
  economyStatistics->Reset(static_cast<int>(GetActiveTiers().size()));
}

// ---- Power rain ----

void GameEconomyController::PowerRainBonusStarted(int multiplier) {
  // Reaches the branches active at this moment, so the tree must be loaded before a rain can
  // start.
  for (const auto& branch : GetActiveBranches()) branch->SpeedupTimerWithBonus(multiplier);
  // Set rather than multiplied: a rain started again within itself (focus regained) raises no
  // BonusTimerEnded in between, and must not compound.
  moneyCollector->SetBonus(multiplier);
}

// The multiplier is not needed: the branches have their own way back to normal speed, and 1 is the
// neutral factor for the collector.
void GameEconomyController::PowerRainBonusEnded(int /*multiplier*/) {
  for (const auto& branch : GetActiveBranches()) branch->TurnTimerSpeedBackToNormal();
  moneyCollector->SetBonus(1);
}

// ---- Helpers ----

void GameEconomyController::SendQuestAction(const char* act, const char* context, const char* goal,
                                            double amount) const {
  Quests::Events::QuestActionEvent action;
  action.Act = std::make_shared<const Quests::QuestActType>(act);
  action.Context = std::make_shared<const Quests::QuestContext>(context);
  action.Goal = std::make_shared<const Quests::QuestGoal>(goal);
  // The size of the step towards the goal: 1 for one growth of the tree, the money gained for a
  // collect.
  action.Amount = amount;
  eventManager->DispatchEvent(action);
}

void GameEconomyController::PlaySound(const char* soundName) const {
  if (audioService) audioService->PlayAudio(soundName, false, false);
}

}  // namespace GameEconomy
