/*
 * Builds a playable upgrade panel for tests and drives it. StartGame starts the services and the
 * economy, registers the mediator and the texts, trims the object pool's configuration to the
 * panel's templates and loads a scene that Build fills. ShowTree, Open and SetMoney then act on
 * that game, and the accessors expose the panel, its controller and its card for checking. Quest
 * events sent along the way gather as text in questActions. StartGame has to run first, because
 * the panel pointer stays null until Build has set it.
 */
#pragma once

// The upgrade panel on the economy start-up gives it, for its tests and pictures (header only, so
// it stays out of the library): a scene with the main camera, the world canvas, the object pool
// and the panel, over a fresh game whose branches stand on fake views.

#include <memory>
#include <string>
#include <vector>

#include "ads/fake_ads_service.h"
#include "economy/economy_startup_test_world.h"
#include "economy/fake_branch_view.h"
#include "economy/tier_stage.h"
#include "economy/top_branch.h"
#include "economy/tree_tier.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui_test_driver.h"
#include "foundation/events/quest_action_event.h"
#include "foundation/events/ui_events.h"
#include "foundation/game_services.h"
#include "foundation/i_event_manager.h"
#include "foundation/threading_utility.h"
#include "foundation/ui_mediator.h"
#include "hud/upgrade/grow_tree_button_ui.h"
#include "hud/upgrade/touch_upgrade_ui.h"
#include "hud/upgrade/upgrade_button_ui.h"
#include "hud/upgrade/upgrade_panel_builder.h"
#include "hud/upgrade/upgrade_ui.h"
#include "hud/upgrade/upgrade_ui_controller.h"
#include "localization/localization.h"
#include "localization/localization_test_world.h"
#include "localization/text_asset_provider.h"
#include "localization/vellum_localization_wrapper.h"
#include "quests/branch_quest_goal.h"
#include "quests/quest_act_type.h"
#include "quests/quest_context.h"
#include "quests/quest_goal.h"
#include "storage/sql_database.h"
#include "tree_view/pool/object_pool.h"
#include "tree_view/pool/object_pool_config.h"

namespace plumtest {

// A quest action as sent: "Upgrade/Tree/Upgrade:branch_1=3".
inline std::string QuestText(const Quests::Events::QuestActionEvent& e) {
  // A missing act, context or goal leaves its place empty but keeps the slashes, so an event with
  // none of them and amount 0 reads "//=0".
  std::string text = (e.Act ? e.Act->Act : "") + "/" + (e.Context ? e.Context->Context : "") + "/" +
                     (e.Goal ? e.Goal->Goal : "");
  // The cast gives null both for a null goal and for a goal of another kind, so the branch id is
  // added only where there is one.
  if (const auto* branch = dynamic_cast<const Plumvale2::GameQuests::BranchQuestGoal*>(e.Goal.get()))
    text += ":" + branch->BranchId;
  // The cast keeps the text whole: a floating 3 would otherwise print as "3.000000".
  return text + "=" + std::to_string(static_cast<long long>(e.Amount));
}

class UpgradeUITestWorld {
 public:
  using Builder = Plumvale2::GameEconomy::UI::UpgradePanelBuilder;
  static constexpr const char* kSceneName = "UpgradeTestScene";

  // The clock starts at a fixed UTC moment, so results that depend on the date are the same on
  // each run.
  explicit UpgradeUITestWorld(double frameTime = 0.05)
      : game({.frameTime = frameTime, .start = engine::DateTime(2026, 3, 1, 9, 0, 0, engine::DateTimeKind::Utc)}) {}
  // The order matters. The quest listener goes first because its callback writes into this object;
  // the localization is released and the game closed before the databases shut down, and the
  // process-wide state is reset last so that the next test starts fresh.
  ~UpgradeUITestWorld() {
    quests.Reset();
    harness().Quit();
    localization.reset();
    game.Close();
    KorvixGames::Database::DatabaseTools::ShutdownAll();
    KorvixGames::VellumLocalization::Localization::ResetForTests();
    KorvixGames::ThreadingUtility::ResetForTests();
  }

  engine::TestHarness& harness() { return game.harness; }

  // A new player's game: the services, the economy, the UI mediator, the game's texts in
  // `language`, then the scene with the panel.
  void StartGame(const std::string& language = "en") {
    using ServiceLocator::GameServices;
    game.StartServices();
    game.StartEconomy();
    mediator = std::make_shared<Plumvale2::UIService::UIMediator>();
    mediator->Init();
    GameServices::RegisterService<Plumvale2::UIService::IUIMediator>(mediator);
    auto provider = harness().Await(Plumvale2::Localization::TextAssetProvider::Instantiate());
    localization = std::make_shared<Plumvale2::Localization::VellumLocalizationWrapper>(*provider);
    // The texts have to be read before a language is chosen and before the panel asks for them.
    harness().Await(LocalizationTestWorld::WaitUntilRead(localization->Instance()));
    localization->SetCurrentLanguage(language);
    GameServices::RegisterService<Plumvale2::Localization::ILocalization>(localization);
    // Null if the registered ads service is not the fake one.
    ads = std::dynamic_pointer_cast<FakeAdsService>(GameServices::GetService<Plumvale2::Ads::IAdsService>());
    const auto bus = GameServices::GetService<KXUnity::Events::IEventManager>();
    quests = ListenToQuests(bus);

    // Only the panel's templates: the others belong to views that are not in this scene.
    Plumvale2::Tools::ObjectPool::ObjectPoolConfig shipped = Plumvale2::Tools::ObjectPool::ObjectPoolConfig::Load();
    // An entry stays only if its prefab is one of the two button templates; this edits a local
    // copy, which is then handed to the pool.
    std::erase_if(shipped.ObjectList, [](const auto& entry) {
      return entry.Prefab != Builder::kUpgradeButtonTemplate && entry.Prefab != Builder::kGrowTreeButtonTemplate;
    });
    Plumvale2::Tools::ObjectPool::ObjectPool::UseConfigForTests(shipped);
    // The builder captures this world, so the world has to be alive whenever the scene is loaded.
    engine::SceneManager::Register(kSceneName, [this](engine::Scene& scene) { Build(scene); });
    engine::SceneManager::LoadScene(kSceneName, engine::LoadMode::Additive);
    // The pool component is created by Build, so InitPool waits until the scene has loaded and run
    // two frames; its configuration was set before that.
    harness().Step(2);
    Plumvale2::Tools::ObjectPool::ObjectPool::InitPool();
    harness().Step();
  }

  // The visual tree's part: a view at each active branch, each at a place of its own, and one at
  // the tree top.
  void ShowTree() {
    player.ShowTree();
    int i = 0;
    for (const auto& branch : game.economy->GetActiveBranches())
      if (auto* view = player.views[branch->Name()]) {
        // Four columns, filled row by row: the sixth view has i = 5, so column 1 and row 1, which
        // gives x = -3 + 2 = -1 and y = 1.5 + 1.6 = 3.1. The index moves on only for a branch that
        // has a view, so the grid has no gaps.
        view->anchor = {-3.0f + 2.0f * static_cast<float>(i % 4), 1.5f + 1.6f * static_cast<float>(i / 4), 0};
        ++i;
      }
    auto tier = game.economy->GetCurrentTier();
    auto& stage = tier->Stages[static_cast<std::size_t>(tier->CurrentStage)];
    // The check on topView makes the top view once; calling ShowTree again adds no second one.
    if (stage.topBranch && topView == nullptr) {
      topView = engine::GameObject::Create("TreeTopView")->AddComponent<FakeBranchView>();
      topView->anchor = {0, 0, 0};
      stage.topBranch->BindVisualTop(topView);
    }
  }

  // The bottom bar's opening.
  void Open() {
    mediator->DispatchEvent<Plumvale2::UIService::Events::OpenUpgradeUIEvent>();
    harness().Step();
  }

  double Money() const { return player.Money(); }
  void SetMoney(double value) {
    // The wallet takes a change, not a total, so the difference is added: with 40 in hand,
    // SetMoney(100) adds 60. The frame after it lets the panel react.
    game.wallet->AddCredits("SC", value - Money(), "test");
    harness().Step();
  }

  Plumvale2::GameEconomy::UI::UpgradeUI& Panel() const { return *panel; }
  Plumvale2::GameEconomy::UI::Controllers::UpgradeUIController& Controller() const { return panel->Controller(); }
  Plumvale2::GameEconomy::UI::TouchUpgradeUI& Card() const { return *panel->touchUpgradeUI.Get(); }
  // Needs at least one active branch, since front() on an empty list is undefined.
  std::shared_ptr<Plumvale2::Tree::Branch> FirstBranch() const { return game.economy->GetActiveBranches().front(); }

  // The marker tells a text that was not found from one that is empty.
  std::string Read(const std::string& name) const { return ui.ReadText(name).value_or("<none>"); }

  // Declared before player and ui, which are built from it: members are initialised in this order
  // and destroyed in reverse.
  EconomyStartupTestWorld game;
  PanelPlayer player{game};
  std::shared_ptr<Plumvale2::UIService::UIMediator> mediator;
  std::shared_ptr<Plumvale2::Localization::VellumLocalizationWrapper> localization;
  std::shared_ptr<FakeAdsService> ads;
  std::vector<std::string> questActions;
  engine::UiTestDriver ui{&game.harness};
  FakeBranchView* topView = nullptr;

 private:
  class QuestListener {
   public:
    QuestListener() = default;
    QuestListener(std::shared_ptr<KXUnity::Events::IEventManager> bus, KXUnity::Events::ListenerToken token)
        : bus(std::move(bus)), token(token) {}
    // Dropping the bus makes a second Reset, or one on a listener that was not connected, do
    // nothing.
    void Reset() {
      if (bus) bus->RemoveEventListener<Quests::Events::QuestActionEvent>(token);
      bus.reset();
    }
    std::shared_ptr<KXUnity::Events::IEventManager> bus;
    KXUnity::Events::ListenerToken token;
  };

  // The callback holds this world's address, so the listener must be removed before the world
  // goes; the destructor does that first.
  QuestListener ListenToQuests(const std::shared_ptr<KXUnity::Events::IEventManager>& bus) {
    const auto token = bus->AddEventListener<Quests::Events::QuestActionEvent>(
        [this](const Quests::Events::QuestActionEvent* e) { questActions.push_back(QuestText(*e)); });
    return {bus, token};
  }

  void Build(engine::Scene& scene) {
    engine::GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(8);
    engine::GameObject* worldCanvas = scene.CreateObject("WorldCanvas");
    worldCanvas->AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace)->SetWorldCamera(camera);
    scene.CreateObject("ObjectPool")->AddComponent<Plumvale2::Tools::ObjectPool::ObjectPool>();
    // The scene owns the panel; this is a plain pointer, null if the builder returns another type.
    panel = dynamic_cast<Plumvale2::GameEconomy::UI::UpgradeUI*>(Builder::Build(scene, *worldCanvas));
  }

  Plumvale2::GameEconomy::UI::UpgradeUI* panel = nullptr;
  QuestListener quests;
};

}  // namespace plumtest
