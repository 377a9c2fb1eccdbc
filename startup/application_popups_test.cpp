/*
 * Runs the popups through the scene loader and the back-key service with injected keys and clicks,
 * then checks the open scenes, the displayed texts and the number of back-key entries. Scene
 * changes need frames to finish, and the back key is locked for a while after a press, so the
 * steps and Settle calls between actions are part of each scenario. The last test uses a small
 * animated popup of its own to check the close button.
 */
#include "startup/application_popups.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation_event_receiver.h"
#include "engine/animator.h"
#include "engine/application.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log_capture.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "foundation/game_services.h"
#include "startup/back_key_service.h"
#include "startup/close_button.h"
#include "startup/error_popup_args.h"
#include "startup/scene_loader.h"
#include "storage/test_environment.h"

namespace Plumvale2::Popups {
namespace {

using ::testing::ElementsAre;
using SceneManagement::ISceneLoader;
using SceneManagement::SceneLoader;

constexpr const char* kTitleKey = "shop_purchase_error_title";
constexpr const char* kDescriptionKey = "shop_purchase_error_description";

// Marks a looked-up text, so a test can tell it from the raw key.
std::string Bracketed(const std::string& key) { return "<" + key + ">"; }

// The game as start-up leaves it: loader, back key with its root entry, the popups, "GameScene".
class ApplicationPopupsTest : public ::testing::Test {
 protected:
  // Both services are registered before the first scene loads, so code in a scene can find them
  // through GameServices. "GameScene" has an empty builder because only its name matters here.
  ApplicationPopupsTest() {
    ServiceLocator::GameServices::RegisterService<ISceneLoader>(loader);
    ServiceLocator::GameServices::RegisterService<IBackKeyService>(backKey);
    ApplicationPopups::Register(&Bracketed);
    engine::SceneManager::Register("GameScene", [](engine::Scene&) {});
    loader->LoadScene("GameScene", engine::LoadMode::Single);
    harness.Step();
  }

  // Sends Escape down and, after `hold` seconds, up. Both edges can run a handler, so the hold
  // time decides the outcome: after 0.1 s the release still falls within the lock and is ignored,
  // after 0.6 s it runs the entry then on top.
  void Press(double hold = 0.1) {
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    harness.Step();
    harness.StepSeconds(hold);
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    harness.Step(2);  // loads and unloads end with the frame; the new scene starts in the next
  }
  // Lets the back key's lock run out.
  void Settle() { harness.StepSeconds(0.6); }
  // A failed ASSERT returns from this helper only; the calling test carries on with the failure
  // recorded.
  void Click(const char* button) {
    ASSERT_TRUE(ui.ClickButton(button)) << button;
    harness.Step();
  }
  void OpenErrorPopup(std::shared_ptr<SceneManagement::SceneArguments> args) {
    loader->LoadScene(ApplicationPopups::kErrorPopup, engine::LoadMode::Additive, std::move(args));
    harness.Step(2);
  }
  // Keeps the scene manager's order, which the ElementsAre checks depend on.
  static std::vector<std::string> OpenScenes() {
    std::vector<std::string> names;
    for (engine::Scene* s : engine::SceneManager::OpenScenes()) names.push_back(s->Name());
    return names;
  }

  // Members are built in this order: the loader has to precede the back-key service, whose root
  // action captures it, and the harness has to precede the driver that points to it.
  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>();
  std::shared_ptr<BackKeyService> backKey =
      std::make_shared<BackKeyService>(ApplicationPopups::OpenExitGamePopupAction(loader));
  engine::UiTestDriver ui{&harness};
};

TEST_F(ApplicationPopupsTest, TheBackKeyOpensTheQuitConfirmationAndClosesItAgain) {
  Press();
  EXPECT_THAT(OpenScenes(), ElementsAre("GameScene", "ExitGamePopup"));
  EXPECT_EQ(backKey->Count(), 2u);  // the popup's own entry on top of the root
  Settle();
  Press();
  EXPECT_THAT(OpenScenes(), ElementsAre("GameScene"));
  // The loader keeps its own list, which must drop the popup as well as the engine's.
  EXPECT_THAT(loader->LoadedScenes(), ElementsAre("GameScene"));
  EXPECT_EQ(backKey->Count(), 1u);

  // Held past the lock, the release runs the popup's entry and closes it at once.
  Settle();
  // The key going down opens the confirmation and raises the count to 2; 0.6 s later the release
  // runs that new entry, which closes the popup and brings the count back to 1.
  Press(0.6);
  EXPECT_THAT(OpenScenes(), ElementsAre("GameScene"));
  EXPECT_EQ(backKey->Count(), 1u);
}

TEST_F(ApplicationPopupsTest, DenyAndCloseCloseThePopupConfirmQuits) {
  for (const char* button : {"DenyButton", "CloseButton"}) {
    SCOPED_TRACE(button);
    // The press of the previous round may still hold the lock, which would swallow the next one.
    Settle();
    Press();
    ASSERT_TRUE(engine::SceneManager::IsLoaded("ExitGamePopup"));
    Click(button);
    // Click has already stepped one frame; this one gives the unload time to finish.
    harness.Step();
    EXPECT_THAT(OpenScenes(), ElementsAre("GameScene"));
    EXPECT_EQ(backKey->Count(), 1u);
    EXPECT_FALSE(engine::Application::IsQuitting());
  }
  // Confirming comes last because a set quitting flag would fail the IsQuitting check in the loop.
  Settle();
  Press();
  Click("ConfirmButton");
  EXPECT_TRUE(engine::Application::IsQuitting());
}

TEST_F(ApplicationPopupsTest, TheErrorPopupShowsTheTextsOfItsKeys) {
  struct Case {
    const char* what;
    std::shared_ptr<SceneManagement::SceneArguments> args;
    bool withLookup;
    std::string title, description;
  };
  // A non-null record of a type the popup does not know must leave the built texts in place, just
  // as a null one does.
  struct OtherArgs : SceneManagement::SceneArguments {};
  const Case cases[] = {
      {"localized keys", std::make_shared<ErrorPopupArgs>(kTitleKey, kDescriptionKey), true,
       "<shop_purchase_error_title>", "<shop_purchase_error_description>"},
      {"no localization: the keys", std::make_shared<ErrorPopupArgs>(kTitleKey, kDescriptionKey), false, kTitleKey,
       kDescriptionKey},
      {"no record: the built texts", nullptr, true, "Error", "Something went wrong."},
      {"a record of another type", std::make_shared<OtherArgs>(), true, "Error", "Something went wrong."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The builder registered last is the one used, so this makes the next popup show its raw keys.
    // The end of the round puts the bracketing lookup back for the cases that follow.
    if (!c.withLookup) ApplicationPopups::Register();
    OpenErrorPopup(c.args);
    EXPECT_EQ(ui.ReadText("Title"), c.title);
    EXPECT_EQ(ui.ReadText("Description"), c.description);
    EXPECT_EQ(backKey->Count(), 1u);  // it takes no back-key entry
    Click("OkButton");
    harness.Step();
    EXPECT_THAT(OpenScenes(), ElementsAre("GameScene"));
    // The arguments must go with the scene, or a later opening could find a stale record.
    EXPECT_EQ(loader->GetSceneArguments(ApplicationPopups::kErrorPopup), nullptr);
    ApplicationPopups::Register(&Bracketed);
  }
}

// Screen order and back-key order differ here: the error popup lies on top but has no back-key
// entry, so Escape reaches the confirmation below it. A popup that unloaded the loader's current
// scene would close "ErrorPopup" instead of itself.
TEST_F(ApplicationPopupsTest, APopupClosesItsOwnSceneNotTheOneOnTopOfIt) {
  // The quit confirmation is open when the shop opens the error popup on top of it.
  Press();
  OpenErrorPopup(std::make_shared<ErrorPopupArgs>(kTitleKey, kDescriptionKey));
  ASSERT_EQ(loader->GetCurrentScene(), "ErrorPopup");
  Settle();
  Press();  // the confirmation's entry is on top
  EXPECT_THAT(OpenScenes(), ElementsAre("GameScene", "ErrorPopup"));
  EXPECT_EQ(backKey->Count(), 1u);

  // While the error popup is open the key goes through to the root and opens the confirmation
  // over it; closing that one leaves the error popup.
  Settle();
  // The count is 1 at this point, so the root entry runs and the new confirmation is loaded last,
  // above the error popup.
  Press();
  EXPECT_THAT(OpenScenes(), ElementsAre("GameScene", "ErrorPopup", "ExitGamePopup"));
  EXPECT_FALSE(ui.ClickButton("OkButton"));  // under the confirmation's backdrop
  Click("DenyButton");
  harness.Step();
  EXPECT_THAT(OpenScenes(), ElementsAre("GameScene", "ErrorPopup"));
  Click("OkButton");
  harness.Step();
  EXPECT_THAT(OpenScenes(), ElementsAre("GameScene"));
  EXPECT_THAT(loader->LoadedScenes(), ElementsAre("GameScene"));
}

// A popup view that unloads its scene when its closing animation ends.
class AnimatedPopupView : public engine::Component, public engine::IAnimationEventReceiver {
 public:
  // Takes the scene's name from its own object, so the view closes the scene it lives in; events
  // with other names are ignored.
  void OnAnimationEvent(const engine::AnimationEvent& event) override {
    if (event.name == "ClosePopup")
      ServiceLocator::GameServices::GetService<ISceneLoader>()->UnloadScene(gameObject()->GetScene()->Name());
  }
};

// The "ClosePopup" event sits at 0.3 s, the very end of the "Out" clip, so the scene is not
// unloaded while the closing animation is still playing.
std::shared_ptr<engine::AnimatorController> PopupController() {
  auto out = std::make_shared<engine::AnimationClip>("Out", 0.3f);
  out->AddEvent(0.3f, "ClosePopup");
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("Out", engine::AnimatorParameterType::Trigger)
      .AddState("Idle", std::make_shared<engine::AnimationClip>("Idle", 1.0f, true))
      .AddState("Out", out);
  // Starting from any state, the trigger takes effect whatever clip is playing when the button is
  // clicked.
  controller->AddAnyStateTransition("Out").If("Out");
  return controller;
}

// With an animator, the click starts "Out" and the event at its end unloads the scene. Without
// one, the click logs an error and the scene stays open.
TEST_F(ApplicationPopupsTest, CloseButtonStartsTheClosingAnimation) {
  for (bool withAnimator : {true, false}) {
    SCOPED_TRACE(withAnimator ? "with an animator" : "without one");
    // The flag is captured by value and the name registered anew each round, so each load builds
    // the variant under test.
    engine::SceneManager::Register("AnimatedPopup", [withAnimator](engine::Scene& scene) {
      engine::GameObject* root = scene.CreateObject("AnimatedPopup");
      root->AddComponent<engine::Canvas>();
      auto* animator = withAnimator ? root->AddComponent<engine::Animator>(PopupController()) : nullptr;
      root->AddComponent<AnimatedPopupView>();
      engine::GameObject* button = engine::GameObject::Create("Close", root);
      engine::RectTransform::Of(button)->SetSizeDelta({200, 200});
      button->AddComponent<engine::Image>();
      button->AddComponent<engine::Button>();
      button->AddComponent<::SceneManagement::CloseButton>(animator);
    });
    loader->LoadScene("AnimatedPopup", engine::LoadMode::Additive);
    harness.Step(2);
    // Created after the load and before the click, so the log holds only what the click and the
    // frames after it cause.
    engine::LogCapture log;
    Click("Close");
    EXPECT_TRUE(engine::SceneManager::IsLoaded("AnimatedPopup"));  // the animation plays first
    // 0.5 s covers the 0.3 s clip and leaves time for the unload that follows.
    harness.StepSeconds(0.5);
    EXPECT_EQ(engine::SceneManager::IsLoaded("AnimatedPopup"), !withAnimator);
    EXPECT_EQ(log.Contains(engine::LogType::Error, "no popup animator"), !withAnimator);
    // Nothing has closed the scene in this round, so the test unloads it itself.
    if (!withAnimator) loader->UnloadScene("AnimatedPopup");
    harness.Step();
  }
}

}  // namespace
}  // namespace Plumvale2::Popups
