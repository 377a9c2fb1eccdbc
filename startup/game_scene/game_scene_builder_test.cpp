/*
 * Builds the real game scene inside a GameSceneTestWorld and plays it as a player would, checking
 * what ends up on screen, on the camera and in the reports. A test opens the scene, with the intro
 * running or already over, steps the harness so that components start and timers run, then finds
 * objects by name and reads their state, the draw list or the recorded calls. Presses go through
 * the UI driver, growth and swipes through a PanelPlayer or the economy itself. The order of steps
 * matters: several checks hold only at a certain moment of the flash, and reading the reports
 * empties the record.
 */
#include "startup/game_scene/game_scene_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/sound_names.h"
#include "build_info.h"
#include "economy/game_economy_controller.h"
#include "economy/i_game_economy_controller.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/camera_brain.h"
#include "engine/canvas.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/ui_test_driver.h"
#include "engine/virtual_camera.h"
#include "engine/text_format.h"
#include "foundation/events/ui_events.h"
#include "foundation/fake_analytics_system.h"
#include "foundation/game_services.h"
#include "foundation/i_ui_mediator.h"
#include "hud/bars/bottom_hud.h"
#include "hud/bars/fake_bottom_panels.h"
#include "hud/bars/hud_bars_builder.h"
#include "hud/upgrade/upgrade_panel_builder.h"
#include "features/ui/feature_screens_builder.h"
#include "startup/game_scene/game_root.h"
#include "startup/game_scene/game_scene_test_world.h"
#include "economy/tree_tier.h"
#include "tree_view/builder/visual_tree.h"
#include "tree_view/builder/visual_tree_controller.h"
#include "tree_view/builder/visual_trunk.h"
#include "tree_view/views/visual_tree_top.h"
#include "tree_view/camera_scroller.h"

namespace Plumvale2::GameSceneBuilder {
namespace {

using ::testing::Contains;

// Lists the root objects in the order the scene holds them, so a comparison with a fixed list
// covers order, names and number at once.
std::vector<std::string> RootNames() {
  std::vector<std::string> names;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->RootObjects()) names.push_back(root->Name());
  return names;
}

// Covers the state of a first session from the build to the first camera move. The checks build on
// one another: the scene is compared before any step, then after three, and the last part moves
// the camera, so anything about the resting view must stay above it.
TEST(GameSceneTest, ANewPlayerOpensTheGameOnTheIntroWithTheFirstStageInView) {
  plumtest::GameSceneTestWorld world;
  world.OpenGameScene();
  ASSERT_TRUE(engine::SceneManager::IsLoaded(kSceneName));
  using Screens = FeaturesUI::FeatureScreensBuilder;
  // Read before the first Step, so these are the roots the builder itself made. Equality is exact:
  // a new root object in the builder, or two swapped ones, must be mirrored here. Some of the
  // order is forced by wiring, such as the flash canvas before the scroller that receives its
  // image.
  EXPECT_EQ(RootNames(), (std::vector<std::string>{kGameRoot, kMainCamera, kVirtualCameras, kFlashCanvas,
                                                   kCameraScroller, kWorldCanvas, kPlumvaleUI, kObjectPool,
                                                   kInputManager, kVisualTreeController, kVisualTree, kBackgrounds,
                                                   Hud::HudBarsBuilder::kHudCanvas, Screens::kLandmarksWorld,
                                                   Screens::kRainCanvas, Screens::kPanelsCanvas, kQuestsCanvas, kIntroCanvas,
                                                   "BreakingNewsCamera", kUserIdCanvas,
                                                   GameEconomy::UI::UpgradePanelBuilder::kUpgradeCanvas,
                                                   kOverseerScreenCanvas, kFamePhoneCanvas, "ShopCanvas"}))
      << "the start order";
  world.harness.Step(3);

  // The game root: initialised, the intro asked for, nothing of the welcome back.
  EXPECT_TRUE(GameRoot::IsInitialized());
  auto* intro = world.Named("IntroCutscene")->GetComponent<engine::Animator>();
  EXPECT_TRUE(intro->IsInState(GameRoot::cutsceneAnimatorTrigger));
  // The fallback of 1 differs from the expected 0, so a key that was never written fails here
  // instead of passing as a finished first session.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameRoot::FirstSessionPrefsKey, 1), 0);
  EXPECT_EQ(world.ambience->CurrentBGM(), "");
  EXPECT_FALSE(engine::SceneManager::IsLoaded(GameRoot::kWelcomeBackPopup));

  // The cameras: the first stage's view is live; tier cameras rank above the stage cameras.
  auto* main = world.Named(kMainCamera)->GetComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(), main);
  auto* brain = world.Named(kMainCamera)->GetComponent<engine::CameraBrain>();
  ASSERT_NE(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(brain->ActiveVirtualCamera()->gameObject()->Name(), "StageCamera0");
  // The builder puts the main camera at y 0 and StageCamera0 at y -1, so equal heights show that
  // the brain has really moved the camera and not just picked a view.
  EXPECT_EQ(main->gameObject()->GetTransform().Position().y, world.Named("StageCamera0")->GetTransform().Position().y);
  for (int tier = 1; tier <= kTierCameraCount; ++tier) {
    // With the builder's numbers the stage cameras have priorities 10 to 13 and the tier cameras
    // 21 and 22. Each pair is compared because a tier camera that is switched on has to win over
    // whichever stage camera is on at the time.
    const auto* tierCamera = world.Named(kTierCameraPrefix + std::to_string(tier))->GetComponent<engine::VirtualCamera>();
    for (int stage = 0; stage < kStageCameraCount; ++stage)
      EXPECT_GT(tierCamera->Priority(),
                world.Named(kStageCameraPrefix + std::to_string(stage))->GetComponent<engine::VirtualCamera>()->Priority());
    EXPECT_FALSE(tierCamera->gameObject()->ActiveSelf()) << "tier 0 needs no tier camera";
  }
  auto* scroller = world.Named(kCameraScroller)->GetComponent<Fx::CameraScroller>();
  EXPECT_EQ(scroller->CurrentTier(), 0);

  // The world canvas through the main camera; the news camera over it, drawing nothing yet.
  EXPECT_EQ(world.Named(kWorldCanvas)->GetComponent<engine::Canvas>()->WorldCamera(), main);
  auto* news = world.Named("BreakingNewsCamera")->GetComponent<engine::Camera>();
  // The news camera joins this stack through the StackCameraToMainCamera component, not in the
  // builder directly, so the check needs the steps above. Exact equality also rules out a second
  // entry.
  EXPECT_EQ(main->Stack(), (std::vector<engine::Camera*>{news}));
  EXPECT_EQ(news->CullingMask(), 0u);

  // The player's id in the corner; the flash is clear and lets taps through.
  engine::UiTestDriver ui(&world.harness);
  ASSERT_TRUE(world.signIn->CurrentUser());
  EXPECT_EQ(ui.ReadText(kUserIdLabel), "User ID: " + world.signIn->CurrentUser()->userId);
  std::vector<std::string> drawn;
  // A draw command's source is matched against object names here. The flash image exists from the
  // start with alpha 0, and at that alpha it is expected to add no command at all, so its absence
  // from the list stands for a clear flash.
  for (const auto& c : engine::DrawList::Build()) drawn.push_back(c.source);
  EXPECT_THAT(drawn, Contains(kUserIdLabel));
  EXPECT_THAT(drawn, ::testing::Not(Contains(kFlashImage)));

  // A stage transition behind the flash.
  scroller->UpgradeStage(1);
  world.harness.StepSeconds(0.1);
  EXPECT_THAT([] {
    std::vector<std::string> names;
    for (const auto& c : engine::DrawList::Build()) names.push_back(c.source);
    return names;
  }(), Contains(kFlashImage));
  world.harness.StepSeconds(3);
  EXPECT_EQ(brain->ActiveVirtualCamera()->gameObject()->Name(), "StageCamera1");
}

// Follows the panel through one opening and closing. The event is dispatched straight to the
// mediator, so the test does not depend on the bottom bar's button, and the modal is looked up by
// name even while it is inactive.
TEST(GameSceneTest, TheUpgradePanelWaitsHiddenForTheBottomBarsEvent) {
  using Panel = GameEconomy::UI::UpgradePanelBuilder;
  plumtest::GameSceneTestWorld world;
  world.OpenGameSceneAfterTheIntro();
  world.harness.Step(2);
  auto& mediator = ServiceLocator::GameServices::Require<UIService::IUIMediator>();
  EXPECT_EQ(world.Named(Panel::kButtonsHolder)->Parent(), world.Named(kWorldCanvas)) << "the buttons follow the camera";
  EXPECT_FALSE(world.Named(Panel::kModal)->ActiveSelf());
  mediator.DispatchEvent<UIService::Events::OpenUpgradeUIEvent>();
  world.harness.Step();
  EXPECT_TRUE(world.Named(Panel::kModal)->ActiveSelf());
  engine::UiTestDriver ui(&world.harness);
  EXPECT_EQ(ui.ReadText(Panel::kMultiplierLabel), "x1") << "the shipped English text";
  ASSERT_TRUE(ui.ClickButton(Panel::kCloseButton));
  EXPECT_FALSE(world.Named(Panel::kModal)->ActiveSelf());
}

// Opens the scene with the intro still in place, since these objects must exist and hold their
// hidden state from the first frames. The button is checked on both sides of the first growth,
// which proves that the growth is what shows it.
TEST(GameSceneTest, ThePowerRainButtonShowsWithTheFirstBranchAndTheLandmarksStandAroundTheTree) {
  using Screens = FeaturesUI::FeatureScreensBuilder;
  plumtest::GameSceneTestWorld world;
  world.OpenGameScene();
  world.harness.Step(2);
  for (const char* name : {Screens::kPowerRainPanel, Screens::kLandmarksPanel, Screens::kRainEffects,
                           Screens::kLandmarksWorld, Screens::kPowerRainButtonView})
    EXPECT_NE(world.Named(name), nullptr) << name;
  EXPECT_FALSE(world.Named(Screens::kPowerRainPanelContent)->ActiveSelf()) << "the panel waits for the bar";
  EXPECT_FALSE(world.Named(Screens::kPowerRainButton)->ActiveSelf()) << "no branch yet";
  plumtest::PanelPlayer player(world);
  ASSERT_TRUE(player.GrowTree());
  world.harness.Step();
  EXPECT_TRUE(world.Named(Screens::kPowerRainButton)->ActiveSelf());
}

// The quest panel stays beside the power-rain and landmarks panels; where they meet, the panel
// that was opened is drawn over it.
TEST(GameSceneTest, ThePowerRainAndLandmarksPanelsAreDrawnOverTheQuestPanel) {
  plumtest::GameSceneTestWorld world;
  world.OpenGameSceneAfterTheIntro();
  world.harness.Step(2);
  // Root canvases are expected in drawing order, so a later index means drawn on top. By sorting
  // order the bars have 10, the quest panel 11 and the feature panels 12.
  std::vector<std::string> order;
  for (const engine::Canvas* canvas : engine::Canvas::RootCanvases()) order.push_back(canvas->gameObject()->Name());
  // A name that is not in the list yields order.size(), which would compare as the topmost canvas.
  // That is why the quest canvas is first asserted to be found.
  const auto at = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  ASSERT_LT(at(kQuestsCanvas), static_cast<long>(order.size()));
  EXPECT_LT(at(kQuestsCanvas), at(FeaturesUI::FeatureScreensBuilder::kPanelsCanvas));
  EXPECT_GT(at(kQuestsCanvas), at(Hud::HudBarsBuilder::kHudCanvas)) << "and over the bars";
}

// Plays two launches in one world, so what the first leaves behind is what the second starts from.
// The growth before quitting matters: the welcome back is checked for a player who has both a
// session-end record and an active branch.
TEST(GameSceneTest, TheNextLaunchStartsTheAmbienceAndWelcomesThePlayerBack) {
  plumtest::GameSceneTestWorld world;
  world.OpenGameScene();
  world.harness.Step(3);
  // The player's first growth: the first branch comes alive.
  plumtest::PanelPlayer player(world);
  world.wallet->AddCredits(::GameEconomy::GameEconomyController::SCCredit, 1e6, "tree_interactions");
  ASSERT_TRUE(player.GrowTree());
  // Ends the first launch: it leaves GameRoot uninitialised and the session-end record written,
  // and the second opening below relies on both.
  world.QuitGame();
  EXPECT_FALSE(GameRoot::IsInitialized()) << "a relaunch starts uninitialised";

  world.OpenGameScene();
  world.harness.Step(3);
  EXPECT_TRUE(GameRoot::IsInitialized());
  EXPECT_EQ(world.ambience->CurrentBGM(), Audio::SoundNames::BGM_GAMEPLAY_LOOP);
  EXPECT_FALSE(world.Named("IntroCutscene")->GetComponent<engine::Animator>()->IsInState(GameRoot::cutsceneAnimatorTrigger));
  ASSERT_TRUE(world.sessionEnd->HasSessionEndState()) << "the quit wrote the record";
  ASSERT_TRUE(world.economy->HasActiveBranch());
  EXPECT_TRUE(engine::SceneManager::IsLoaded(GameRoot::kWelcomeBackPopup));
  EXPECT_FALSE(engine::SceneManager::IsLoaded(GameRoot::kWelcomeBackPopupManagers));
}

// The screen reports and the wallet's transactions of the "tree_interactions" placement, in
// order, since the last look: "current_screen <name>", "screen <name>", "transaction <delta>".
std::vector<std::string> ScreensAndSwipeReports(plumtest::GameSceneTestWorld& world) {
  // Walks the recorded calls once and keeps their order, which lets a caller compare the whole
  // sequence. Calls of other kinds are passed over.
  std::vector<std::string> out;
  for (const auto& call : *world.calls) {
    if (call.operation == "SetUserProperty" && call.name == "current_screen") out.push_back("current_screen " + call.value);
    if (call.operation == "SetScreen") out.push_back("screen " + call.name);
    if (call.operation == "SendEvent" && call.name == "kx_virtual_transaction") {
      std::string source, delta;
      // The source and the delta may come in either order among the parameters, so both are
      // gathered before the source decides whether the transaction counts.
      for (const auto& p : call.parameters) {
        if (p.parameterKey == "transaction_source") source = p.ValueText();
        if (p.parameterKey == "credit_delta") delta = p.ValueText();
      }
      if (source == "tree_interactions") out.push_back("transaction " + delta);
    }
  }
  // Empties the record shared with the world, including the calls that were passed over, so the
  // next look starts from here. A test that needs other calls has to read them first.
  world.calls->clear();
  return out;
}

// True when the object and all its parents are active, so a button inside a hidden group counts as
// hidden. An object that cannot be found counts as hidden too.
bool Shown(const char* name) {
  engine::GameObject* go = plumtest::GameSceneTestWorld::Named(name);
  return go != nullptr && go->ActiveInHierarchy();
}

TEST(GameSceneTest, ANewPlayerReadsMoneyAndRankOnTheBarsAndOpensWhatIsBuilt) {
  using Builder = Hud::HudBarsBuilder;
  plumtest::GameSceneTestWorld world;
  world.OpenGameSceneAfterTheIntro();
  world.harness.Step(3);
  engine::UiTestDriver ui(&world.harness);
  const std::string sc = ::GameEconomy::GameEconomyController::SCCredit;

  EXPECT_EQ(ui.ReadText(Builder::kMoneyText), "$10.00 ") << "the starting balance";
  EXPECT_EQ(ui.ReadText(Builder::kHardCurrencyText), "0");
  EXPECT_EQ(ui.ReadText(Builder::kRankText), "0");
  // The upgrade and landmarks panels open from the start; power rain waits for a branch, the
  // overseers for the first unlock, the survey for its branch; one tier has no arrows.
  EXPECT_TRUE(Shown(Builder::kUpgradeMenuButton));
  EXPECT_TRUE(Shown(Builder::kLandmarksButton));
  EXPECT_TRUE(Shown(Builder::kShopButton));
  for (const char* button : {Builder::kPowerRainButton, Builder::kOverseersButtonGroup, Builder::kSurveyButtonGroup,
                             Builder::kTierUpButton, Builder::kTierDownButton})
    EXPECT_FALSE(Shown(button)) << button;
  EXPECT_TRUE(Shown(Builder::kSettingsButton));

  // Money in, the first growth, and the money follows exactly.
  plumtest::PanelPlayer player(world);
  // Tops the starting 10 up to exactly 1,000,000, which makes the figures below easy to follow:
  // 1,000,000 less the growth's cost of 5 is 999,995, and 999.995 thousand shown with two decimals
  // becomes 1000.00 K.
  world.wallet->AddCredits(sc, 1e6 - 10, "tree_interactions");
  EXPECT_EQ(ui.ReadText(Builder::kMoneyText), "$1.00 M");
  ASSERT_EQ(world.economy->GetTreeUpgradeCost(), 5);
  ASSERT_TRUE(player.GrowTree());
  EXPECT_EQ(player.Money(), 999995);
  EXPECT_EQ(ui.ReadText(Builder::kMoneyText), "$1000.00 K") << "the abbreviation rounds within its suffix";

  // An upgrade panel plugs in; opening it reports the money swiped since the last report, once.
  auto* panel = engine::GameObject::Create("UpgradePanel")->AddComponent<plumtest::FakeUpgradePanel>();
  auto* bottom = world.Named(Builder::kBottomHud)->GetComponent<Hud::BottomHud>();
  bottom->SetUpgradePanel(panel);
  world.harness.Step();
  // Waits out the first active branch's remaining time, with half a second to spare, so that the
  // swipe has something to collect. The amount is measured from the balance and not assumed.
  world.harness.StepSeconds(world.economy->GetActiveBranches().front()->GetRemainingTimeInSeconds() + 0.5);
  const double before = player.Money();
  player.SwipeAll();
  const double swiped = player.Money() - before;
  ASSERT_GT(swiped, 0);
  // The result is dropped on purpose: the call clears the record so that the next look holds just
  // what the click caused.
  ScreensAndSwipeReports(world);
  ASSERT_TRUE(ui.ClickButton(Builder::kUpgradeMenuButton));
  // The delta sums the credits added under "tree_interactions" since the last report: the 1e6 - 10
  // from above plus the swipe. The starting 10 and the 5 spent on growth are not part of it. The
  // top-up still appears although the record was just cleared, so the sum is held back until a
  // screen opens.
  EXPECT_EQ(ScreensAndSwipeReports(world),
            (std::vector<std::string>{"transaction " + engine::Format("{0}", 1e6 - 10 + swiped), "current_screen upgrade_screen",
                                      "screen upgrade_screen"}));
  EXPECT_EQ(panel->opens, 1);

  // The back key closes it, once.
  world.harness.StepSeconds(0.6);
  world.backKey->ExecuteBackKey();
  world.harness.Step();
  EXPECT_EQ(panel->closes, 1);
  EXPECT_EQ(ScreensAndSwipeReports(world), (std::vector<std::string>{"current_screen Main_Screen", "screen Main_Screen"}));
  world.harness.StepSeconds(0.6);
  world.backKey->ExecuteBackKey();
  // Counts both presses of the back key: the first closed the panel without an exit popup, and the
  // second, with nothing left to close, brought up the one expected here.
  EXPECT_EQ(world.exitPopups, 1) << "nothing of the panel is left on the back key";

  // The settings open over the game.
  ASSERT_TRUE(ui.ClickButton(Builder::kSettingsButton));
  world.harness.Step();
  EXPECT_TRUE(engine::SceneManager::IsLoaded("SettingsPopup"));

  // The first overseer won: the overseer group appears.
  const std::string overseer = world.overseers->OverseerCollection()->begin()->first;
  world.overseers->AddOverseerToken(overseer, 1);
  EXPECT_TRUE(Shown(Builder::kOverseersButtonGroup));
}

// Separates two notions of tier: the economy's, which growth raises, and the scroller's, which is
// the tier in view and which the arrows move. The first is the upper limit of the second.
TEST(GameSceneTest, TheTierArrowsAppearWithTheSecondTierAndMoveTheCameraBetweenTiers) {
  using Builder = Hud::HudBarsBuilder;
  plumtest::GameSceneTestWorld world;
  world.OpenGameSceneAfterTheIntro();
  world.harness.Step(3);
  engine::UiTestDriver ui(&world.harness);
  plumtest::PanelPlayer player(world);
  // Large enough that money does not end the growth early. The cap of 400 rounds keeps the loop
  // finite if the tier never changes, and the assertion after it then reports that.
  world.wallet->AddCredits(::GameEconomy::GameEconomyController::SCCredit, 1e30, "tree_interactions");
  for (int grow = 0; grow < 400 && world.economy->GetCurrentTierIndex() == 0; ++grow) {
    ASSERT_FALSE(Shown(Builder::kTierUpButton)) << "grow " << grow;
    ASSERT_TRUE(player.GrowTree()) << "grow " << grow;
    world.harness.Step();
  }
  ASSERT_EQ(world.economy->GetCurrentTierIndex(), 1);
  EXPECT_TRUE(Shown(Builder::kTierUpButton));
  EXPECT_TRUE(Shown(Builder::kTierDownButton));
  // The view stays where it was until the player moves it (the tree's own transition comes
  // with the tree on screen).
  auto* scroller = world.Named(kCameraScroller)->GetComponent<Fx::CameraScroller>();
  ASSERT_EQ(scroller->CurrentTier(), 0);
  ASSERT_TRUE(ui.ClickButton(Builder::kTierUpButton));
  EXPECT_EQ(scroller->CurrentTier(), 1);
  ASSERT_TRUE(ui.ClickButton(Builder::kTierUpButton));
  EXPECT_EQ(scroller->CurrentTier(), 1) << "never above the tree's tier";
  ASSERT_TRUE(ui.ClickButton(Builder::kTierDownButton));
  EXPECT_EQ(scroller->CurrentTier(), 0);
  ASSERT_TRUE(ui.ClickButton(Builder::kTierDownButton));
  EXPECT_EQ(scroller->CurrentTier(), 0) << "never below the first tier";
}

// Runs a stage change through the economy, the tree and the camera together, unlike the first
// test, which asks the scroller alone.
TEST(GameSceneTest, TheTreeStandsInTheFirstViewAndAStageTransitionRebuildsItBehindTheFlash) {
  plumtest::GameSceneTestWorld world;
  world.OpenGameScene();
  world.harness.Step(3);
  auto* tree = world.Named(kVisualTree)->GetComponent<Tree::VisualTree>();
  ASSERT_NE(tree, nullptr);
  const auto tier = world.economy->GetCurrentTier();
  ASSERT_NE(tree->Root(tier.get()), nullptr);
  ASSERT_NE(tree->TreeTop(tier.get()), nullptr);
  ASSERT_NE(tree->StatusBarHolder(), nullptr);
  EXPECT_EQ(tree->StatusBarHolder()->Parent(), world.Named(kWorldCanvas));
  EXPECT_GT(tree->StatusBarHolder()->ChildCount(), 0u);
  // The first view holds the whole fresh tree, root to crown.
  auto* main = engine::Camera::Main();
  // The first view is centred at y -1 with size 8, so it spans y -9 to 7. A point at y -6.6, the
  // tree's base, lands at 2.4 / 16 = 0.15 of the screen's height. Both ends of the tree are tested
  // because a change of scale, base or view can push either one out.
  for (const engine::Vector3 point : {tree->Root(tier.get())->gameObject()->GetTransform().Position(),
                                      tree->TreeTop(tier.get())->connectionPosition->GetTransform().Position()}) {
    const engine::Vector2 screen = main->WorldToScreen(point);
    EXPECT_GT(screen.y, 0);
    EXPECT_LT(screen.y, engine::Screen::Height());
  }
  std::vector<std::string> drawn;
  for (const auto& c : engine::DrawList::Build()) drawn.push_back(c.source);
  EXPECT_THAT(drawn, Contains("Tier1_Sky"));

  int finished = 0;
  world.economy->OnUpgradeTreeFinished() = [&finished] { ++finished; };
  world.wallet->AddCredits(::GameEconomy::GameEconomyController::SCCredit, 1e6, "tree_interactions");
  // Grows through the economy with no Step in between, so the stage change is the last thing
  // before the clock moves and the waits below count from it. Ten rounds bound the loop.
  for (int grows = 0; grows < 10 && tier->CurrentStage == 0; ++grows) {
    const auto next = world.economy->GetNextBranch();
    ASSERT_NE(next, nullptr);
    next->UpgradeItem(1);
    world.economy->UpgradeTree();
  }
  ASSERT_EQ(tier->CurrentStage, 1);
  // 0.4 - 0.1 = 0.3 s in: the flash has finished its 0.25 s fade and is held, while the rebuild at
  // 0.4 s is still to come.
  world.harness.StepSeconds(kUpgradeTreeOnCameraDelay - 0.1);
  EXPECT_THAT([] {
    std::vector<std::string> names;
    for (const auto& c : engine::DrawList::Build()) names.push_back(c.source);
    return names;
  }(), Contains(kFlashImage)) << "the old tree goes behind the flash";
  // Brings the total to 0.3 + 1.15 = 1.45 s, past the 0.4 + 0.65 = 1.05 s at which the transition
  // reports. The count must be exactly one, so a repeated report fails as well.
  world.harness.StepSeconds(kFinishAfterUpgradeDelay + 0.5);
  EXPECT_EQ(finished, 1);
  auto* brain = world.Named(kMainCamera)->GetComponent<engine::CameraBrain>();
  EXPECT_EQ(brain->ActiveVirtualCamera()->gameObject()->Name(), "StageCamera1");
  // Trunk names count stages from 1 while CurrentStage and the stage cameras count from 0: stage 1
  // goes with StageCamera1 but with the Stage2 trunk. The old trunk must be gone, not just
  // covered.
  EXPECT_EQ(world.Named("Tier1_Stage1_Trunk(Clone)"), nullptr);
  EXPECT_NE(world.Named("Tier1_Stage2_Trunk(Clone)"), nullptr);
}

// The first launch's script (scripts/input/first_launch_swipe.json) swipes across the crown at
// these fractions of the screen; a new player's crown is there and pays for the swipe.
TEST(GameSceneTest, TheFirstLaunchScriptsSwipeCrossesTheNewPlayersCrown) {
  std::ifstream in(std::filesystem::path(engine::build_info::kDataDir).parent_path() / "scripts" / "input" /
                   "first_launch_swipe.json");
  const auto script = nlohmann::json::parse(in);
  std::vector<nlohmann::json> swipe;
  // Takes the events of frames 1400 to 1419. If the script's swipe is moved to other frames, this
  // window has to move with it; the assertion below stops the test when nothing falls inside.
  for (const auto& event : script.at("events"))
    if (event.at("frame").get<int>() >= 1400 && event.at("frame").get<int>() < 1420) swipe.push_back(event);
  ASSERT_FALSE(swipe.empty());

  // Set before the world is built, so the scene is laid out and played at this size. 450 by 800
  // has the same 9:16 shape as the 1080 by 1920 restored at the end.
  engine::Screen::SetSize(450, 800);
  plumtest::GameSceneTestWorld world;
  // By the script's swipe the intro is over; its canvas would take the swipe before.
  world.OpenGameSceneAfterTheIntro();
  world.harness.Step(3);
  const double before = world.wallet->GetCreditValue(::GameEconomy::GameEconomyController::SCCredit);
  for (const auto& event : swipe) {
    // Positions in the script are fractions of the screen, so 0.5 and 0.5 become 225 and 400. The
    // factors must match the size set above.
    const engine::Vector2 at{event.at("x").get<float>() * 450, event.at("y").get<float>() * 800};
    const std::string type = event.at("type");
    if (type == "pointer_down") engine::Input::InjectPointerDown(0, at);
    if (type == "pointer_move") engine::Input::InjectPointerMove(0, at);
    if (type == "pointer_up") engine::Input::InjectPointerUp(0, at);
    // One step per event lets every pointer event be handled before the next arrives. The script's
    // own gaps between frames are not reproduced.
    world.harness.Step();
  }
  world.harness.Step(2);
  EXPECT_GT(world.wallet->GetCreditValue(::GameEconomy::GameEconomyController::SCCredit), before)
      << "the crown paid for the swipe";
  // The screen size outlives the world, so it is put back for the tests that follow. The checks
  // after the change are EXPECTs, which do not return early; an ASSERT there could skip this line.
  engine::Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace Plumvale2::GameSceneBuilder
