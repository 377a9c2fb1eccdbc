// What both popup scenes show and catch: every fixed label in the player's language from the
// shipped texts, and a background that keeps taps and swipes from the game below.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "hud/welcome_back/welcome_back_test_world.h"
#include "localization/localization_test_world.h"
#include "localization/text_asset_provider.h"
#include "localization/vellum_localization_wrapper.h"
#include "storage/database_tools.h"

namespace Plumvale2::Popups {
namespace {

using plumtest::WelcomeBackTestWorld;

TEST(WelcomeBackScenesTest, EveryFixedLabelShowsThePlayersLanguage) {
  // Scene name, then object name, then the expected Portuguese text. Button labels are listed
  // under the names AddButton derives for them.
  const std::map<std::string, std::map<std::string, std::string>> labels = {
      {WelcomeBackScenes::kWelcomeBackPopup,
       {{"WelcomeBackTitle", "Bem-vindo de volta!"},
        {"WelcomeBackTimeAwayLabel", "Você ficou fora por"},
        {"WelcomeBackProfitLabel", "Enquanto isso sua árvore rendeu"},
        {"WelcomeBackDoubledLabel", "Assista a um vídeo e ganhe"},
        {"WelcomeBackOkButtonLabel", "OK"}}},
      {WelcomeBackScenes::kWelcomeBackManagers,
       {{"WelcomeBackManagersTitle", "Seus gerentes continuaram trabalhando!"},
        {"WelcomeBackManagersFruitsLabel", "Eles coletaram"},
        {"WelcomeBackManagersDoubledLabel", "Assista a um vídeo e ganhe"},
        {"WelcomeBackManagersVideoButtonLabel", "Ver vídeo"},
        {"WelcomeBackManagersOkButtonLabel", "OK"}}},
  };
  WelcomeBackTestWorld world;
  world.FirstLaunch();
  {
    // The inner block destroys the wrapper and the provider before the databases are shut down and
    // the localization is reset below.
    auto provider = world.harness().Await(Localization::TextAssetProvider::Instantiate());
    Localization::VellumLocalizationWrapper localization(*provider);
    // The texts have to be read before a language is chosen and a popup's labels are compared.
    world.harness().Await(plumtest::LocalizationTestWorld::WaitUntilRead(localization.Instance()));
    localization.SetCurrentLanguage("pt");
    for (const auto& [popup, texts] : labels) {
      SCOPED_TRACE(popup);
      world.Open(popup);
      for (const auto& [object, text] : texts) EXPECT_EQ(world.ui.ReadText(object), text) << object;
      world.loader->UnloadScene(popup);
      // Gives the unload a frame to take effect before the next popup opens.
      world.harness().Step();
    }
  }
  // Clears state that is shared by the whole process, so that later tests do not inherit the
  // loaded texts or the chosen language.
  KorvixGames::Database::DatabaseTools::ShutdownAll();
  KorvixGames::VellumLocalization::Localization::ResetForTests();
}

TEST(WelcomeBackScenesTest, TheBackgroundTakesEveryTouchMeantForTheGame) {
  WelcomeBackTestWorld world;
  world.FirstLaunch();
  // The game's swipe input asks whether a finger is over the interface: over the background it is.
  ASSERT_FALSE(engine::EventSystem::Current()->IsPointerOverUI({5, 5}));
  for (const char* popup : {WelcomeBackScenes::kWelcomeBackPopup, WelcomeBackScenes::kWelcomeBackManagers}) {
    world.Open(popup);
    // The point lies near a screen corner, away from the centred panel, so it is the background
    // that has to catch it.
    EXPECT_TRUE(engine::EventSystem::Current()->IsPointerOverUI({5, 5})) << popup;
    world.loader->UnloadScene(popup);
    world.harness().Step();
  }

  // A game button over the whole screen, under the popup.
  engine::SceneManager::Register("GameScene", [](engine::Scene& scene) {
    engine::GameObject* canvas = scene.CreateObject("GameCanvas");
    // This canvas sets no sorting order, while the popups' canvases use 90 and so lie above it.
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* button = engine::GameObject::Create("GameButton", canvas);
    engine::RectTransform::Of(button)->SetAnchors({0, 0}, {1, 1});
    engine::RectTransform::Of(button)->SetSizeDelta({0, 0});
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
  });
  // FirstLaunch has already loaded an empty "GameScene"; the new builder takes effect only when
  // the scene is unloaded and loaded again.
  world.loader->UnloadScene("GameScene");
  world.harness().Step();
  world.loader->LoadScene("GameScene", engine::LoadMode::Additive);
  world.harness().Step();
  // Proves the button can be clicked without a popup, so that a failed click below can be put down
  // to the popup.
  ASSERT_TRUE(world.ui.ClickButton("GameButton"));
  for (const char* popup : {WelcomeBackScenes::kWelcomeBackPopup, WelcomeBackScenes::kWelcomeBackManagers}) {
    SCOPED_TRACE(popup);
    world.Open(popup);
    EXPECT_FALSE(world.ui.ClickButton("GameButton"));
    world.backKey->ExecuteBackKey();
    // The wait is also longer than the 0.3 s closing animation.
    world.harness().StepSeconds(0.6);  // past the back key's lock
    EXPECT_TRUE(world.ui.ClickButton("GameButton")) << "closed, the game takes taps again";
  }
}

TEST(WelcomeBackScenesTest, AChoiceShrinksThePanelInSightThenClosesThePopup) {
  const std::vector<std::pair<const char*, const char*>> popups = {
      {WelcomeBackScenes::kWelcomeBackPopup, "WelcomeBackOkButton"},
      {WelcomeBackScenes::kWelcomeBackManagers, "WelcomeBackManagersOkButton"}};
  for (const auto& [popup, ok] : popups) {
    SCOPED_TRACE(popup);
    // A fresh world for each popup, so the choice made in one cannot affect what the other has to
    // show.
    WelcomeBackTestWorld world;
    world.FirstLaunch(/*overseer=*/true);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    world.ComeBackAfter(3725);
    world.Open(popup);
    world.harness().StepSeconds(0.3);
    // The handle tests false once its object is destroyed, which lets the check after the click
    // tell a closed popup from one still shrinking.
    const engine::Handle<engine::GameObject> panel = engine::GameObject::Find("Panel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(world.ui.ClickButton(ok));
    world.harness().StepSeconds(WelcomeBackScenes::kOutSeconds / 2);
    ASSERT_TRUE(panel) << "the popup is still there halfway through";
    EXPECT_TRUE(panel->ActiveInHierarchy()) << "and its panel is up";
    // Halfway, at 0.15 s, the linear curve is at about 0.8; asking only for less than 1 leaves
    // room for the frame in which the animation starts.
    EXPECT_LT(panel->GetTransform().LocalScale().x, 1.0f) << "shrinking";
    // Brings the time since the click to 0.45 s, 0.15 s more than the clip needs, for the closing
    // event and the unload.
    world.harness().StepSeconds(WelcomeBackScenes::kOutSeconds);
    EXPECT_FALSE(world.IsOpen(popup));
  }
}

}  // namespace
}  // namespace Plumvale2::Popups
