// The first launch's intro in a stand-in game scene, as the game root plays it: the "Intro"
// trigger, the two actors' lines, the end of the cut-scene and the tutorial's wait for a swipe.
#include "features/breaking_news/intro_cutscene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/timeline_player.h"
#include "features/breaking_news/breaking_news_test_world.h"
#include "features/breaking_news/tutorial_controller.h"
#include "foundation/events/swipe_event.h"

namespace BreakingNews {
namespace {

using plumtest::BreakingNewsTestWorld;

// Expected wording comes from the shipped English table, so a change of text there does not break
// these tests.
std::string En(const std::string& key) { return plumtest::ShippedStrings::Table("en").at(key); }

// Builds the real cut-scene in a registered scene and drives it by stepping the test world. Tests
// trigger the intro through the animator handle in objects and then look at balloons, analytics
// and the tutorial from outside.
class IntroCutsceneTest : public ::testing::Test {
 protected:
  IntroCutsceneTest() {
    // The builder runs as part of loading the scene, so objects is filled only after LoadScene;
    // the steps that follow let the scene come up before a test body starts.
    engine::SceneManager::Register("IntroTestScene", [this](engine::Scene& scene) {
      engine::GameObject* canvas = scene.CreateObject("IntroCanvas");
      canvas->AddComponent<engine::Canvas>();
      objects = BuildIntroCutscene(scene, *canvas);
    });
    world.loader->LoadScene("IntroTestScene", engine::LoadMode::Single);
    world.harness.Step(2);
  }

  // Finds active objects only, so null means that the tutorial is hidden as well as that it is
  // missing. Controller passes that null on.
  engine::GameObject* Tutorial() const { return engine::GameObject::Find("Tutorial"); }
  TutorialController* Controller() const {
    auto* tutorial = Tutorial();
    return tutorial ? tutorial->GetComponent<TutorialController>() : nullptr;
  }
  void Swipe() { world.events->DispatchEvent<Plumvale2::Events::SwipeEvent>(); }

  // Plays the intro as a player watches it: every line read in full, in order.
  std::vector<std::string> WatchIntro() {
    std::vector<std::string> read;
    const std::vector<std::string> lines = {En("intro_01"), En("intro_02"), En("intro_03"), En("intro_04")};
    objects.cutsceneAnimator->SetTrigger("Intro");
    EXPECT_TRUE(world.StepUntil([&] {
      // The typewriter shows a line piece by piece, so only text equal to a complete line counts.
      // A finished line stays up for many steps; comparing it with the last entry records it once,
      // so intro_01 seen on thirty steps still gives one entry.
      for (const char* actor : {"Farmer", "Sprout"}) {
        const auto text = world.Balloon(actor);
        if (text && std::find(lines.begin(), lines.end(), *text) != lines.end() && (read.empty() || read.back() != *text))
          read.push_back(*text);
      }
      // The outro logs this event as it ends, which makes it the stop condition. On a timeout the
      // expectation fails, but the lines read so far are still returned for comparison.
      return !world.analytics->Named("cutscene_end").empty();
    }));
    return read;
  }

  // Declared before objects, so it exists before the constructor body uses it and is destroyed
  // after the handle.
  BreakingNewsTestWorld world;
  IntroCutsceneObjects objects;
};

TEST_F(IntroCutsceneTest, TheIntroTellsItsLinesThenTheTutorialWaitsForTheFirstSwipe) {
  ASSERT_NE(objects.cutsceneAnimator.Get(), nullptr);
  EXPECT_EQ(Tutorial(), nullptr) << "hidden until the intro ends (Find sees active objects only)";
  world.harness.StepSeconds(3);
  EXPECT_EQ(world.Balloon("Farmer"), std::nullopt) << "nothing plays before the trigger";

  EXPECT_EQ(WatchIntro(), (std::vector<std::string>{En("intro_01"), En("intro_02"), En("intro_03"), En("intro_04")}));
  EXPECT_EQ(world.analytics->Named("cutscene_end").size(), 1u);
  EXPECT_EQ(world.ambience->CurrentBGM(), "bgm_gameplay_loop");
  ASSERT_NE(Tutorial(), nullptr);
  EXPECT_EQ(world.ui.ReadText("IntroStage"), std::nullopt);

  ASSERT_TRUE(world.StepUntil([&] { return Controller()->IsWaiting(); }, 120));
  EXPECT_EQ(world.ui.ReadText("SwipeHintText"), En("tutorial_swipe_hint"));
  // A long idle stretch shows that the wait has no timeout of its own.
  world.harness.StepSeconds(10);
  EXPECT_TRUE(Controller()->IsWaiting()) << "only a swipe ends the wait";

  Swipe();
  EXPECT_FALSE(Controller()->IsWaiting());
  ASSERT_TRUE(world.StepUntil([&] { return world.ui.ReadText("WellDoneText").has_value(); }, 120));
  EXPECT_EQ(world.ui.ReadText("WellDoneText"), En("tutorial_well_done"));
  ASSERT_TRUE(world.StepUntil([&] { return Tutorial() == nullptr; }, 300));
  // Checked again after the tutorial has closed, to show that its end does not log a second
  // cut-scene end.
  EXPECT_EQ(world.analytics->Named("cutscene_end").size(), 1u);
}

TEST_F(IntroCutsceneTest, ASwipeWhileTheTutorialPlaysChangesNothingAndEachWaitTakesOneSwipe) {
  WatchIntro();
  auto* player = Tutorial()->GetComponent<engine::TimelinePlayer>();
  // Playing, not yet at its wait: the swipe is not kept for later.
  ASSERT_TRUE(player->IsPlaying());
  // Makes sure the swipe below really comes early; past this point the timeline could already be
  // waiting and the test would prove nothing.
  ASSERT_LT(player->CurrentTime(), 0.5);
  Swipe();
  ASSERT_TRUE(world.StepUntil([&] { return Controller()->IsWaiting(); }, 120));
  // Waiting is seen on the player as a paused timeline, which the next swipe resumes.
  EXPECT_EQ(player->State(), engine::TimelineState::Paused);
  Swipe();
  world.harness.Step();
  EXPECT_TRUE(player->IsPlaying());
  const double resumedAt = player->CurrentTime();
  Swipe();  // while it plays again
  world.harness.Step();
  EXPECT_TRUE(player->IsPlaying());
  // Time has moved on from the resume point, so the extra swipe neither paused nor restarted the
  // timeline.
  EXPECT_GT(player->CurrentTime(), resumedAt);
}

TEST_F(IntroCutsceneTest, AWaitForAnUnknownEventIsAnArgumentError) {
  // The intro has to finish first: Controller returns null while the tutorial is inactive, and the
  // call below would dereference it.
  WatchIntro();
  EXPECT_THROW(Controller()->WaitForEvent(static_cast<TutorialEvent>(7)), std::invalid_argument);
}

}  // namespace
}  // namespace BreakingNews
