/*
 * Checks in one run both ways to get null, and that an instance takes the world placement it is
 * given despite a moved and turned canvas.
 */
#include "startup/plumvale_ui.h"

#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/test_harness.h"

namespace Plumvale2 {
namespace {

TEST(PlumvaleUITest, TemplatesGoUnderTheWorldCanvasAtTheWorldPositionUnrotated) {
  engine::TestHarness harness;
  engine::Templates::Register("StatusHolder", [](engine::GameObject&) {});
  auto* canvasObject = engine::GameObject::Create("WorldCanvas");
  canvasObject->GetTransform().SetPosition({10, 20, 0});
  // With the canvas at 30, the instance needs a local -30 to end at 0 in the world; an instance
  // left alone under it would fail the rotation check below.
  canvasObject->GetTransform().SetLocalRotation(30);
  auto* ui = engine::GameObject::Create("PlumvaleUI")->AddComponent<PlumvaleUI>();
  EXPECT_EQ(ui->InstantiateOnWorldCanvas("StatusHolder", {}), nullptr) << "no canvas yet";

  ui->SetWorldSpaceCanvas(canvasObject->AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace));
  engine::GameObject* holder = ui->InstantiateOnWorldCanvas("StatusHolder", {1, 2, 3});
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->Parent(), canvasObject);
  EXPECT_EQ(holder->Name(), "StatusHolder(Clone)");
  const engine::Vector3 p = holder->GetTransform().Position();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_NEAR(p.z, 3, 1e-4f);
  EXPECT_NEAR(holder->GetTransform().Rotation(), 0, 1e-4f);
  // The canvas is set by now, so this null comes from the unknown template.
  EXPECT_EQ(ui->InstantiateOnWorldCanvas("NoSuchTemplate", {}), nullptr);
}

}  // namespace
}  // namespace Plumvale2
