/*
 * Checks the spawner and the birds it sends in a simulated world whose time moves just when a test
 * steps it. The spawning tests let the timer run and count the spawner's children, since a flying
 * bird is one child. The flight, cargo and tap tests call SpawnBird directly, which skips the
 * conditions, and the tap tests then inject pointer events at the bird's place on the screen.
 * Loaded scenes, scene arguments and counted analytics events show what a tap did.
 */
#include "features/little_bird/little_bird_spawner.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/rect_transform.h"
#include "features/little_bird/little_bird_graphics.h"
#include "features/little_bird/little_bird_popup_arguments.h"
#include "features/little_bird/little_bird_template.h"
#include "features/little_bird/little_bird_test_world.h"

namespace Plumvale2::LittleBird {
namespace {

// Seconds between tries, kept short so that a few simulated seconds cover several of them.
constexpr int kGap = 2;

Configs::LittleBirdConfig Config() {
  Configs::LittleBirdConfig config;
  config.GapBetweenBirds = kGap;
  config.BirdDefaultRewardMultiplier = 2;
  config.VideoAdMultiplier = 3;
  config.HardCurrencyRewardWithoutAd = 1;
  config.HardCurrencyAdReward = 5;
  return config;
}

class LittleBirdSpawnerTest : public ::testing::Test {
 protected:
  LittleBirdSpawner* MakeSpawner(std::optional<Configs::LittleBirdConfig> config = Config()) {
    // The template must be registered before the first bird is asked for, because SpawnBird finds
    // it by name.
    LittleBirdTemplate::Register(world.Services(), world.random);
    engine::GameObject* go = engine::GameObject::Create("LittleBirdSpawner");
    go->GetTransform().SetPosition({-6, 2, 0});
    auto* spawner = go->AddComponent<LittleBirdSpawner>(world.Services(), std::move(config), world.random);
    // One step lets the component start, so the spawning routine is already waiting when the test
    // goes on.
    world.harness.Step();
    return spawner;
  }
  static int Birds(LittleBirdSpawner* spawner) { return static_cast<int>(spawner->gameObject()->Children().size()); }
  static LittleBirdGraphics* Bird(LittleBirdSpawner* spawner, int i) {
    // A spawner's child is just the root of a bird; the part that flies and carries
    // LittleBirdGraphics is that root's first child.
    return spawner->gameObject()->Children().at(i)->Children().front()->GetComponent<LittleBirdGraphics>();
  }

  plumtest::LittleBirdTestWorld world;
};

// A try spawns only with a video ready and more than one active branch; the routine keeps trying
// every gap whatever the outcome, and several birds can fly at once.
struct SpawnCase {
  bool videoReady;
  int activeBranches;
  int birdsAfterThreeGaps;
};

class LittleBirdSpawningTest : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(LittleBirdSpawningTest, SpawnsOverTimeOnlyWithAVideoAndTwoActiveBranches) {
  const SpawnCase c = GetParam();
  // The parameterised class has no members of its own, so each case builds its own world here.
  plumtest::LittleBirdTestWorld w;
  w.GrowToActiveBranches(c.activeBranches);
  // Makes sure the world reached the wanted number of branches; otherwise a count of zero birds
  // could pass for the wrong reason.
  ASSERT_EQ(static_cast<int>(w.economy->GetActiveBranches().size()), c.activeBranches);
  w.ads->ready = c.videoReady;
  LittleBirdTemplate::Register(w.Services(), w.random);
  engine::GameObject* go = engine::GameObject::Create("LittleBirdSpawner");
  auto* spawner = go->AddComponent<LittleBirdSpawner>(w.Services(), Config(), w.random);
  // Stops at 1.9 s, just before the first try at 2 s, to show that no bird is sent at the start.
  w.harness.StepSeconds(kGap - 0.1);
  EXPECT_EQ(spawner->gameObject()->Children().size(), 0u);
  // Brings the clock to 6.1 s, past the tries at 2, 4 and 6 s. The expected 3 birds also need the
  // first one to be still in flight by then.
  w.harness.StepSeconds(2 * kGap + 0.2);
  EXPECT_EQ(static_cast<int>(spawner->gameObject()->Children().size()), c.birdsAfterThreeGaps);
}

INSTANTIATE_TEST_SUITE_P(VideoAndBranches, LittleBirdSpawningTest,
                         ::testing::Values(SpawnCase{false, 0, 0}, SpawnCase{false, 1, 0}, SpawnCase{false, 2, 0},
                                           SpawnCase{true, 0, 0}, SpawnCase{true, 1, 0}, SpawnCase{true, 2, 3}),
                         [](const ::testing::TestParamInfo<SpawnCase>& info) {
                           // Builds a readable test name from the case: {true, 2, 3} becomes
                           // "Video2Branches". The names must differ from each other, and they do
                           // because no pair of video and branches occurs twice.
                           return std::string(info.param.videoReady ? "Video" : "NoVideo") +
                                  std::to_string(info.param.activeBranches) + "Branches";
                         });

TEST_F(LittleBirdSpawnerTest, KeepsTryingUntilAVideoIsReady) {
  world.GrowToActiveBranches(2);
  world.ads->ready = false;
  LittleBirdSpawner* spawner = MakeSpawner();
  // Three tries, at about 2, 4 and 6 s, are turned down. The next gap after the video becomes
  // ready holds just one more try, hence exactly one bird.
  world.harness.StepSeconds(3 * kGap + 0.1);
  EXPECT_EQ(Birds(spawner), 0);
  world.ads->ready = true;
  world.harness.StepSeconds(kGap);
  EXPECT_EQ(Birds(spawner), 1);
}

// Without a valid configuration (the load said which field) nothing ever flies.
TEST_F(LittleBirdSpawnerTest, NoConfigurationNoBird) {
  world.GrowToActiveBranches(2);
  LittleBirdSpawner* spawner = MakeSpawner(std::nullopt);
  // Thirty gaps long, so a routine running in spite of the missing configuration would have had
  // many chances to send a bird.
  world.harness.StepSeconds(60);
  EXPECT_EQ(Birds(spawner), 0);
}

// A bird starts at the spawner's x and y at z = -2, flies right, and is gone when its flight ends.
TEST_F(LittleBirdSpawnerTest, ABirdFliesAcrossAndIsGoneAtTheEndOfItsFlight) {
  LittleBirdSpawner* spawner = MakeSpawner();
  spawner->SpawnBird();
  ASSERT_EQ(Birds(spawner), 1);
  engine::GameObject* root = spawner->gameObject()->Children().front();
  EXPECT_EQ(root->GetTransform().Position().x, -6);
  EXPECT_EQ(root->GetTransform().Position().y, 2);
  EXPECT_EQ(root->GetTransform().Position().z, LittleBirdSpawner::kBirdZ);
  engine::GameObject* bird = root->Children().front();
  world.harness.StepSeconds(LittleBirdTemplate::kFlightSeconds / 2);
  // Half the time must bring the bird more than a quarter of the way. The loose bound proves the
  // movement to the right without asking for a constant speed.
  EXPECT_GT(bird->GetTransform().Position().x, -6 + LittleBirdTemplate::kFlightDistance / 4);
  // The extra 0.2 s leaves room for the bird to be removed after its flight ends.
  world.harness.StepSeconds(LittleBirdTemplate::kFlightSeconds / 2 + 0.2);
  EXPECT_EQ(Birds(spawner), 0);
  EXPECT_EQ(world.Events("lilbird_clicked"), 0);
}

// The draw: at or above 0 of [-10, 10] carries hard currency; the injected source decides.
TEST_F(LittleBirdSpawnerTest, TheBirdsCargoComesFromTheRandomSource) {
  LittleBirdSpawner* spawner = MakeSpawner();
  // Replays the draws of the world's source. The comparison holds as long as both start from the
  // same seed, each bird makes one such draw, and nothing else draws before the first bird.
  engine::Random expected(7);
  for (int i = 0; i < 8; ++i) spawner->SpawnBird();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Bird(spawner, i)->IsHc(), expected.Range(-10.0f, 10.0f) >= 0) << i;
}

class LittleBirdTapTest : public LittleBirdSpawnerTest {
 protected:
  void SetUp() override {
    // The tap loads the popup by its scene name, so the builder has to be registered before a bird
    // can be pressed.
    LittleBirdPopupScene::Register(world.Services(), Config());
    spawner = MakeSpawner();
  }
  engine::Vector2 BirdOnScreen(int i) {
    // Uses the flying child, not the root, and reads its position anew on each call, because the
    // bird moves with every step.
    return world.ScreenOf(spawner->gameObject()->Children().at(i)->Children().front()->GetTransform().Position());
  }
  void Press(engine::Vector2 at, int pointer = 0) {
    engine::Input::InjectPointerDown(pointer, at);
    // Press and release get a frame each, so the press is seen before the release arrives.
    world.harness.Step();
    engine::Input::InjectPointerUp(pointer, at);
    world.harness.Step();
  }
  LittleBirdSpawner* spawner = nullptr;
};

TEST_F(LittleBirdTapTest, ATapOpensThePopupWithTheBirdsRewardAndTakesTheBirdAway) {
  spawner->SpawnBird();
  // Read before the tap, because the bird and its component are gone afterwards.
  const bool isHc = Bird(spawner, 0)->IsHc();
  Press(BirdOnScreen(0));
  EXPECT_EQ(Birds(spawner), 0);
  EXPECT_TRUE(world.loader->IsSceneLoaded("AdBirdPopup"));
  const auto args = world.loader->GetSceneArgumentsAs<LittleBirdPopupArguments>("AdBirdPopup");
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->isHc, isHc);
  EXPECT_EQ(world.Events("lilbird_clicked"), 1);
}

TEST_F(LittleBirdTapTest, ATapOverTheInterfaceDoesNothing) {
  spawner->SpawnBird();
  engine::GameObject* canvas = engine::GameObject::Create("Hud");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* cover = engine::GameObject::Create("Cover", canvas);
  auto* rt = engine::RectTransform::Of(cover);
  // Anchors in opposite corners with no extra size stretch the cover over the whole canvas, so it
  // lies over the bird wherever the bird is.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  cover->AddComponent<engine::Image>();
  world.harness.StepSeconds(2);  // into view (it starts beside the screen)
  // Proves that the cover really is under the pointer; without this a press that simply missed the
  // bird would pass the test too.
  ASSERT_TRUE(engine::EventSystem::Current()->IsPointerOverUI(BirdOnScreen(0)));
  Press(BirdOnScreen(0));
  EXPECT_EQ(Birds(spawner), 1);
  EXPECT_FALSE(world.loader->IsSceneLoaded("AdBirdPopup"));
  EXPECT_EQ(world.Events("lilbird_clicked"), 0);
}

// Two birds tapped in one frame open one popup over one record; the second flies on, and a tap
// while the popup is open does nothing either.
TEST_F(LittleBirdTapTest, TwoBirdsTappedInOneFrameOpenOnePopup) {
  spawner->SpawnBird();
  spawner->SpawnBird();
  // Both birds start at the same point, so the second is moved down from y = 2 to y = -3 to give
  // each pointer a bird of its own.
  spawner->gameObject()->Children().at(1)->GetTransform().SetPosition({-6, -3, LittleBirdSpawner::kBirdZ});
  world.harness.Step();
  const bool firstIsHc = Bird(spawner, 0)->IsHc();
  // Two pointer ids go down before a single step, so both presses belong to the same frame.
  engine::Input::InjectPointerDown(1, BirdOnScreen(0));
  engine::Input::InjectPointerDown(2, BirdOnScreen(1));
  world.harness.Step();
  engine::Input::InjectPointerUp(1, {0, 0});
  engine::Input::InjectPointerUp(2, {0, 0});
  world.harness.Step();
  EXPECT_EQ(Birds(spawner), 1);
  // The record must still be the first bird's: a second tap that got through could have replaced
  // it with its own.
  EXPECT_EQ(world.loader->GetSceneArgumentsAs<LittleBirdPopupArguments>("AdBirdPopup")->isHc, firstIsHc);
  EXPECT_EQ(world.Events("lilbird_clicked"), 1);

  // Index 0 now means the second bird, since the first has left the spawner's children.
  Press(BirdOnScreen(0));  // the bird that flew on, now under the open popup
  EXPECT_EQ(Birds(spawner), 1);
  EXPECT_EQ(world.Events("lilbird_clicked"), 1);
}

}  // namespace
}  // namespace Plumvale2::LittleBird
