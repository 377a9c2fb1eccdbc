// The QA panel over a headless game scene, as start-up makes it in a development build, and its
// absence in a release build.
#include <gtest/gtest.h>

#include <memory>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/ui_test_driver.h"
#include "platform/url_opener.h"
#include "qa/commands/game_qa_commands.h"
#include "qa/debug_component.h"
#include "qa/debug_console.h"
#include "qa/qa_tools_host.h"
#include "quests/i_quest.h"
#include "startup/game_scene/game_scene_test_world.h"

namespace Plumvale2::QATool {
namespace {

class QAPanelGameSceneTest : public ::testing::Test {
 protected:
  ~QAPanelGameSceneTest() override { engine::Application::SetDevelopmentBuild(std::nullopt); }

  QAToolsPanel::QAToolsHost* Start() {
    return StartQATools(console, std::make_shared<platform::UrlOpener>(platform::UrlOpener::Mode::Record));
  }

  plumtest::GameSceneTestWorld world;
  std::shared_ptr<QAToolsPanel::DebugConsole> console = std::make_shared<QAToolsPanel::DebugConsole>();
};

TEST_F(QAPanelGameSceneTest, ATesterOpensThePanelFromTheButtonAndRunsCommands) {
  engine::Application::SetDevelopmentBuild(true);
  world.OpenGameSceneAfterTheIntro();
  QAToolsPanel::QAToolsHost* host = Start();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(Start(), nullptr) << "one host per run";
  world.harness.Step();
  engine::UiTestDriver ui(&world.harness);

  ASSERT_TRUE(ui.ClickButton("QAToolsButton"));
  ASSERT_TRUE(host->IsPanelOpen());
  EXPECT_EQ(host->Categories().front(), "BuildInfo");
  EXPECT_EQ(ui.ReadText("QAToolsTitle"), "QA Tools");

  world.wallet->SetCredits("SC", 5, "test");
  ASSERT_TRUE(ui.ClickButton("QACategory_Currency"));
  EXPECT_EQ(ui.ReadText("QAToolsTitle"), "Currency");
  ASSERT_TRUE(ui.ClickButton("x 10"));
  EXPECT_DOUBLE_EQ(world.wallet->GetCreditValue("SC"), 50);
  ASSERT_TRUE(ui.ClickButton("+ 10 HC"));
  EXPECT_DOUBLE_EQ(world.wallet->GetCreditValue("HC"), 10);

  ASSERT_TRUE(ui.ClickButton("QAToolsBack"));
  ASSERT_TRUE(ui.ClickButton("QACategory_Quests"));
  ASSERT_FALSE(world.quests->Quests().empty());
  // Quests count actions once the quest panel has shown them.
  for (const auto& quest : world.quests->Quests()) quest->SetVisibility(true);
  ASSERT_TRUE(ui.ClickButton("Complete All Quests"));
  const auto quests = world.quests->Quests();
  for (const auto& quest : quests) EXPECT_GE(quest->Progress(), quest->GoalAmount()) << quest->QuestId();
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
  EXPECT_EQ(engine::Object::FindObjectOfType<QAToolsPanel::QAToolsHost>(), host);
  EXPECT_TRUE(ui.ClickButton("QAToolsButton"));
}

TEST_F(QAPanelGameSceneTest, AReleaseBuildMakesNoHostAndDebugObjectsRemoveThemselves) {
  engine::Application::SetDevelopmentBuild(false);
  world.OpenGameSceneAfterTheIntro();
  EXPECT_EQ(Start(), nullptr);
  engine::GameObject* marked = engine::GameObject::Create("DebugOnly");
  marked->AddComponent<DebugComponent>();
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
  world.harness.Step();
  EXPECT_TRUE(keptHandle);
}

}  // namespace
}  // namespace Plumvale2::QATool
