/*
 * Builds a running game around the overseer screens, so that a test can open a popup and click
 * through it. The constructor starts the overseer world, registers the services, waits for the
 * strings and loads an empty base scene; Open then puts scenes on top, and ui reads and clicks
 * them. Localization, the system language and the services are reached through static calls, so
 * keep one world alive at a time.
 */
#pragma once

// What the overseer screens' tests share (header only, so it stays out of the library): the
// overseer world (harness, game database, wallet, key-value store, overseer service) with the
// scene loader, the back key and the localization of the game's own strings, as start-up leaves
// them, and a UI driver.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/ui_test_driver.h"
#include "foundation/game_services.h"
#include "foundation/text_asset.h"
#include "localization/fake_text_asset_provider.h"
#include "localization/languages_map.h"
#include "localization/localization.h"
#include "localization/localization_test_world.h"
#include "localization/vellum_localization_wrapper.h"
#include "overseers/overseer_test_world.h"
#include "startup/back_key_service.h"
#include "startup/scene_loader.h"
#include "storage/database_tools.h"

namespace plumtest {

// The game's string file and its two languages.
inline std::shared_ptr<FakeTextAssetProvider> GameStrings() {
  // If the file cannot be loaded, an empty JSON object takes its place and the world still starts,
  // but without the game's texts.
  const auto strings = engine::Resources::LoadJson("StreamingAssets/Bundles/Android/game-localization/Localization");
  using engine::SystemLanguage;
  return std::make_shared<FakeTextAssetProvider>(
      std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>{Strings(strings ? strings->dump() : "{}")},
      Map({{SystemLanguage::English, "en", true}, {SystemLanguage::Portuguese, "pt", true}}));
}

class OverseerUiTestWorld {
 public:
  explicit OverseerUiTestWorld(
      std::optional<std::vector<Plumvale2::OverseerService::OverseerConfig>> configs = std::nullopt,
      engine::SystemLanguage language = engine::SystemLanguage::English)
      : overseers(std::move(configs)) {
    // Clears what an earlier test left in the static localization before the wrapper below is
    // created.
    KorvixGames::VellumLocalization::Localization::ResetForTests();
    engine::Application::SetSystemLanguage(language);
    overseers.Start();
    ServiceLocator::GameServices::RegisterService<Plumvale2::SceneManagement::ISceneLoader>(loader);
    ServiceLocator::GameServices::RegisterService<Plumvale2::IBackKeyService>(backKey);
    strings = GameStrings();
    localization = std::make_unique<Plumvale2::Localization::VellumLocalizationWrapper>(*strings);
    // The strings must be read before a scene opens, or its labels could be filled without them.
    harness().Await(LocalizationTestWorld::WaitUntilRead(localization->Instance()));
    // The base scene needs no content: it is loaded as Single, and the scenes under test are added
    // over it.
    engine::SceneManager::Register("TestGame", [](engine::Scene&) {});
    loader->LoadScene("TestGame", engine::LoadMode::Single);
    harness().Step();
  }
  ~OverseerUiTestWorld() {
    // Members are destroyed only after this body, so the wrapper is released by hand while its
    // string provider, the databases and the static localization still exist.
    localization.reset();
    KorvixGames::Database::DatabaseTools::ShutdownAll();
    KorvixGames::VellumLocalization::Localization::ResetForTests();
  }
  // ui points at this object's harness and the back key action captures `this`, so a copy would
  // refer to the wrong world.
  OverseerUiTestWorld(const OverseerUiTestWorld&) = delete;
  OverseerUiTestWorld& operator=(const OverseerUiTestWorld&) = delete;

  engine::TestHarness& harness() { return overseers.harness; }
  // Opens a scene additively with its record and lets it start.
  void Open(const std::string& scene, std::shared_ptr<Plumvale2::SceneManagement::SceneArguments> args) {
    loader->LoadScene(scene, engine::LoadMode::Additive, std::move(args));
    harness().Step(3);
  }
  bool IsOpen(const std::string& scene) const {
    for (auto* open : engine::SceneManager::OpenScenes())
      if (open->Name() == scene) return true;
    return false;
  }
  void Fruit(const std::string& fruit, double amount) { overseers.wallet->SetCredits(fruit, amount, "test"); }

  // Declared before ui, whose initializer takes the address of the harness; it is therefore also
  // destroyed after it.
  OverseerTestWorld overseers;
  std::shared_ptr<Plumvale2::SceneManagement::SceneLoader> loader =
      std::make_shared<Plumvale2::SceneManagement::SceneLoader>();
  // The action only counts the calls, so a test can check that the back key asked for the exit
  // popup without opening one.
  std::shared_ptr<Plumvale2::BackKeyService> backKey = std::make_shared<Plumvale2::BackKeyService>(
      Plumvale2::BackKeyAction([this] { exitPopupsAsked++; }));
  std::shared_ptr<FakeTextAssetProvider> strings;
  std::unique_ptr<Plumvale2::Localization::VellumLocalizationWrapper> localization;
  engine::UiTestDriver ui{&overseers.harness};
  int exitPopupsAsked = 0;
};

}  // namespace plumtest
