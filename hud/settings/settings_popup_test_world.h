/*
 * Puts a running game around the popup, so that tests can drive it with clicks and frames and look
 * at the results from outside. The constructor works in order of dependence: shared state is
 * reset, then localization, database and audio are made, then consent and notifications, and the
 * popup and game scenes are registered towards the end. After that a test calls StartGame and
 * OpenSettings and presses buttons through `ui`. The recorder and the counters are public members,
 * so a test can read or clear them between steps. Work that spans frames is carried on by the
 * harness, through Await, Step or Drain.
 */
#pragma once

// The settings popup's world for tests (header only, so it stays out of the library): over one
// harness, the game's real audio service and ambience (music and birds playing), localization,
// the scene loader and back key, the consent gate over the stand-in consent platform, the game's
// consent service and popup, local notifications over their stand-in, and a shop that counts
// restores. A stand-in "GameScene" has the settings button; start-up's consent listener is
// played by the world as start-up does it once the game runs.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/ambience_config.h"
#include "audio/audio_ambience.h"
#include "audio/audio_service.h"
#include "audio/sound_config.h"
#include "engine/application.h"
#include "engine/awaitables.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "foundation/events/answer_gdpr_event.h"
#include "foundation/game_services.h"
#include "foundation/i_analytics.h"
#include "foundation/kx_event_manager.h"
#include "foundation/text_asset.h"
#include "foundation/threading_utility.h"
#include "hud/settings/settings_popup_scene.h"
#include "localization/i_text_asset_provider.h"
#include "localization/localization.h"
#include "localization/text_asset_provider.h"
#include "localization/vellum_localization_wrapper.h"
#include "platform/consent/local_consent_platform.h"
#include "platform/notifications/local_notification_platform.h"
#include "platform/url_opener.h"
#include "services/consent/cmp.h"
#include "services/consent/popup_privacy_police_gdpr_scene.h"
#include "services/consent/privacy_policy_gdpr.h"
#include "services/consent/user_consent_dao.h"
#include "services/i_remote_config.h"
#include "services/notifications/game_local_notification_service.h"
#include "services/notifications/local_notification_constants.h"
#include "services/notifications/notification_service.h"
#include "shop/i_shop_service.h"
#include "startup/application_popups.h"
#include "startup/back_key_service.h"
#include "startup/scene_loader.h"
#include "storage/database_provider.h"
#include "storage/database_tools.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"
#include "engine/resources.h"

namespace plumtest {

// The audio service as the popup uses it, noting each call in order and passing it on.
class RecordingAudioService final : public KxAudioService::IAudioService {
 public:
  // `inner` must not be null, as calls are passed on unchecked. In the initializer the outer name
  // is the member and the one inside std::move is the parameter.
  explicit RecordingAudioService(std::shared_ptr<KxAudioService::IAudioService> inner) : inner(std::move(inner)) {}

  // Questions are passed on without a note, so `calls` lists changes and playback alone.
  bool BGMEnabled() const override { return inner->BGMEnabled(); }
  void SetBGMEnabled(bool enabled) override {
    // Noted before it is passed on, so anything the call sets off through this object is listed
    // after it.
    calls.push_back(std::string("BGMEnabled=") + (enabled ? "true" : "false"));
    inner->SetBGMEnabled(enabled);
  }
  bool SFXEnabled() const override { return inner->SFXEnabled(); }
  void SetSFXEnabled(bool enabled) override {
    calls.push_back(std::string("SFXEnabled=") + (enabled ? "true" : "false"));
    inner->SetSFXEnabled(enabled);
  }
  void PlayAudio(const std::string& name, bool additively, bool loop) override {
    // The flags become words when they are set: the birds, not additive but looped, give
    // "PlayAudio sfx_ambience_birds_loop looped".
    calls.push_back("PlayAudio " + name + (additively ? " additively" : "") + (loop ? " looped" : ""));
    inner->PlayAudio(name, additively, loop);
  }
  void StopAudio(const std::string& name) override {
    calls.push_back("StopAudio " + name);
    inner->StopAudio(name);
  }
  void PlayBGM(const std::string& name) override {
    calls.push_back("PlayBGM " + name);
    inner->PlayBGM(name);
  }
  void StopBGM() override {
    calls.push_back("StopBGM");
    inner->StopBGM();
  }

  std::shared_ptr<KxAudioService::IAudioService> inner;
  // Grows until a test clears it, so a test that compares the entire list clears it just before
  // the step it examines.
  std::vector<std::string> calls;
};

// A shop with no store behind it. Its one observable effect is the number of restores asked for.
class CountingShopService final : public Plumvale2::IAP::IShopService {
 public:
  void BuyProduct(const std::string&, std::function<void(bool)> callback) override {
    // Answers with failure at once, before BuyProduct returns. An empty callback is skipped, since
    // calling an empty std::function throws.
    if (callback) callback(false);
  }
  std::string GetLocalizedPriceForIap(const std::string&) const override { return "Buy"; }
  // Counts and raises none of the events below, so no message that a restore has ended reaches the
  // popup.
  void RestorePurchases() override { ++restores; }
  PurchaseEndedEvent& OnPurchaseEnded() override { return ended; }
  PurchaseTryEvent& OnPurchaseTrySuccess() override { return succeeded; }
  PurchaseTryEvent& OnPurchaseTryFail() override { return failed; }
  const Plumvale2::Shop::ShopProductsConfig& ShopProductsConfig() const override { return config; }

  int restores = 0;
  // The interface returns its events by reference, so they have to live as long as the shop;
  // nothing in this class raises them.
  PurchaseEndedEvent ended;
  PurchaseTryEvent succeeded, failed;
  Plumvale2::Shop::ShopProductsConfig config;
};

// Takes the place of analytics for the consent service, which asks for one; what it is sent is
// dropped.
class SilentAnalytics final : public KorvixGames::IAnalytics {
 public:
  void SetScreen(const std::string&) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void LogPurchase(const std::string&, const KorvixGames::Product&, bool) override {}
  void SendEvent(const std::string&, const std::vector<KorvixGames::AnalyticsParameter>&) override {}
  void LogAdImpression(double, const std::string&, const std::string&, const std::string&, const std::string&) override {}
  // The same text on each call, so it must not be relied on to tell two things apart.
  std::string GenerateUniqueString() override { return "unique"; }
};

// The shipped "local-notification-configs" default; nothing else.
class ShippedNotificationConfig final : public KorvixGames::Firebase::IRemoteConfig {
 public:
  std::string GetValue(const std::string& key) override {
    const auto defaults = engine::Resources::LoadJson("RemoteConfig/NotificationsRemoteConfig");
    // dump() gives the value back as JSON text. A file that does not load and a key that is absent
    // both end in an empty string.
    return defaults && defaults->contains(key) ? defaults->at(key).dump() : "";
  }
  std::string GetDefaultValue(const std::string&) override { return ""; }
  void LogError(const std::string&) override {}
};

// Counts the starts of the stand-in game, which would start it again.
class GameStarts final : public engine::Component {
 public:
  // The count belongs to the world and not to the component, so it outlives the scene and adds up
  // over several loads. The pointer must stay valid as long as the component does.
  explicit GameStarts(int* starts) : starts(starts) {}

 protected:
  void Start() override { ++*starts; }

 private:
  int* starts;
};

// One world is one game from start to end. The application's language, the localization, the
// consent service and the notification service are shared by the process, so two worlds alive
// together would overwrite each other's state.
class SettingsPopupTestWorld {
 public:
  static constexpr const char* kPopup = Plumvale2::Popups::SettingsPopup::SettingsPopupScene::kName;
  static constexpr const char* kConsentPopup = KorvixGames::PopupPrivacyPoliceGDPRScene::kName;

  struct Options {
    // Null: the game's own texts and languages.
    std::shared_ptr<Plumvale2::Localization::ITextAssetProvider> texts = nullptr;
    // The consent platform in charge (its form answered at the first launch), else the game's popup.
    bool consentPlatform = false;
    // False builds the popup without that switch, to check that the view manages without the
    // button.
    bool withNotificationButton = true;
  };

  // Written as a second constructor because a default argument of Options{} is a problem inside
  // the class: the member initializers of the nested struct are not usable there yet, while an
  // initializer list sees the complete class.
  SettingsPopupTestWorld() : SettingsPopupTestWorld(Options{}) {}
  explicit SettingsPopupTestWorld(Options options) : options(std::move(options)) {
    using namespace ServiceLocator;
    // Clears what an earlier test may have left in shared state before anything here reads it. The
    // destructor does so again for the next one.
    KorvixGames::VellumLocalization::Localization::ResetForTests();
    // Fixed, so the language a test starts with does not depend on the machine it runs on.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    engine::Application::SetDevelopmentBuild(false);
    Plumvale2::LocalNotification::GameLocalNotificationService::ResetForTests();

    texts = this->options.texts;
    if (!texts) texts = harness.Await(Plumvale2::Localization::TextAssetProvider::Instantiate());
    localization = std::make_shared<Plumvale2::Localization::VellumLocalizationWrapper>(*texts);
    // The stored language is read over some frames. Waiting here means that a test that sets a
    // language does so on a localization that has finished loading.
    harness.Await(WaitUntilRead(localization->Instance()));
    GameServices::RegisterService<Plumvale2::Localization::ILocalization>(localization);

    // A database in a file under the harness's data path. Audio and consent both write to it, and
    // the tests read the same file's tables back.
    database = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
        KorvixGames::Database::DataMigrationOptions::Ignore, false);
    realAudio = harness.Await(KxAudioService::AudioService::Create(database, KxAudioService::Configs::SoundConfig::Load()));
    // The ambience and the popup are handed this recorder, so their calls land in one list in
    // order. Tests use realAudio to prepare or ask something without leaving an entry.
    audio = std::make_shared<RecordingAudioService>(realAudio);
    ambience = std::make_shared<Plumvale2::Audio::AudioAmbience>(audio);

    GameServices::RegisterService<KXUnity::Events::IEventManager>(events);
    GameServices::RegisterService<Plumvale2::SceneManagement::ISceneLoader>(loader);
    GameServices::RegisterService<Plumvale2::IBackKeyService>(backKey);
    gdpr = std::make_shared<KorvixGames::PrivacyPolicyGDPR>(database, localization, std::make_shared<SilentAnalytics>());
    GameServices::RegisterService<KorvixGames::IPrivacyPolicyGDPR>(gdpr);
    Plumvale2::Popups::ApplicationPopups::Register();
    KorvixGames::PopupPrivacyPoliceGDPRScene::Register(
        std::make_shared<platform::UrlOpener>(platform::UrlOpener::Mode::Record));
    // Start-up's listener once the game runs: close the consent popup, hand the answer to the ads.
    events->AddEventListener<Plumvale2::AnswerGDPREvent>([this](const Plumvale2::AnswerGDPREvent*) {
      loader->UnloadScene(kConsentPopup);
      // Added to a list and not kept as a single value, so the size tells how many answers came
      // in. The entry is a task; a test has to await it to get the status.
      adConsentReads.push_back(gdpr->GetConsent());
    });

    consent = std::make_shared<platform::LocalConsentPlatform>(
        platform::LocalConsentPlatform::Options{.answerThread = platform::LocalConsentPlatform::AnswerThread::Caller});
    KorvixGames::CMP::CMP::ResetForTests();
    // The second argument is the option negated: with consentPlatform false the platform is still
    // handed over but not in charge, and the game's own popup is used.
    KorvixGames::CMP::CMP::InitializeCMPService(consent, !this->options.consentPlatform);
    // Answers the platform's first form with consent, so that tests find ads allowed and no form
    // open. The steps before and after give the form time to appear and the answer time to arrive.
    if (this->options.consentPlatform) {
      KorvixGames::CMP::CMP::WaitInitialResponse();
      harness.Step(2);
      (void)ui.ClickButton("ConsentFormConsentButton");
      harness.Step();
    }

    // Kept as a member besides being handed to the service, because tests read the scheduled
    // reminders from it.
    notifications = std::make_shared<platform::LocalNotificationPlatform>();
    GameServices::RegisterService<Notifications::INotificationService>(std::make_shared<Notifications::NotificationService>(
        Plumvale2::LocalNotification::LocalNotificationConstants::NOTIFICATION_ID,
        Plumvale2::LocalNotification::LocalNotificationConstants::NOTIFICATION_NAME,
        Plumvale2::LocalNotification::LocalNotificationConstants::NOTIFICATION_DESCRIPTION, notifications));
    Plumvale2::LocalNotification::GameLocalNotificationService::Init(std::make_shared<ShippedNotificationConfig>());

    // Register has no parameter for leaving out the notification switch, so the other branch
    // registers a builder of its own under the same name. That builder calls Build with false and
    // asks for the services at each build.
    if (this->options.withNotificationButton) {
      Plumvale2::Popups::SettingsPopup::SettingsPopupScene::Register(Services());
    } else {
      engine::SceneManager::Register(kPopup, [this](engine::Scene& scene) {
        Plumvale2::Popups::SettingsPopup::SettingsPopupScene::Build(scene, Services(), false);
      });
    }
    engine::SceneManager::Register("GameScene", [this](engine::Scene& scene) { BuildGame(scene); });
  }

  // Taken down by hand because the order matters: the shared services are reset and the consent
  // platform stopped, then the world lets go of the objects built over the database, and then the
  // databases are shut down.
  ~SettingsPopupTestWorld() {
    Plumvale2::LocalNotification::GameLocalNotificationService::ResetForTests();
    KorvixGames::CMP::CMP::ResetForTests();
    consent->Shutdown();
    backKey.reset();
    gdpr.reset();
    ambience.reset();
    audio.reset();
    realAudio.reset();
    localization.reset();
    // After the resets above, as the audio and consent services were made with this database.
    KorvixGames::Database::DatabaseTools::ShutdownAll();
    KorvixGames::VellumLocalization::Localization::ResetForTests();
  }
  SettingsPopupTestWorld(const SettingsPopupTestWorld&) = delete;
  SettingsPopupTestWorld& operator=(const SettingsPopupTestWorld&) = delete;

  Plumvale2::Popups::SettingsPopup::SettingsPopup::Services Services() {
    // The values are matched by position, so their order has to follow the fields of Services. The
    // audio handed out is the recorder.
    return {audio, ambience, localization, shop, loader, backKey};
  }

  // The game runs with its ambience, as after the welcome back.
  void StartGame() {
    loader->LoadScene("GameScene", engine::LoadMode::Single);
    // Lets the scene be built and its components start before the ambience is set.
    harness.Step(2);
    ambience->SetAmbience(Plumvale2::Audio::AmbienceConfig::Gameplay());
  }
  // As a player opens it: the settings button, then the popup's opening animation.
  void OpenSettings() {
    (void)ui.ClickButton("SettingsButton");
    // Outlasts the 0.2 s of the opening animation, so tests begin with the popup at rest.
    harness.StepSeconds(0.5);
  }
  bool PopupOpen() const { return engine::SceneManager::IsLoaded(kPopup); }

  // What the switch named `name` shows: "On", "Off" (in the current language), or nothing.
  std::optional<std::string> Shown(const std::string& name) { return ui.ReadText(name + "State"); }

  // The clips sounding now (not paused), in the order they started.
  std::vector<std::string> Sounding() {
    std::vector<std::string> clips;
    // Asks the headless backend which voices exist, so it tells what can be heard, whereas the
    // recorder's `calls` tells what was asked for.
    for (const auto& voice : engine::HeadlessAudioBackend::Installed()->Voices())
      if (!voice.paused) clips.push_back(voice.clip);
    return clips;
  }
  bool Sounds(const std::string& clipPrefix) {
    // rfind with position 0 looks at the start of the name alone, so this is a test for a prefix:
    // "sfx_click_generic_" matches a clip with that start and any ending.
    for (const auto& clip : Sounding())
      if (clip.rfind(clipPrefix, 0) == 0) return true;
    return false;
  }

  KorvixGames::ConsentStatus StoredConsent() {
    // Read from the database and not from the consent service, so it shows what was really stored.
    return harness.Await(KorvixGames::UserConsentDao::GetCurrentConsentStatus(database->GetDatabase(false)));
  }
  // Lets the consent popup's database work finish and its continuations run.
  void Drain() {
    // The rows are not used. The read is something to wait for behind the popup's own database
    // work, and the step after it gives the continuations a frame.
    harness.Await(database->GetDatabase(false)->GetTable<KorvixGames::UserConsentDao>());
    harness.Step();
  }

  Options options;
  // Declared ahead of the harness, so it exists first and, as members are destroyed in reverse
  // order, goes after it.
  TestEnvironment env;
  engine::TestHarness harness;
  // Takes the address of `harness`, so it has to be declared below it.
  engine::UiTestDriver ui{&harness};
  std::shared_ptr<Plumvale2::Localization::ITextAssetProvider> texts;
  std::shared_ptr<Plumvale2::Localization::VellumLocalizationWrapper> localization;
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> database;
  std::shared_ptr<KxAudioService::AudioService> realAudio;
  std::shared_ptr<RecordingAudioService> audio;
  std::shared_ptr<Plumvale2::Audio::AudioAmbience> ambience;
  // Exists before the constructor's body runs, since registering the popup there already copies it
  // into the services.
  std::shared_ptr<CountingShopService> shop = std::make_shared<CountingShopService>();
  std::shared_ptr<KXUnity::Events::KXEventManager> events = std::make_shared<KXUnity::Events::KXEventManager>();
  std::shared_ptr<Plumvale2::SceneManagement::SceneLoader> loader =
      std::make_shared<Plumvale2::SceneManagement::SceneLoader>();
  // Has to stay below `loader`, which its initializer uses. The action it is given opens the
  // question about quitting when no popup takes the key.
  std::shared_ptr<Plumvale2::BackKeyService> backKey =
      std::make_shared<Plumvale2::BackKeyService>(Plumvale2::Popups::ApplicationPopups::OpenExitGamePopupAction(loader));
  std::shared_ptr<KorvixGames::PrivacyPolicyGDPR> gdpr;
  std::shared_ptr<platform::LocalConsentPlatform> consent;
  std::shared_ptr<platform::LocalNotificationPlatform> notifications;
  // What start-up handed to the ads at each consent answer.
  std::vector<engine::Task<KorvixGames::ConsentStatus>> adConsentReads;
  int gameStarts = 0;

 private:
  // The pointer is taken by value, so the coroutine's frame holds a share of the localization for
  // as long as it waits. It looks again once a frame.
  static engine::Task<void> WaitUntilRead(std::shared_ptr<KorvixGames::VellumLocalization::Localization> instance) {
    while (!instance->HasReadStoredLanguage()) co_await engine::NextFrame();
  }

  void BuildGame(engine::Scene& scene) {
    engine::GameObject* canvas = scene.CreateObject("GameCanvas");
    canvas->AddComponent<engine::Canvas>();
    // Given the address of the world's counter. Loading this scene a second time would make a new
    // component and bring the count to 2.
    canvas->AddComponent<GameStarts>(&gameStarts);
    engine::GameObject* sky = engine::GameObject::Create("Sky", canvas);
    // Anchored to the corners with a size delta of zero, so the sky fills the canvas; the button
    // is created after it.
    engine::RectTransform::Of(sky)->SetAnchors({0, 0}, {1, 1});
    engine::RectTransform::Of(sky)->SetSizeDelta({0, 0});
    sky->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(120, 200, 250));
    engine::GameObject* button = engine::GameObject::Create("SettingsButton", canvas);
    engine::RectTransform::Of(button)->SetSizeDelta({140, 140});
    engine::RectTransform::Of(button)->SetAnchoredPosition({420, 860});
    button->AddComponent<engine::Image>();
    // The click handler holds its own share of the loader, so it does not depend on the world's
    // pointer.
    auto loaderForButton = loader;
    // Additive keeps the game's scene loaded beneath the popup; Single, as in StartGame, would put
    // the popup in its place.
    button->AddComponent<engine::Button>()->onClick.Add(
        [loaderForButton] { loaderForButton->LoadScene(kPopup, engine::LoadMode::Additive); });
  }
};

}  // namespace plumtest
