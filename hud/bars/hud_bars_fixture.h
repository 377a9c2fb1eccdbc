/*
 * Runs the real bars, mediator, back key, localization and scene loader against fakes for the
 * wallet, the economy and the panels. The constructor registers the services before a bar exists,
 * because the bars look them up in Awake and Start. A test sets the fakes up first, calls
 * OpenBars, drives the bars with Tap or mediator events, and reads results through Text, Reports
 * or the panel pointers. Screen reports, events and cumulative wallet reports share one list, so
 * their relative order can be checked.
 */
#pragma once

// The bars over one harness with the services they look up: the UI mediator, the back key, a
// wallet in memory, analytics into a journal, the wallet's analytics settings (counting the
// cumulative reports), an economy whose tier the test sets, the scene loader, and the game's
// localization. The bars are built into a scene of their own with fake panels, which behave as
// the real ones do towards the bar (header only, for the bars' tests).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/fake_game_economy_controller.h"
#include "engine/application.h"
#include "engine/awaitables.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "foundation/analytics_settings_provider.h"
#include "foundation/events/ui_events.h"
#include "foundation/i_analytics.h"
#include "foundation/game_services.h"
#include "foundation/i_ui_mediator.h"
#include "foundation/ui_mediator.h"
#include "hud/bars/bottom_hud.h"
#include "hud/bars/fake_bottom_panels.h"
#include "hud/bars/hud_bars_builder.h"
#include "localization/localization.h"
#include "localization/text_asset_provider.h"
#include "localization/vellum_localization_wrapper.h"
#include "startup/back_key_service.h"
#include "startup/scene_loader.h"
#include "storage/fake_credits.h"
#include "storage/test_environment.h"

namespace plumtest {

// Analytics noting the screen reports and events, in order, into a list the test shares.
class ScreenJournalAnalytics final : public KorvixGames::IAnalytics {
 public:
  // Keeps a reference to the caller's list, not a copy, so the list has to outlive each call that
  // writes to it.
  explicit ScreenJournalAnalytics(std::vector<std::string>& journal) : journal(journal) {}
  void SetScreen(const std::string& screenName) override { journal.push_back("screen " + screenName); }
  // Noted as name, space, value: "current_screen" with "ShopScreen" gives "current_screen
  // ShopScreen".
  void SetUserProperty(const std::string& name, const std::string& value) override {
    journal.push_back(name + " " + value);
  }
  void LogPurchase(const std::string&, const KorvixGames::Product&, bool) override {}
  // The parameters are dropped, so a test can check an event's name and place in the order, not
  // its values.
  void SendEvent(const std::string& eventName, const std::vector<KorvixGames::AnalyticsParameter>&) override {
    journal.push_back("event " + eventName);
  }
  void LogAdImpression(double, const std::string&, const std::string&, const std::string&, const std::string&) override {}
  std::string GenerateUniqueString() override { return "unique"; }

 private:
  std::vector<std::string>& journal;
};

class HudBarsFixture : public ::testing::Test {
 protected:
  using Builder = Plumvale2::Hud::HudBarsBuilder;
  static constexpr const char* kScene = "HudBarsTestScene";

  HudBarsFixture() {
    using ServiceLocator::GameServices;
    KorvixGames::VellumLocalization::Localization::ResetForTests();
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    texts = harness.Await(Plumvale2::Localization::TextAssetProvider::Instantiate());
    localization = std::make_shared<Plumvale2::Localization::VellumLocalizationWrapper>(*texts);
    // Reading the stored language can take several frames; waiting here means that bars built
    // later find it already read.
    harness.Await(WaitUntilRead(localization->Instance()));
    GameServices::RegisterService<Plumvale2::Localization::ILocalization>(localization);

    // Init comes before the registration, so whoever looks the mediator up gets an initialised
    // one.
    mediator->Init();
    GameServices::RegisterService<Plumvale2::UIService::IUIMediator>(mediator);
    GameServices::RegisterService<Plumvale2::IBackKeyService>(backKey);
    GameServices::RegisterService<KorvixGames::ICredits>(credits);
    GameServices::RegisterService<KorvixGames::IAnalytics>(analytics);
    settings->OnLogCumulativeTransaction().Add([this](const std::string& credit, const std::string& placement) {
      screens.push_back("cumulative " + credit + "/" + placement);
    });
    GameServices::RegisterService<Plumvale2::IAnalyticsSettingsProvider>(settings);
    GameServices::RegisterService<GameEconomy::IGameEconomyController>(economy);
    GameServices::RegisterService<Plumvale2::SceneManagement::ISceneLoader>(loader);
    // An empty scene, so that a load of "SettingsPopup" finds a registered name.
    engine::SceneManager::Register("SettingsPopup", [](engine::Scene&) {});
  }

  // The bars' scene with the panels the test asks for.
  struct Panels {
    // A false flag leaves that panel unset on the bottom bar; the fake itself is still created.
    bool upgrade = true, shop = true, overseers = true, powerRain = true, landmarks = true;
  };
  void OpenBars(Panels panels) {
    // The callback takes panels by value because it runs when the scene is loaded, not here. Each
    // OpenBars call registers the same name again, and the new build overwrites bars and the panel
    // pointers, so copies kept from an earlier call must not be used.
    engine::SceneManager::Register(kScene, [this, panels](engine::Scene& scene) {
      // Without a camera scroller, tier events still reach the main HUD but move nothing.
      bars = Builder::Build(scene, nullptr);
      engine::GameObject* holder = scene.CreateObject("Panels");
      upgrade = holder->AddComponent<FakeUpgradePanel>();
      shop = holder->AddComponent<FakeFullScreenMenu>();
      overseerScreen = holder->AddComponent<FakeFullScreenMenu>();
      powerRain = holder->AddComponent<FakePowerRainPanel>();
      landmarksScreen = engine::GameObject::Create("LandmarksScreen", holder);
      if (panels.upgrade) bars.bottomHud->SetUpgradePanel(upgrade);
      if (panels.shop) bars.bottomHud->SetShop(shop);
      if (panels.overseers) bars.bottomHud->SetOverseerScreen(overseerScreen);
      if (panels.powerRain) bars.bottomHud->SetPowerRainPanel(powerRain);
      if (panels.landmarks) bars.bottomHud->SetLandmarksScreen(landmarksScreen);
    });
    loader->LoadScene(kScene, engine::LoadMode::Single);
    // The bars' Start methods need frames to run, and tests read what they set, such as the
    // arrows' visibility.
    harness.Step(2);
    // Drops what was reported while the scene opened, so the next Reports call holds just the
    // test's own actions.
    screens.clear();
  }
  void OpenBars() { OpenBars(Panels{}); }

  // What went to analytics since the last look, in order: "current_screen <name>", "screen <name>",
  // "event <name>" and the wallet's "cumulative <credit>/<placement>".
  std::vector<std::string> Reports() {
    // A moved-from vector has no guaranteed content, hence the clear. The object itself stays the
    // one that analytics refers to.
    auto out = std::move(screens);
    screens.clear();
    return out;
  }
  bool Tap(const char* name) { return ui.ClickButton(name); }
  std::string Text(const char* name) { return ui.ReadText(name).value_or("<none>"); }

  // Declared first, so it is constructed before the other members and destroyed after them.
  TestEnvironment environment;
  engine::TestHarness harness;
  // Holds a pointer to the harness, so it has to stay declared after it.
  engine::UiTestDriver ui{&harness};
  std::shared_ptr<Plumvale2::Localization::ITextAssetProvider> texts;
  std::shared_ptr<Plumvale2::Localization::VellumLocalizationWrapper> localization;
  std::shared_ptr<Plumvale2::UIService::UIMediator> mediator = std::make_shared<Plumvale2::UIService::UIMediator>();
  int exitPopups = 0;
  std::shared_ptr<Plumvale2::BackKeyService> backKey =
      std::make_shared<Plumvale2::BackKeyService>(Plumvale2::BackKeyAction([this] { ++exitPopups; }));
  std::shared_ptr<FakeCredits> credits = std::make_shared<FakeCredits>();
  // Declared before analytics, which is built with a reference to it.
  std::vector<std::string> screens;
  std::shared_ptr<ScreenJournalAnalytics> analytics = std::make_shared<ScreenJournalAnalytics>(screens);
  std::shared_ptr<Plumvale2::AnalyticsSettingsProvider> settings = std::make_shared<Plumvale2::AnalyticsSettingsProvider>();
  std::shared_ptr<FakeGameEconomyController> economy = std::make_shared<FakeGameEconomyController>();
  std::shared_ptr<Plumvale2::SceneManagement::SceneLoader> loader =
      std::make_shared<Plumvale2::SceneManagement::SceneLoader>();

  // Its pointers, like the panel pointers below, are null until OpenBars has built the scene.
  Builder::Bars bars;
  FakeUpgradePanel* upgrade = nullptr;
  FakeFullScreenMenu* shop = nullptr;
  FakeFullScreenMenu* overseerScreen = nullptr;
  FakePowerRainPanel* powerRain = nullptr;
  engine::GameObject* landmarksScreen = nullptr;

 private:
  // Takes the shared_ptr by value, so the coroutine keeps the instance alive while it is suspended
  // between frames.
  static engine::Task<void> WaitUntilRead(std::shared_ptr<KorvixGames::VellumLocalization::Localization> instance) {
    while (!instance->HasReadStoredLanguage()) co_await engine::NextFrame();
  }
};

}  // namespace plumtest
