// The QA panel over a headless game scene, as start-up makes it in a development build, and its
// absence in a release build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "build_info.h"
#include "engine/button.h"
#include "engine/input.h"
#include "engine/rect_transform.h"
#include "engine/screen.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/ui_test_driver.h"
#include "features/landmarks_service.h"
#include "features/little_bird/little_bird_template.h"
#include "features/ui/feature_screens_builder.h"
#include "features/ui/landmark_graphics_item.h"
#include "features/ui/landmarks_ui.h"
#include "foundation/events/ui_events.h"
#include "platform/url_opener.h"
#include "qa/commands/game_qa_commands.h"
#include "qa/commands/i_snapshot_store.h"
#include "qa/commands/scene_qa_tools.h"
#include "qa/debug_component.h"
#include "qa/debug_console.h"
#include "qa/qa_tools_host.h"
#include "quests/i_quest.h"
#include "quests/quests_rank_scriptable_object.h"
#include "shop/virtual_products/virtual_product_service.h"
#include "startup/game_scene/game_scene_test_world.h"

namespace Plumvale2::QATool {
namespace {

// Each test drives a whole headless game scene held in `world`. The build kind and the screen size
// are static settings of the engine, not of the fixture, so a test sets the build kind before it
// opens the scene.
class QAPanelGameSceneTest : public ::testing::Test {
 protected:
  // The static settings outlive the fixture. Without this reset, a later test in the same process
  // would begin with the build kind, or the 450 × 800 window, that the last test left behind.
  ~QAPanelGameSceneTest() override {
    engine::Application::SetDevelopmentBuild(std::nullopt);
    engine::Screen::SetSize(1080, 1920);
  }

  // Null is a normal result here: a release build gets no host, and neither does a second call
  // while a host exists. The tests compare the result with null for both cases. The console is the
  // fixture's own, so it lives as long as the test.
  QAToolsPanel::QAToolsHost* Start() {
    return StartQATools(console, std::make_shared<platform::UrlOpener>(platform::UrlOpener::Mode::Record));
  }

  // A development build's game scene with the panel open on `category`.
  void OpenCategory(engine::UiTestDriver& ui, const std::string& category, bool withLandmarks = false) {
    engine::Application::SetDevelopmentBuild(true);
    world.OpenGameSceneAfterTheIntro();
    if (withLandmarks) {
      // Start-up's landmarks, which the test world leaves out; the scene is built again on them.
      products = std::make_shared<VirtualProducts::VirtualProductService>(world.database, world.wallet, world.analytics);
      products->Init();
      ServiceLocator::GameServices::RegisterService<VirtualProducts::IVirtualProductService>(products);
      landmarks = std::make_shared<Landmarks::LandmarksService>(world.database);
      world.harness.Await(landmarks->Init(products));
      ServiceLocator::GameServices::RegisterService<Landmarks::ILandmarksService>(landmarks);
      world.loader->LoadScene(GameSceneBuilder::kSceneName, engine::LoadMode::Single);
      world.harness.Step(2);
    }
    // A failed ASSERT returns from this helper only, and the calling test goes on. That is why
    // callers check what they need next, such as the screen or the absence of a bird, before
    // relying on it.
    ASSERT_NE(Start(), nullptr);
    world.harness.Step();
    ASSERT_TRUE(ui.ClickButton(QAToolsPanel::QAToolsHost::kButtonName));
    ASSERT_TRUE(ui.ClickButton("QACategory_" + category));
  }

  // Members are destroyed in reverse order, so the fixture lets go of the products and landmarks
  // before the world whose database, wallet and analytics they were built on.
  plumtest::GameSceneTestWorld world;
  std::shared_ptr<QAToolsPanel::DebugConsole> console = std::make_shared<QAToolsPanel::DebugConsole>();
  std::shared_ptr<VirtualProducts::VirtualProductService> products;
  std::shared_ptr<Landmarks::LandmarksService> landmarks;
};

TEST_F(QAPanelGameSceneTest, ATesterOpensThePanelFromTheButtonAndRunsCommands) {
  engine::Application::SetDevelopmentBuild(true);
  world.OpenGameSceneAfterTheIntro();
  QAToolsPanel::QAToolsHost* host = Start();
  ASSERT_NE(host, nullptr);
  // The second call gives null rather than the first host, so code that needs the host again has
  // to keep the pointer or look it up in the scene.
  EXPECT_EQ(Start(), nullptr) << "one host per run";
  world.harness.Step();
  engine::UiTestDriver ui(&world.harness);

  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  ASSERT_TRUE(host->IsPanelOpen());
  EXPECT_EQ(host->Categories().front(), "BuildInfo");
  EXPECT_EQ(ui.ReadText("QAToolsTitle"), "QA Tools");

  // The starting value makes the result exact: 5 SC times 10 is 50. HC is not set, so the 10
  // expected after "+ 10 HC" also relies on a new world starting with none.
  world.wallet->SetCredits("SC", 5, "test");
  ASSERT_TRUE(ui.ClickButton("QACategory_Currency"));
  EXPECT_EQ(ui.ReadText("QAToolsTitle"), "Currency");
  ASSERT_TRUE(ui.ClickButton("x 10"));
  EXPECT_DOUBLE_EQ(world.wallet->GetCreditValue("SC"), 50);
  ASSERT_TRUE(ui.ClickButton("+ 10 HC"));
  EXPECT_DOUBLE_EQ(world.wallet->GetCreditValue("HC"), 10);

  // Back returns to the category list. The category buttons are tapped from there, so each change
  // of category needs this tap first.
  ASSERT_TRUE(ui.ClickButton("QAToolsBack"));
  ASSERT_TRUE(ui.ClickButton("QACategory_Quests"));
  ASSERT_FALSE(world.quests->Quests().empty());
  // Quests count actions once the quest panel has shown them.
  for (const auto& quest : world.quests->Quests()) quest->SetVisibility(true);
  ASSERT_TRUE(ui.ClickButton("Complete All Quests"));
  // This is a copy holding shared pointers. Claiming may change the manager's list, and the copy
  // keeps the same quests alive and in reach for the check after the claim.
  const auto quests = world.quests->Quests();
  for (const auto& quest : quests) EXPECT_GE(quest->Progress(), quest->GoalAmount()) << quest->QuestId();
  // The claim command sends every quest's goal action again before it claims, so it would also
  // work without the "Complete All Quests" tap above.
  ASSERT_TRUE(ui.ClickButton("Claim All Quests"));
  for (const auto& quest : quests) EXPECT_TRUE(quest->IsCompleted()) << quest->QuestId();

  ASSERT_TRUE(ui.ClickButton("QAToolsBack"));
  ASSERT_TRUE(ui.ClickButton("QACategory_BuildInfo"));
  world.harness.StepSeconds(1.1);  // the label refreshes once a second
  const auto info = ui.ReadText("QALabel_ShowBuildInfo_Text");
  ASSERT_TRUE(info.has_value());
  EXPECT_NE(info->find("App Version:"), std::string::npos) << *info;
  EXPECT_NE(info->find(engine::Application::Version()), std::string::npos) << *info;

  ASSERT_TRUE(ui.ClickButton("QAToolsClose"));
  EXPECT_FALSE(host->IsPanelOpen());

  // The host is kept across scene loads.
  world.loader->LoadScene(GameSceneBuilder::kSceneName, engine::LoadMode::Single);
  world.harness.Step(2);
  // Comparing pointers shows that the very same host survived, not that the load made a new one.
  // The tap below then shows that its button still responds.
  EXPECT_EQ(engine::Object::FindObjectOfType<QAToolsPanel::QAToolsHost>(), host);
  EXPECT_TRUE(ui.ClickButton("QAToolsButton"));
}

TEST_F(QAPanelGameSceneTest, AReleaseBuildMakesNoHostAndDebugObjectsRemoveThemselves) {
  engine::Application::SetDevelopmentBuild(false);
  world.OpenGameSceneAfterTheIntro();
  EXPECT_EQ(Start(), nullptr);
  engine::GameObject* marked = engine::GameObject::Create("DebugOnly");
  marked->AddComponent<DebugComponent>();
  // Taken before the step, because the raw pointer must not be used once the object is destroyed.
  // A handle reads empty from then on and can still be tested.
  const engine::Handle<engine::GameObject> handle(marked);
  world.harness.Step();
  EXPECT_FALSE(handle);
  EXPECT_EQ(engine::Object::FindObjectOfType<QAToolsPanel::QAToolsHost>(), nullptr);
  EXPECT_EQ(engine::GameObject::Find(QAToolsPanel::QAToolsHost::kButtonName), nullptr);

  // The same object stays in a development build.
  engine::Application::SetDevelopmentBuild(true);
  engine::GameObject* kept = engine::GameObject::Create("DebugOnly");
  kept->AddComponent<DebugComponent>();
  const engine::Handle<engine::GameObject> keptHandle(kept);
  // The same single step as in the release half, so the build kind is the only difference between
  // the object that goes and the one that stays.
  world.harness.Step();
  EXPECT_TRUE(keptHandle);
}

// What the screen shows is compared with rows worked out from the landmark data, once for the
// player's rank and once for rank 10. The stored rank and levels are then checked to be as before.
TEST_F(QAPanelGameSceneTest, UnlockAllShowsTheLandmarksAsAtRankTenAndStoresNothing) {
  using Builder = FeaturesUI::FeatureScreensBuilder;
  engine::UiTestDriver ui(&world.harness);
  OpenCategory(ui, "Landmarks", true);
  auto* screen = engine::Object::FindObjectOfType<Landmarks::UI::LandmarksUI>();
  ASSERT_NE(screen, nullptr);
  screen->Show();
  world.harness.Step();
  // Rank and entries are read before the command runs, as the reference for the later checks that
  // neither was changed.
  const int rank = Quests::Persistence::QuestsRankScriptableObject::Shared()->RankLevel;
  const auto entries = landmarks->GetLandmarks();

  // Each row: its title and whether it can be bought.
  const auto rows = [&] {
    std::vector<std::string> out;
    for (const auto& entry : entries) {
      const std::string name(Landmarks::LandmarkEnumName(entry.Name));
      // A missing button and one that can't be pressed both count as locked, so the row text
      // doesn't depend on how the screen withholds the purchase.
      const engine::GameObject* buy = plumtest::GameSceneTestWorld::Named(Builder::kLandmarkBuyButtonPrefix + name);
      out.push_back(ui.ReadText(Builder::kLandmarkTitlePrefix + name).value_or("?") +
                    (buy && buy->GetComponent<engine::Button>()->IsInteractable() ? " (buy)" : " (locked)"));
    }
    return out;
  };
  // The expected rows follow the unlock rule alone. A landmark with RankUnlock 7, seen at rank 3,
  // gives the unlock text with 7 and "(locked)"; at rank 10 it gives its own name and "(buy)".
  const auto rowsAt = [&](int asRank) {
    std::vector<std::string> out;
    for (const auto& entry : entries)
      out.push_back(asRank >= entry.RankUnlock
                        ? world.localization->Get(entry.DisplayNameKey) + " (buy)"
                        : world.localization->GetAndFormat(Landmarks::UI::LandmarkGraphicsItem::UNLOCK_TEXT_KEY,
                                                           {std::to_string(entry.RankUnlock)}) +
                              " (locked)");
    return out;
  };
  // Both preconditions keep the test meaningful. If the player were already at rank 10, or no
  // landmark unlocked in between, the rows would look the same whether or not the command worked.
  ASSERT_LT(rank, LandmarksQATool::kRank);
  ASSERT_NE(rowsAt(rank), rowsAt(LandmarksQATool::kRank)) << "some landmark unlocks between the rank and 10";
  EXPECT_EQ(rows(), rowsAt(rank));

  ASSERT_TRUE(ui.ClickButton("Unlock All Landmarks WIP"));
  EXPECT_EQ(rows(), rowsAt(LandmarksQATool::kRank));
  EXPECT_EQ(Quests::Persistence::QuestsRankScriptableObject::Shared()->RankLevel, rank);
  const auto after = landmarks->GetLandmarks();
  // Entries are matched by index, which relies on the service listing the landmarks in the same
  // order both times.
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(after[i].Level, entries[i].Level);

  // Nothing was kept: the next refresh shows the player's own rank again.
  world.uiMediator->DispatchEvent<UIService::Events::TreeRankUpUIEvent>();
  EXPECT_EQ(rows(), rowsAt(rank));
}

TEST_F(QAPanelGameSceneTest, SpawnLilBirdSendsABirdAcrossAtOnce) {
  engine::UiTestDriver ui(&world.harness);
  OpenCategory(ui, "LilBird");
  // Searches the scene anew on each call, so the same lambda serves before and after the tap. The
  // check for no bird beforehand matters, since a bird already in flight would make the last line
  // pass.
  const auto bird = [] { return plumtest::GameSceneTestWorld::Named(LittleBird::LittleBirdTemplate::kBird); };
  ASSERT_EQ(bird(), nullptr);
  ASSERT_TRUE(ui.ClickButton("SpawnLilBird"));
  EXPECT_NE(bird(), nullptr);
}

// The snapshot calls the QA panel makes.
class RecordingSnapshotStore final : public KorvixGames::Database::Tools::ISnapshotStore {
 public:
  void ShutdownAll() override { calls.push_back("ShutdownAll"); }
  void ClearDatabases() override { calls.push_back("ClearDatabases"); }
  void ClearPersistentFiles() override { calls.push_back("ClearPersistentFiles"); }
  // Every slot claims to exist, so a slot's buttons have something to act on. The question is not
  // recorded, which keeps `calls` to actions and lets the test compare the whole list.
  bool SlotExists(int) const override { return true; }
  void SaveSnapshot(int slot) override { calls.push_back("SaveSnapshot " + std::to_string(slot)); }
  void ClearSnapshot(int slot) override { calls.push_back("ClearSnapshot " + std::to_string(slot)); }
  void LoadSnapshot(int slot) override { calls.push_back("LoadSnapshot " + std::to_string(slot)); }
  std::vector<std::string> calls;
};

// The taps of scripts/input/<name>, as fractions of the screen, in order.
std::vector<engine::Vector2> ScriptTaps(const std::string& name) {
  std::ifstream in(std::filesystem::path(engine::build_info::kDataDir).parent_path() / "scripts" / "input" / name);
  // A file that is missing or malformed makes the parser throw, and `at` throws on an absent key,
  // so a broken script fails the test instead of yielding no taps.
  const auto script = nlohmann::json::parse(in);
  std::vector<engine::Vector2> taps;
  for (const auto& event : script.at("events"))
    if (event.at("type") == "pointer_down") taps.push_back({event.at("x").get<float>(), event.at("y").get<float>()});
  return taps;
}

// The play check's scripts tap the QA button, the "database" category and a slot's button in the
// window scripts/play opens (450 × 800), on a later launch.
TEST_F(QAPanelGameSceneTest, TheSnapshotScriptsTapTheButtonsTheyAreNamedFor) {
  // Set before the scene and the host are built, so that their layout is the one the scripts'
  // fractions were measured against.
  engine::Screen::SetSize(450, 800);
  auto store = std::make_shared<RecordingSnapshotStore>();
  engine::Application::SetDevelopmentBuild(true);
  world.OpenGameSceneAfterTheIntro();
  // The recorder stands in for the real store, so the save tap below leaves a line in `calls` and
  // touches no player data.
  ServiceLocator::GameServices::RegisterService<KorvixGames::Database::Tools::ISnapshotStore>(store);
  QAToolsPanel::QAToolsHost* host = Start();
  ASSERT_NE(host, nullptr);
  world.harness.Step(3);
  // Fractions become pixels of this window: (0.5, 0.5) is pressed at (225, 400). Press and release
  // fall in separate frames, and two more frames pass so the next page is in place before the next
  // tap.
  const auto tap = [&](engine::Vector2 at) {
    const engine::Vector2 point{at.x * 450, at.y * 800};
    engine::Input::InjectPointerDown(0, point);
    world.harness.Step();
    engine::Input::InjectPointerUp(0, point);
    world.harness.Step(2);
  };

  const auto save = ScriptTaps("qa_save_snapshot.json");
  ASSERT_EQ(save.size(), 3u);
  for (const auto& at : save) tap(at);
  // Comparing the whole list also proves that the three taps caused no other store action, such as
  // a clear or a load.
  EXPECT_EQ(store->calls, std::vector<std::string>{"SaveSnapshot 1"});

  // The load script's last tap quits the game, so it is only aimed here.
  ASSERT_TRUE(engine::UiTestDriver(&world.harness).ClickButton("QAToolsClose"));
  ASSERT_FALSE(host->IsPanelOpen());
  const auto load = ScriptTaps("qa_load_snapshot.json");
  ASSERT_EQ(load.size(), 3u);
  // The first two taps are really made, because the load button can only be found and measured
  // once its page is open.
  tap(load[0]);
  tap(load[1]);
  // The object is looked up by the button's full label, line break included, so a change to the
  // label has to be made here too.
  auto* button = engine::RectTransform::Of(engine::GameObject::Find("Load 1\n(And quit)"));
  ASSERT_NE(button, nullptr);
  const engine::Rect rect = button->ScreenRect();
  const engine::Vector2 aim{load[2].x * 450, load[2].y * 800};
  // The comparisons are strict: a tap exactly on the button's edge counts as a miss.
  EXPECT_TRUE(aim.x > rect.x && aim.x < rect.XMax() && aim.y > rect.y && aim.y < rect.YMax())
      << aim.x << "," << aim.y << " outside " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

}  // namespace
}  // namespace Plumvale2::QATool
