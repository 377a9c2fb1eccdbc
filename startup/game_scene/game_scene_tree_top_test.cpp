// The tree top's overseer button in the game scene: a press opens the assign popup for its tier,
// and a double tap opens one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/event_system.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui_test_driver.h"
#include "overseers/ui/manager_assign_popup_scene.h"
#include "overseers/ui/overseer_assign_scene_arguments.h"
#include "startup/game_scene/game_scene_test_world.h"
#include "tree_view/views/tree_view_templates.h"

namespace Plumvale2 {
namespace {

using OverseerService::UI::AssignPopup::ManagerAssignPopupScene;
using OverseerService::UI::AssignPopup::OverseerAssignSceneArguments;
using Tree::TreeViewTemplates;

int OpenAssignPopups() {
  int open = 0;
  for (engine::Scene* scene : engine::SceneManager::OpenScenes())
    if (scene->Name() == ManagerAssignPopupScene::kRoot) ++open;
  return open;
}

TEST(GameSceneTreeTopTest, ThePressOnTheFirstTiersTopOpensItsAssignPopupOnceForADoubleTap) {
  plumtest::GameSceneTestWorld world;
  ManagerAssignPopupScene::Register();
  world.OpenGameSceneAfterTheIntro();
  world.harness.Step(3);
  // The first overseer won: the tops show their empty places.
  world.overseers->AddOverseerToken("basket_bea", 1);
  world.harness.Step(2);
  engine::GameObject* press = world.Named(TreeViewTemplates::kOverseerAssignPress);
  ASSERT_NE(press, nullptr);
  ASSERT_TRUE(press->ActiveInHierarchy());

  // Two taps that reach the same frame.
  const engine::Vector2 centre = engine::RectTransform::Of(press)->ScreenCenter();
  for (int tap = 0; tap < 2; ++tap) {
    engine::EventSystem::Current()->InjectPointer(1, engine::PointerPhase::Down, centre);
    engine::EventSystem::Current()->InjectPointer(1, engine::PointerPhase::Up, centre);
  }
  world.harness.Step(2);
  EXPECT_EQ(OpenAssignPopups(), 1);
  const auto record = world.loader->GetSceneArgumentsAs<OverseerAssignSceneArguments>(ManagerAssignPopupScene::kRoot);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->tierIndex, 0);

  // Closed, it opens again.
  engine::UiTestDriver ui{&world.harness};
  ASSERT_TRUE(ui.ClickButton(ManagerAssignPopupScene::kCloseButton));
  world.harness.StepSeconds(1);
  ASSERT_EQ(OpenAssignPopups(), 0);
  ASSERT_TRUE(ui.ClickButton(TreeViewTemplates::kOverseerAssignPress));
  world.harness.Step();
  EXPECT_EQ(OpenAssignPopups(), 1);
}

}  // namespace
}  // namespace Plumvale2
