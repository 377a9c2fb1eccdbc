// --open: which names it takes, and what it opens once the game scene has started; a screen it
// cannot open there is an error line naming it, nothing opens and the run ends.
#include "app/screen_opener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log_capture.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "gacha/gacha_scene_arguments.h"
#include "gacha/overseers_gacha.h"
#include "gacha/ui/gacha_scene.h"
#include "overseers/ui/manager_assign_popup_scene.h"
#include "overseers/ui/manager_popup_scene.h"
#include "overseers/ui/overseer_assign_scene_arguments.h"
#include "overseers/ui/overseer_level_up_scene_arguments.h"
#include "startup/game_scene/game_scene_test_world.h"

namespace app {
namespace {

// One spelling and what parsing it should give. An empty screen marks a refusal, and
// argumentOrReason then holds a piece of the expected reason instead of the argument.
struct NameCase {
  std::string name;
  std::string screen;  // empty: refused
  std::string argumentOrReason;
  // Matches the default of Request::tier, so the rows for the other screens also check that
  // parsing them leaves the tier unset.
  int tier = -1;
};

// Parsing judges only the form of a name, without a game scene: "assign:12" passes here as
// argument "12" and tier 12, although the fresh save used further down has no such tier.
TEST(ScreenOpenerTest, ParsesTheNamesAndSaysWhyItRefusesOne) {
  const std::vector<NameCase> cases = {
      {"power-rain", "power-rain", ""},
      {"welcome-back-managers", "welcome-back-managers", ""},
      {"assign:0", "assign", "0", 0},
      {"assign:12", "assign", "12", 12},
      {"gacha:golden_gaia", "gacha", "golden_gaia"},
      {"manager-popup:basket_bea", "manager-popup", "basket_bea"},
      {"assign", "", "assign needs a tier"},
      {"assign:", "", "\"\" is not a tier number"},
      {"assign:-1", "", "\"-1\" is not a tier number"},
      {"assign:x", "", "\"x\" is not a tier number"},
      {"assign:1.5", "", "\"1.5\" is not a tier number"},
      {"assign:99999", "", "\"99999\" is not a tier number"},
      {"gacha", "", "gacha needs an overseer id"},
      {"manager-popup:", "", "manager-popup needs an overseer id"},
      {"assign:N", "", "\"N\" is not a tier number"},
      {"nowhere", "", "there is no screen \"nowhere\""},
      {"shop:1", "", "there is no screen \"shop\" that takes an argument"},
  };
  for (const NameCase& c : cases) {
    std::string why;
    const auto request = ScreenOpener::Parse(c.name, &why);
    // IsKnown calls Parse without a reason string, so every row, refused ones included, also runs
    // the path where why is null.
    EXPECT_EQ(ScreenOpener::IsKnown(c.name), !c.screen.empty()) << c.name;
    if (c.screen.empty()) {
      EXPECT_FALSE(request) << c.name;
      // The reason is searched for the expected piece rather than compared whole, so a row need
      // not spell out the full message.
      EXPECT_NE(why.find(c.argumentOrReason), std::string::npos) << c.name << ": " << why;
      // A refused name has no request, and the checks below would dereference an empty optional.
      continue;
    }
    ASSERT_TRUE(request) << c.name << ": " << why;
    EXPECT_EQ(request->screen, c.screen) << c.name;
    EXPECT_EQ(request->argument, c.argumentOrReason) << c.name;
    EXPECT_EQ(request->tier, c.tier) << c.name;
  }
}

// The game scene of a fresh save (one tier, basket_bea won) with the three popups registered, and
// an opener installed for `name` before the scene starts, as main() installs it.
class OpenedScreen {
 public:
  // The order matters: the popups have to be registered and the opener installed before the game
  // scene starts, and the token has to be there before the frames in which the opener acts.
  explicit OpenedScreen(const std::string& name) {
    Plumvale2::OverseerService::UI::LevelUpPopup::ManagerPopupScene::Register();
    Plumvale2::OverseerService::UI::AssignPopup::ManagerAssignPopupScene::Register();
    Plumvale2::Gacha::UI::GachaScene::Register();
    ScreenOpener::Install(name);
    world.OpenGameScene();
    // A locked overseer is refused, as the ladder_lou case shows, so basket_bea needs this token
    // for its popup to open.
    world.overseers->AddOverseerToken(kWon, 1);
    // The opener waits a few frames after the scene has started; six are enough for it to have
    // opened its screen or failed.
    world.harness.Step(6);
  }

  static bool IsOpen(const std::string& scene) { return engine::SceneManager::IsLoaded(scene); }

  static constexpr const char* kWon = "basket_bea";
  plumtest::GameSceneTestWorld world;
  // Members are built before the constructor body runs, so the capture already listens when
  // Install and the stepped frames log their lines.
  engine::LogCapture log;
};

// Each block builds its own world and destroys it at the closing brace, so no screen or argument
// record of one name is left for the next. The arguments stored for the scene are checked too,
// because an open popup alone would not show which tier or overseer it was opened for.
TEST(ScreenOpenerTest, OpensTheAssignPopupOfATierAnOverseersPopupAndItsCutScene) {
  {
    OpenedScreen opened("assign:0");
    ASSERT_TRUE(OpenedScreen::IsOpen("ManagerAssignPopup"));
    const auto record = opened.world.loader->GetSceneArgumentsAs<
        Plumvale2::OverseerService::UI::AssignPopup::OverseerAssignSceneArguments>("ManagerAssignPopup");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->tierIndex, 0);
    EXPECT_EQ(ScreenOpener::ExitCode(), 0);
  }
  {
    OpenedScreen opened(std::string("manager-popup:") + OpenedScreen::kWon);
    ASSERT_TRUE(OpenedScreen::IsOpen("ManagerPopup"));
    const auto record = opened.world.loader->GetSceneArgumentsAs<
        Plumvale2::OverseerService::UI::LevelUpPopup::OverseerLevelUpSceneArguments>("ManagerPopup");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->OverseerId, OpenedScreen::kWon);
  }
  {
    // As the testers' command does it: the overseer gets the one token of a draw, without one.
    OpenedScreen opened("gacha:golden_gaia");
    const auto overseer = (*opened.world.overseers->OverseerCollection())["golden_gaia"];
    ASSERT_TRUE(OpenedScreen::IsOpen(Plumvale2::Gacha::OverseersGacha::kGachaSceneName));
    const auto record = opened.world.loader->GetSceneArgumentsAs<Plumvale2::Gacha::GachaSceneArguments>(
        Plumvale2::Gacha::OverseersGacha::kGachaSceneName);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->OverseerId, "golden_gaia");
    EXPECT_TRUE(overseer->Unlocked());
    // The fixture gives a token to basket_bea only, so this one was added by opening the cut
    // scene.
    EXPECT_EQ(overseer->TokenCount(), 1);
  }
}

// All four names parse; they fail only against the running game. "assign:1" is a valid tier
// number, but the fresh save has tier 0 alone, so the error also states the range that exists.
TEST(ScreenOpenerTest, AScreenItCannotOpenIsAnErrorNamingItAndTheGameQuits) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"manager-popup:ladder_lou", "--open manager-popup:ladder_lou: the overseer \"ladder_lou\" is locked"},
      {"manager-popup:nobody", "--open manager-popup:nobody: there is no overseer \"nobody\""},
      {"gacha:nobody", "--open gacha:nobody: there is no overseer \"nobody\""},
      {"assign:1", "--open assign:1: the tree has no tier 1 yet (its tiers are 0 to 0)"},
  };
  for (const auto& [name, line] : cases) {
    OpenedScreen opened(name);
    EXPECT_TRUE(opened.log.Contains(engine::LogType::Error, line)) << name;
    EXPECT_EQ(ScreenOpener::ExitCode(), ScreenOpener::kFailedExitCode) << name;
    EXPECT_TRUE(engine::Application::IsQuitting()) << name;
    // Every popup is checked for every name, so a failure that opened a different screen would be
    // noticed as well.
    for (const char* scene : {"ManagerPopup", "ManagerAssignPopup", "Gacha"})
      EXPECT_FALSE(OpenedScreen::IsOpen(scene)) << name << ": " << scene;
    // The refusal has to come before the cut scene's arguments are stored, so that no record is
    // left behind for a scene that never opened.
    EXPECT_EQ(opened.world.loader->GetSceneArguments("Gacha"), nullptr) << name;
  }
}

}  // namespace
}  // namespace app
