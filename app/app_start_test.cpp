#include "app/app_start.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/demo_scene.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/consent/consent_form_overlay.h"
#include "platform/consent/local_consent_platform.h"
#include "services/consent/cmp.h"

namespace app {
namespace {

using KorvixGames::CMP::CMP;

std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->Name(); }

TEST(AppStartTest, TheAppOpensInTheConsentSceneAndGoesOnOnceConsentIsGiven) {
  engine::TestHarness harness;
  engine::UiTestDriver ui{&harness};
  CMP::ResetForTests();
  auto consent = std::make_shared<platform::LocalConsentPlatform>();
  AppStart::Start(consent);
  harness.Step();
  EXPECT_EQ(ActiveScene(), AppStart::kFirstScene);
  EXPECT_FALSE(CMP::UsesLegacyGDPRFlow()) << "the shipped build asks the consent platform";

  consent->WaitForUpdates();
  harness.Step(3);
  EXPECT_EQ(ActiveScene(), AppStart::kFirstScene) << "held until the form is answered";
  ASSERT_TRUE(ui.ClickButton("ConsentFormConsentButton"));
  harness.Step(2);
  EXPECT_EQ(ActiveScene(), DemoScene::kName);
  EXPECT_EQ(engine::PlayerPrefs::GetString(CMP::kResultPreference), "HAS_CONSENT");
  consent->Shutdown();
  CMP::ResetForTests();
}

}  // namespace
}  // namespace app
