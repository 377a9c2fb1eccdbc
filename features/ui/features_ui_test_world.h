/*
 * Runs the screens in a test against real services: StartGame builds and registers them in the
 * order they need each other, and OpenScreens loads a scene whose components look them up.
 * StartGame must therefore come first; StartAndOpen does both. Tests then press through the UI
 * driver and look at the result with the lookup helpers, which search the test scene by object
 * name. The locator, the scene manager and the localization are static state shared by the whole
 * process, so closing the world clears up what it put there.
 */
#pragma once

// The power-rain and landmark screens on the services start-up gives them (header only, so it
// stays out of the library): the economy's start-up (EconomyStartupTestWorld), the UI event bus,
// the ambience, the game's strings, the virtual products and landmarks, then a scene with
// FeatureScreensBuilder's objects.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_ambience.h"
#include "economy/economy_startup_test_world.h"
#include "engine/animator.h"
#include "engine/application.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui_test_driver.h"
#include "features/landmarks_service.h"
#include "features/ui/feature_screens_builder.h"
#include "foundation/game_services.h"
#include "foundation/ui_mediator.h"
#include "localization/fake_text_asset_provider.h"
#include "localization/localization_test_world.h"
#include "localization/vellum_localization_wrapper.h"
#include "shop/virtual_products/virtual_product_service.h"
#include "storage/database_tools.h"

namespace plumtest {

// An ads service whose rewarded video answers only when the test says so.
class DeferredAdsService final : public Plumvale2::Ads::IAdsService {
 public:
  void LoadRewardedVideo() override {}
  // Holds one callback at a time: a second video shown before the first is answered replaces it,
  // and the first callback is then never run.
  void ShowRewardedVideo(const std::string& placementId, std::function<void(bool)> callback) override {
    placements.push_back(placementId);
    pending = std::move(callback);
  }
  bool HasRewardedVideo() const override { return ready; }
  void ShowInterstitialVideo(const std::string& placementId) override { interstitials.push_back(placementId); }
  void AddInterstitialBlock(const std::string&) override {}
  void RemoveInterstitialBlock(const std::string&) override {}
  void PauseInterstitialForSeconds(int) override {}
  void Reset() override {}
  void SetAdsPermanentlyBlocked() override {}
  bool GetAdsPermanentlyBlocked() const override { return false; }
  const std::vector<std::string>& InterstitialBlocks() const override { return blocks; }
  const Plumvale2::Ads::GameAdsRemoteConfig& RemoteConfig() const override { return remoteConfig; }
  AdsPermanentlyBlockedEvent& OnAdsPermanentlyBlocked() override { return blocked; }

  // The video ends: watched or not.
  void Answer(bool watched) {
    // The callback is taken out and the slot emptied before the call, because the callback may
    // show another video. Clearing afterwards would wipe that new one. A second Answer with
    // nothing pending does nothing.
    auto callback = std::move(pending);
    pending = nullptr;
    if (callback) callback(watched);
  }

  // Set to false to play a game with no video to offer.
  bool ready = true;
  std::function<void(bool)> pending;
  std::vector<std::string> placements;
  std::vector<std::string> interstitials;

 private:
  std::vector<std::string> blocks;
  Plumvale2::Ads::GameAdsRemoteConfig remoteConfig;
  AdsPermanentlyBlockedEvent blocked;
};

// Holds its own share of each service it adds to the base world, so a test can reach the concrete
// type behind the registered interface.
class FeaturesUiTestWorld : public EconomyStartupTestWorld {
 public:
  static constexpr const char* kSceneName = "FeaturesTestScene";

  // A quarter-second frame: charging takes 1334 s of game time.
  explicit FeaturesUiTestWorld(engine::TestHarness::Options options = {.frameTime = 0.25})
      : EconomyStartupTestWorld(options) {
    // The localization is static, so a language or strings left by an earlier test would show up
    // here. The fixed system language keeps the texts the same on every machine.
    KorvixGames::VellumLocalization::Localization::ResetForTests();
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
  }
  // Also runs after QuitGame; the pointers are empty by then, and resetting them again does
  // nothing.
  ~FeaturesUiTestWorld() { CloseGame(); }

  // Start-up's services, up to the economy and the landmarks.
  void StartGame() {
    using ServiceLocator::GameServices;
    // The base's start-up leads, because the services below are built from its members: audio,
    // database, wallet and analytics.
    StartServices();
    // OpenScreens loads its scene in Single mode, which would destroy the relay's object with the
    // scene it stands in.
    engine::Object::DontDestroyOnLoad(relay->gameObject());
    StartEconomy();
    mediator = std::make_shared<Plumvale2::UIService::UIMediator>();
    mediator->Init();
    GameServices::RegisterService<Plumvale2::UIService::IUIMediator>(mediator);
    ambience = std::make_shared<Plumvale2::Audio::AudioAmbience>(audio);
    GameServices::RegisterService<Plumvale2::Audio::IAudioAmbience>(ambience);
    const auto strings = engine::Resources::LoadJson("StreamingAssets/Bundles/Android/game-localization/Localization");
    // If the strings cannot be loaded, the provider gets an empty JSON object, and start-up goes
    // on without texts.
    textProvider = std::make_shared<FakeTextAssetProvider>(
        std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>{
            Strings(strings ? strings->dump() : "{}")},
        Map({{engine::SystemLanguage::English, "en", true}, {engine::SystemLanguage::Portuguese, "pt", true}}));
    // The wrapper gets the provider by dereference and no share in it, so the member keeps it
    // alive and CloseGame drops it after the wrapper.
    localization = std::make_shared<Plumvale2::Localization::VellumLocalizationWrapper>(*textProvider);
    // Waits for the strings before registering, so whoever looks the service up finds them read.
    harness.Await(LocalizationTestWorld::WaitUntilRead(localization->Instance()));
    GameServices::RegisterService<Plumvale2::Localization::ILocalization>(localization);
    products = std::make_shared<Plumvale2::VirtualProducts::VirtualProductService>(database, wallet, analytics);
    products->Init();
    GameServices::RegisterService<Plumvale2::VirtualProducts::IVirtualProductService>(products);
    landmarks = std::make_shared<Plumvale2::Landmarks::LandmarksService>(database);
    // Landmarks are set up with the products, which must be initialised by now.
    harness.Await(landmarks->Init(products));
    GameServices::RegisterService<Plumvale2::Landmarks::ILandmarksService>(landmarks);
  }

  // The scene with the screens, by FeatureScreensBuilder::Build or by `build`.
  void OpenScreens(std::function<Plumvale2::FeaturesUI::FeatureScreens(engine::Scene&)> build = {}) {
    // The lambda runs when the scene loads, so it keeps `build` by value. It also keeps `this` and
    // writes `screens`, so the handles there are empty until then.
    engine::SceneManager::Register(kSceneName, [this, build](engine::Scene& scene) {
      screens = build ? build(scene) : Plumvale2::FeaturesUI::FeatureScreensBuilder::Build(scene);
    });
    engine::SceneManager::LoadScene(kSceneName, engine::LoadMode::Single);
    harness.Step(2);
  }

  void StartAndOpen() {
    StartGame();
    OpenScreens();
  }

  // The player closes the game: the quit, then the services dropped.
  void QuitGame() {
    // The quit comes while the services still exist, so that whatever reacts to it can still use
    // them.
    harness.Restart();
    CloseGame();
  }

  void UseAds(std::shared_ptr<Plumvale2::Ads::IAdsService> service) {
    // Takes over for lookups from here on; an object that already holds the earlier service keeps
    // that one.
    ServiceLocator::GameServices::RegisterService<Plumvale2::Ads::IAdsService>(std::move(service));
  }

  // Needs StartGame first, as the economy is dereferenced unchecked.
  Plumvale2::PowerRain::PowerRainController& Rain() { return *economy->PowerRainController(); }

  // The analytics events sent under `name`, each as its parameters "key=value".
  std::vector<std::vector<std::string>> Events(const std::string& name) const {
    // In the order sent. An event with stack 3 gives {"stack=3"}, one without parameters an empty
    // inner list, and a name never sent an empty result.
    std::vector<std::vector<std::string>> found;
    for (const auto& call : *calls) {
      if (call.operation != "SendEvent" || call.name != name) continue;
      std::vector<std::string> parameters;
      for (const auto& p : call.parameters) parameters.push_back(p.parameterKey + "=" + p.ValueText());
      found.push_back(std::move(parameters));
    }
    return found;
  }

  // An object of the screens' scene (or below one) by name, active or not.
  static engine::GameObject* Named(const std::string& name) {
    // Other open scenes are skipped, so an object of the same name elsewhere is not taken for the
    // screens' own. Of two with the same name, the first found depth first wins.
    for (engine::Scene* scene : engine::SceneManager::OpenScenes()) {
      if (scene->Name() != kSceneName) continue;
      for (engine::GameObject* root : scene->RootObjects())
        if (engine::GameObject* found = Below(root, name)) return found;
    }
    return nullptr;
  }

  std::shared_ptr<Plumvale2::UIService::UIMediator> mediator;
  std::shared_ptr<Plumvale2::Audio::AudioAmbience> ambience;
  std::shared_ptr<FakeTextAssetProvider> textProvider;
  std::shared_ptr<Plumvale2::Localization::VellumLocalizationWrapper> localization;
  std::shared_ptr<Plumvale2::VirtualProducts::VirtualProductService> products;
  std::shared_ptr<Plumvale2::Landmarks::LandmarksService> landmarks;
  Plumvale2::FeaturesUI::FeatureScreens screens;
  engine::UiTestDriver ui{&harness};

 private:
  // Tests the object itself before its children and never asks whether it is active, so hidden
  // panels are found too.
  static engine::GameObject* Below(engine::GameObject* go, const std::string& name) {
    if (go->Name() == name) return go;
    for (engine::GameObject* child : go->Children())
      if (engine::GameObject* found = Below(child, name)) return found;
    return nullptr;
  }
  void CloseGame() {
    // Roughly the reverse of StartGame: what was built from the base's database and wallet goes
    // before Close ends the base world.
    screens = {};
    landmarks.reset();
    products.reset();
    localization.reset();
    textProvider.reset();
    ambience.reset();
    // Components that looked the mediator up hold shares of it, so dropping this pointer alone
    // might not end it; Reset is called while it is still at hand.
    if (mediator) mediator->Reset();
    mediator.reset();
    Close();
    KorvixGames::Database::DatabaseTools::ShutdownAll();
    KorvixGames::VellumLocalization::Localization::ResetForTests();
  }
};

// A component of the screens' scene's object `name`; null without either.
template <class T>
T* Part(const std::string& name) {
  engine::GameObject* go = FeaturesUiTestWorld::Named(name);
  return go ? go->GetComponent<T>() : nullptr;
}

// The last trigger set on the animator of `name`, or "".
inline std::string LastTrigger(const std::string& name) {
  // The answer is "" for a missing object, a missing animator and an animator never triggered
  // alike.
  auto* animator = Part<engine::Animator>(name);
  if (!animator) return "";
  // Walks back from the newest call and passes over other animator calls, so the result is the
  // last trigger asked for, not the state being played.
  for (auto it = animator->Calls().rbegin(); it != animator->Calls().rend(); ++it)
    if (it->method == "SetTrigger") return it->parameter;
  return "";
}

// The button of `name` takes presses.
inline bool Pressable(const std::string& name) {
  // False as well when the object or its button is missing.
  auto* button = Part<engine::Button>(name);
  return button && button->IsInteractable();
}

}  // namespace plumtest
