// The overseer collection opened from the bottom bar of the game scene: with no scroll, every
// card, the title and the locked list's title stand clear of the HUD's bars, its hard-currency
// counter and the fame phone, for a new player and for players who met some of the overseers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/rect_transform.h"
#include "engine/scene_manager.h"
#include "hud/bars/bottom_hud.h"
#include "hud/bars/hud_bars_builder.h"
#include "overseers/ui/overseer_screen_builder.h"
#include "overseers/ui/overseer_screen_scroll_view.h"
#include "startup/game_scene/game_root.h"
#include "startup/game_scene/game_scene_player.h"
#include "startup/game_scene/game_scene_test_world.h"

namespace Plumvale2 {
namespace {

using OverseerService::UI::OverseerScreenBuilder;
using OverseerService::UI::OverseerScreenScrollView;

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

bool InsideTheCollection(engine::GameObject* go) {
  for (; go != nullptr; go = go->Parent())
    if (go->Name() == OverseerScreenBuilder::kScreen) return true;
  return false;
}

class OverseerCollectionLayout : public ::testing::Test {
 protected:
  OverseerCollectionLayout() {
    engine::PlayerPrefs::SetInt(GameRoot::FirstSessionPrefsKey, 0);  // past the intro
    plumtest::GameScenePlayer::RegisterOverseerScreens();
    world.OpenGameScene();
    world.harness.Step(3);
  }

  void Meet(std::size_t count) {
    for (const auto& [id, info] : *world.overseers->OverseerCollection())
      if (count > 0 && !info->Unlocked()) {
        world.overseers->AddOverseerToken(id, 1);
        --count;
      }
    world.harness.Step();
  }

  OverseerScreenScrollView* OpenTheCollection() {
    world.Named(Hud::HudBarsBuilder::kBottomHud)->GetComponent<Hud::BottomHud>()->OnOverseersButtonClicked();
    world.harness.Step(3);
    return world.Named(OverseerScreenBuilder::kScreen)->GetComponentInChildren<OverseerScreenScrollView>();
  }

  // What covers the element anywhere on a grid over it, other than the collection itself; empty
  // when it is in sight everywhere.
  static std::string CoveredBy(const std::string& name) {
    engine::GameObject* go = plumtest::GameSceneTestWorld::Named(name);
    if (go == nullptr || !go->ActiveInHierarchy()) return "<not shown>";
    const engine::Rect rect = engine::RectTransform::Of(go)->ScreenRect();
    constexpr int kSteps = 4;
    for (int i = 0; i <= kSteps; ++i)
      for (int j = 0; j <= kSteps; ++j) {
        // A pixel in from the edges, which neighbours may share.
        const engine::Vector2 point{rect.x + 1 + (rect.width - 2) * i / kSteps,
                                    rect.y + 1 + (rect.height - 2) * j / kSteps};
        engine::GameObject* hit = engine::EventSystem::Current()->Raycast(point);
        if (hit != nullptr && !InsideTheCollection(hit)) return hit->Name();
      }
    return "";
  }

  plumtest::GameSceneTestWorld world;
  plumtest::GameScenePlayer player{world};
};

// Every split of the twelve between the two lists, from a new player's all-locked screen to
// all of them met, one more met each time while the collection is open.
TEST_F(OverseerCollectionLayout, EveryCardAndTitleStaysInSightForEverySplitOfTheLists) {
  const auto collection = world.overseers->OverseerCollection();
  ASSERT_EQ(collection->Count(), 12u);
  auto* list = OpenTheCollection();
  ASSERT_NE(list, nullptr);
  const engine::Rect topBar = engine::RectTransform::Of(world.Named(Hud::HudBarsBuilder::kTopHud))->ScreenRect();
  for (std::size_t met = 0; met <= collection->Count(); ++met) {
    SCOPED_TRACE(std::to_string(met) + " met");
    if (met > 0) Meet(1);
    const auto unlocked = OverseerScreenScrollView::UnlockedOrder(*collection);
    const auto locked = OverseerScreenScrollView::LockedOrder(*collection);
    ASSERT_EQ(list->UnlockedCells().size(), met);
    ASSERT_EQ(list->LockedCells().size(), locked.size());

    const engine::Rect title = engine::RectTransform::Of(world.Named(OverseerScreenBuilder::kTitle))->ScreenRect();
    EXPECT_FALSE(Overlap(title, topBar)) << "the title is under the top bar";
    EXPECT_EQ(CoveredBy(OverseerScreenBuilder::kTitle), "");
    if (!locked.empty()) {
      EXPECT_EQ(CoveredBy(OverseerScreenBuilder::kLockedTitle), "");
    }
    for (const auto& id : locked)
      EXPECT_EQ(CoveredBy(OverseerScreenScrollView::kLockedCardPrefix + id), "") << id;
    for (const auto& id : unlocked) EXPECT_EQ(CoveredBy(OverseerScreenScrollView::kCardPrefix + id), "") << id;
  }
}

// Each met overseer's card takes the tap that opens its level-up popup, the locked list below.
TEST_F(OverseerCollectionLayout, EveryMetOverseersCardOpensItsPopup) {
  Meet(7);
  ASSERT_NE(OpenTheCollection(), nullptr);
  const auto unlocked = OverseerScreenScrollView::UnlockedOrder(*world.overseers->OverseerCollection());
  ASSERT_EQ(unlocked.size(), 7u);
  for (const auto& id : unlocked) {
    ASSERT_TRUE(player.Tap(OverseerScreenScrollView::kCardPrefix + id)) << id;
    ASSERT_TRUE(engine::SceneManager::IsLoaded("ManagerPopup")) << id;
    ASSERT_TRUE(player.Tap("ManagerPopupCloseButton")) << id;
    world.harness.StepSeconds(1);
    ASSERT_FALSE(engine::SceneManager::IsLoaded("ManagerPopup")) << id;
  }
}

}  // namespace
}  // namespace Plumvale2
