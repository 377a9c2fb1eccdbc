#include "hud/settings/settings_popup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_dao.h"
#include "audio/audio_service_persistence_manager.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/player_prefs.h"
#include "hud/settings/settings_popup_test_world.h"
#include "localization/fake_text_asset_provider.h"
#include "localization/localization_test_world.h"
#include "platform/consent/consent_form_overlay.h"

namespace Plumvale2::Popups::SettingsPopup {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using plumtest::SettingsPopupTestWorld;
using Strings = std::vector<std::string>;
using Persistence = KxAudioService::Persistence::AudioServicePersistenceManager;

// The click as RecordingAudioService writes it: additive and not looped. The lists are compared as
// text, so another name or flag would fail the comparison.
constexpr const char* kClick = "PlayAudio sfx_click_generic_ additively";
constexpr const char* kNotificationKey = SettingsPopup::LocalNotificationEnableKey;

// Null while the popup's scene is not loaded. Tests use it to call a handler directly, past the
// state of its button.
SettingsPopup* View() {
  engine::GameObject* root = engine::GameObject::Find(SettingsPopupScene::kName);
  return root ? root->GetComponent<SettingsPopup>() : nullptr;
}

// The stored switch of an audio channel, as the next run reads it.
bool StoredChannel(SettingsPopupTestWorld& world, const char* id) {
  // Reads the table itself and does not ask the audio service, so a switch changed in memory alone
  // would not pass.
  for (const auto& row : world.harness.Await(
           world.database->GetDatabase(false)->GetTable<KxAudioService::Persistence::AudioDAO>()))
    if (row.Id == id) return row.IsEnabled;
  // ADD_FAILURE records the failure but does not return, so the function still needs a value; the
  // false has no meaning of its own.
  ADD_FAILURE() << "no row " << id;
  return false;
}

// Each case sets one channel and leaves the other two as a new game has them, which is why the
// birds go on when the music stops. The tap goes through the button, so the view, the audio
// service, the ambience and the storage all take part.
TEST(SettingsPopupTest, EachSwitchShowsWhatIsStoredAndATapStoresTheOtherWithTheClickAndTheAmbience) {
  enum class Channel { Music, Effects, Notifications };
  struct Case {
    const char* what;
    Channel channel;
    std::optional<bool> stored;  // nullopt: the notification preference is absent
    const char* shownBefore;
    bool storedAfter;
    Strings calls;
    bool musicAfter, birdsAfter;  // what of the ambience plays afterwards
  };
  // The order of the calls is part of the check: the setting changes first, then the click plays,
  // then the ambience follows. Music that was on gives BGMEnabled=false, the click, StopBGM.
  // Notifications touch no audio setting, so there the click stands alone.
  const Case cases[] = {
      {"music on", Channel::Music, true, "On", false, {"BGMEnabled=false", kClick, "StopBGM"}, false, true},
      {"music off", Channel::Music, false, "Off", true, {"BGMEnabled=true", kClick, "PlayBGM bgm_gameplay_loop"}, true, true},
      {"effects on", Channel::Effects, true, "On", false,
       {"SFXEnabled=false", kClick, "StopAudio sfx_ambience_birds_loop"}, true, false},
      {"effects off", Channel::Effects, false, "Off", true,
       {"SFXEnabled=true", kClick, "PlayAudio sfx_ambience_birds_loop looped"}, true, true},
      {"notifications absent", Channel::Notifications, std::nullopt, "On", false, {kClick}, true, true},
      {"notifications on", Channel::Notifications, true, "On", false, {kClick}, true, true},
      {"notifications off", Channel::Notifications, false, "Off", true, {kClick}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsPopupTestWorld world;
    const std::string toggle = c.channel == Channel::Music     ? "SettingsMusicToggle"
                               : c.channel == Channel::Effects ? "SettingsSfxToggle"
                                                               : "SettingsNotificationToggle";
    // Set before the game starts, so that the ambience and the popup meet this value from their
    // first frame. It goes to realAudio, past the recorder.
    if (c.channel == Channel::Music) world.realAudio->SetBGMEnabled(*c.stored);
    if (c.channel == Channel::Effects) world.realAudio->SetSFXEnabled(*c.stored);
    // An absent preference is a case of its own and must stay unwritten here; the popup then shows
    // "On".
    if (c.channel == Channel::Notifications && c.stored) engine::PlayerPrefs::SetInt(kNotificationKey, *c.stored ? 1 : 0);
    world.StartGame();
    world.OpenSettings();
    EXPECT_EQ(world.Shown(toggle), c.shownBefore);
    // Drops what starting and opening have played, such as the popup's opening sound, so the list
    // holds the tap's calls alone.
    world.audio->calls.clear();

    ASSERT_TRUE(world.ui.ClickButton(toggle));
    EXPECT_EQ(world.Shown(toggle), c.storedAfter ? "On" : "Off");
    EXPECT_EQ(world.audio->calls, c.calls);
    switch (c.channel) {
      case Channel::Music:
        EXPECT_EQ(StoredChannel(world, Persistence::kBgmPropertiesId), c.storedAfter);
        break;
      case Channel::Effects:
        EXPECT_EQ(StoredChannel(world, Persistence::kSfxPropertiesId), c.storedAfter);
        break;
      case Channel::Notifications:
        // The default of -1 tells a preference that was not written from a stored 0. In the
        // "absent" case the tap has to write a real 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(kNotificationKey, -1), c.storedAfter ? 1 : 0);
        break;
    }
    EXPECT_EQ(world.Sounds("bgm_gameplay_loop"), c.musicAfter);
    EXPECT_EQ(world.Sounds("sfx_ambience_birds_loop"), c.birdsAfter);
    // The click is heard only while effects are on after the tap.
    const bool effectsOn = c.channel == Channel::Effects ? c.storedAfter : true;
    // The call list holds the click in all the cases; this asks whether it sounds. Turning effects
    // off comes before the click, so that click is requested but silent, while the tap that turns
    // them on can be heard.
    EXPECT_EQ(world.Sounds("sfx_click_generic_"), effectsOn);
  }
}

// Turning the root off and on sends the view through its disabling and enabling again. A listener
// added twice would show here: one press would flip the music twice and leave it on, with a longer
// call list.
TEST(SettingsPopupTest, TurnedOffAndOnAgainThePopupActsOncePerPress) {
  SettingsPopupTestWorld world;
  world.StartGame();
  world.OpenSettings();
  engine::GameObject* root = engine::GameObject::Find(SettingsPopupScene::kName);
  ASSERT_NE(root, nullptr);
  root->SetActive(false);
  world.harness.Step();
  root->SetActive(true);
  // Frames for the view to set its switches again, since they would otherwise rest on the
  // animators' starting state.
  world.harness.Step(2);
  EXPECT_EQ(world.Shown("SettingsMusicToggle"), "On") << "shown again after the animators' reset";
  world.audio->calls.clear();

  ASSERT_TRUE(world.ui.ClickButton("SettingsMusicToggle"));
  EXPECT_FALSE(world.realAudio->BGMEnabled());
  EXPECT_EQ(world.audio->calls, (Strings{"BGMEnabled=false", kClick, "StopBGM"}));
  EXPECT_EQ(world.Shown("SettingsMusicToggle"), "Off");
  ASSERT_TRUE(world.ui.ClickButton("SettingsRestorePurchasesButton"));
  // The restore button is checked too, since its listener goes through the same turning off and
  // on.
  EXPECT_EQ(world.shop->restores, 1);

  // One back-key entry: one press closes it, the next one reaches the game's own.
  world.backKey->ExecuteBackKey();
  // A single step is enough: the back key closes the popup without playing the exit.
  world.harness.Step();
  EXPECT_FALSE(world.PopupOpen());
}

// The offered order is en, pt, de, and a press moves by one with a wrap at both ends: Next from de
// gives en, and Previous from en gives de. With one language both arrows come back to en.
TEST(SettingsPopupTest, LanguageSteppingWrapsThroughTheOfferedLanguagesAndEveryTextFollows) {
  using engine::SystemLanguage;
  // Makes a small set of texts in three languages. The strings are the same either way; the map
  // alone decides whether three languages are offered or just English.
  const auto provider = [](bool oneLanguage) {
    auto strings = plumtest::Strings(R"({
      "en": {"settings_title": "Settings", "settings_language_name": "English", "settings_on": "On"},
      "pt": {"settings_title": "Configurações", "settings_language_name": "Português", "settings_on": "Ligado"},
      "de": {"settings_title": "Einstellungen", "settings_language_name": "Deutsch", "settings_on": "An"}
    })");
    auto map = oneLanguage ? plumtest::Map({{SystemLanguage::English, "en", true}})
                           : plumtest::Map({{SystemLanguage::English, "en", true},
                                            {SystemLanguage::Portuguese, "pt", true},
                                            {SystemLanguage::German, "de", true}});
    return std::make_shared<plumtest::FakeTextAssetProvider>(
        std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>{strings}, map);
  };
  struct Case {
    const char* start;
    const char* button;
    bool oneLanguage;
    const char* language;
    const char* title;
    const char* name;
    const char* on;
  };
  const Case cases[] = {
      {"en", "SettingsLanguageNext", false, "pt", "Configurações", "Português", "Ligado"},
      {"pt", "SettingsLanguageNext", false, "de", "Einstellungen", "Deutsch", "An"},
      {"de", "SettingsLanguageNext", false, "en", "Settings", "English", "On"},
      {"en", "SettingsLanguagePrevious", false, "de", "Einstellungen", "Deutsch", "An"},
      {"pt", "SettingsLanguagePrevious", false, "en", "Settings", "English", "On"},
      {"en", "SettingsLanguageNext", true, "en", "Settings", "English", "On"},
      {"en", "SettingsLanguagePrevious", true, "en", "Settings", "English", "On"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.button + (c.oneLanguage ? " (one language)" : ""));
    SettingsPopupTestWorld world({.texts = provider(c.oneLanguage)});
    // Chosen before the game and the popup exist, so the popup opens in the start language of the
    // case.
    world.localization->SetCurrentLanguage(c.start);
    world.StartGame();
    world.OpenSettings();
    int changes = 0;
    // Added after the start language is set, so that change is not counted and the total comes
    // from the press.
    engine::Subscription counting = world.localization->OnLanguageChange().Add([&changes] { ++changes; });

    ASSERT_TRUE(world.ui.ClickButton(c.button));
    EXPECT_EQ(world.localization->CurrentLanguage(), c.language);
    EXPECT_EQ(changes, 1) << "also when the language stays";
    EXPECT_EQ(world.ui.ReadText("SettingsTitle"), c.title);
    EXPECT_EQ(world.ui.ReadText("SettingsLanguageName"), c.name);
    // Shown returns the words on the switch and not its state. The music stays on throughout, yet
    // reads "Ligado" in Portuguese and "An" in German.
    EXPECT_EQ(world.Shown("SettingsMusicToggle"), c.on);
  }
}

// The same button leads to two different places, so the test runs once for each. Both runs begin
// with consent given and end with it refused, and both must leave the game and the settings as
// they were.
TEST(SettingsPopupTest, ConsentFromTheSettingsChangesOnlyTheStoredConsentAndTheAdFlag) {
  for (const bool platformInCharge : {true, false}) {
    SCOPED_TRACE(platformInCharge ? "the consent platform's privacy options" : "the game's consent popup");
    SettingsPopupTestWorld world({.consentPlatform = platformInCharge});
    if (platformInCharge) {
      // The world's constructor has already answered the first form with consent. Without ads
      // being allowed at this point, the refusal below would prove nothing.
      ASSERT_TRUE(KorvixGames::CMP::CMP::IsCMPAvailable());
      ASSERT_TRUE(world.consent->CanRequestAds());
    } else {
      // Stored as Agreed beforehand, so that the Refused found at the end can come only from the
      // answer in the popup.
      world.harness.Await(
          KorvixGames::UserConsentDao::SetConsentStatus(world.database->GetDatabase(false), KorvixGames::ConsentStatus::Agreed));
    }
    world.StartGame();
    world.OpenSettings();
    engine::LogCapture log;

    // Two taps in one frame open one form or popup.
    View()->OnGDPRButtonClicked();
    // Called on the view with no step in between, so the second request arrives before the first
    // has had a frame to open anything.
    View()->OnGDPRButtonClicked();
    world.harness.Step(2);
    world.Drain();
    if (platformInCharge) {
      EXPECT_FALSE(engine::SceneManager::IsLoaded(SettingsPopupTestWorld::kConsentPopup));
      ASSERT_TRUE(world.ui.ClickButton("PrivacyOptionsDoNotConsentButton"));
      world.harness.Step();
      EXPECT_EQ(engine::PlayerPrefs::GetString(KorvixGames::CMP::CMP::kResultPreference, ""), "NO_CONSENT");
      EXPECT_FALSE(world.consent->CanRequestAds()) << "the ads' flag";
      // The form is looked up by its object name. Had the two taps opened two forms, one would
      // still be found after the answer.
      EXPECT_EQ(engine::GameObject::Find(platform::ConsentFormOverlay::kPrivacyOptionsName), nullptr);
    } else {
      // The second request is turned away with a warning, which shows that it did arrive.
      EXPECT_TRUE(log.Contains(engine::LogType::Warning, "is open or loading already"));
      ASSERT_TRUE(world.ui.ClickButton("RefuseButton"));
      world.Drain();
      world.harness.Step();
      EXPECT_EQ(world.StoredConsent(), KorvixGames::ConsentStatus::Refused);
      // The world adds one entry for each answer event, so a size of 1 means that two taps gave
      // one answer. It is an ASSERT because the next line reads the first entry.
      ASSERT_EQ(world.adConsentReads.size(), 1u) << "one answer reaches start-up";
      EXPECT_EQ(world.harness.Await(world.adConsentReads[0]), KorvixGames::ConsentStatus::Refused);
      EXPECT_FALSE(engine::SceneManager::IsLoaded(SettingsPopupTestWorld::kConsentPopup));
    }
    // The game goes on where it was: not started again, the settings still open over it.
    EXPECT_EQ(world.gameStarts, 1);
    EXPECT_TRUE(world.PopupOpen());
    // The loader has to name the settings as the current scene again, not the consent popup that
    // was opened over them.
    EXPECT_EQ(world.loader->GetCurrentScene(), SettingsPopupScene::kName);
    EXPECT_TRUE(world.ui.ClickButton("SettingsMusicToggle")) << "the popup takes taps again";
  }
}

TEST(SettingsPopupTest, RestoreTappedTwiceStartsOneRestoreEachOpening) {
  SettingsPopupTestWorld world;
  world.StartGame();
  world.OpenSettings();
  ASSERT_TRUE(world.ui.ClickButton("SettingsRestorePurchasesButton"));
  engine::LogCapture log;
  EXPECT_FALSE(world.ui.ClickButton("SettingsRestorePurchasesButton")) << "the button is off";
  // Calls the handler past the disabled button, so the count shows that the view itself refuses a
  // second restore.
  View()->OnRestorePurchasesButtonClicked();
  EXPECT_EQ(world.shop->restores, 1);

  ASSERT_TRUE(world.ui.ClickButton("SettingsCloseButton"));
  // Half a second outlasts the exit of 0.2 s. The next opening builds a new view, which offers the
  // restore afresh.
  world.harness.StepSeconds(0.5);
  ASSERT_FALSE(world.PopupOpen());
  world.OpenSettings();
  ASSERT_TRUE(world.ui.ClickButton("SettingsRestorePurchasesButton"));
  EXPECT_EQ(world.shop->restores, 2);
}

// Follows the reminders through three stages: scheduled while the switch is on, cancelled at once
// when it goes off, and scheduled again not at the switch but when the game loses focus.
TEST(SettingsPopupTest, NotificationsOffCancelsWhatIsPendingAndBackOnSchedulesAgainWhenThePlayerLeaves) {
  SettingsPopupTestWorld world;
  world.StartGame();
  world.harness.StepSeconds(4);  // the reminders' first pass
  // The number comes from the notification configuration, so it is remembered here and compared at
  // the end. It must be above zero, or the checks for an empty list would hold without any
  // cancelling.
  const std::size_t reminders = world.notifications->Scheduled().size();
  ASSERT_GT(reminders, 0u);
  world.OpenSettings();

  ASSERT_TRUE(world.ui.ClickButton("SettingsNotificationToggle"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kNotificationKey, -1), 0);
  EXPECT_THAT(world.notifications->Scheduled(), IsEmpty());
  // Losing the focus is the moment at which reminders are scheduled, so leaving and coming back
  // must not bring them back while the switch is off.
  world.harness.GetRuntime().SetFocus(false);
  world.harness.GetRuntime().SetFocus(true);
  EXPECT_THAT(world.notifications->Scheduled(), IsEmpty()) << "off: nothing is scheduled";

  ASSERT_TRUE(world.ui.ClickButton("SettingsNotificationToggle"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kNotificationKey, -1), 1);
  EXPECT_EQ(world.Shown("SettingsNotificationToggle"), "On");
  // Turning the switch on stores the preference but schedules nothing yet; the list fills at the
  // loss of focus below.
  EXPECT_THAT(world.notifications->Scheduled(), IsEmpty());
  world.harness.GetRuntime().SetFocus(false);
  EXPECT_EQ(world.notifications->Scheduled().size(), reminders);
}

TEST(SettingsPopupTest, TheBackKeyAndTheCloseButtonCloseThePopupOnceAndLeaveTheGame) {
  struct Case {
    const char* what;
    bool backKey;
    bool withNotificationButton;
  };
  const Case cases[] = {
      {"close button", false, true},
      {"back key", true, true},
      {"close button, no notification switch", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsPopupTestWorld world({.withNotificationButton = c.withNotificationButton});
    world.StartGame();
    // Capturing starts before the popup opens, so errors from building it count as well. This
    // matters most for the case where the view gets no notification button.
    engine::LogCapture log;
    world.OpenSettings();
    ASSERT_TRUE(world.PopupOpen());
    EXPECT_EQ(world.Shown("SettingsMusicToggle"), "On");
    // Shown gives no value when no such switch was built, so this confirms which variant the case
    // runs with.
    EXPECT_EQ(world.Shown("SettingsNotificationToggle").has_value(), c.withNotificationButton);
    if (c.backKey) {
      world.backKey->ExecuteBackKey();
      world.harness.Step();
    } else {
      ASSERT_TRUE(world.ui.ClickButton("SettingsCloseButton"));
      // 0.1 s is half of the exit, so the popup has to be loaded still.
      world.harness.StepSeconds(0.1);
      EXPECT_TRUE(world.PopupOpen()) << "its exit plays first";
      world.backKey->ExecuteBackKey();  // during the exit: still one close
      world.harness.StepSeconds(0.5);
    }
    EXPECT_FALSE(world.PopupOpen());
    // Closing must remove the popup's own scene alone: the game's scene stays in the loader's list
    // and nothing else does.
    EXPECT_THAT(world.loader->LoadedScenes(), ElementsAre("GameScene"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
    // The back key is the game's again: it asks whether to quit.
    world.harness.StepSeconds(1);
    // If the popup had left its entry with the back key, this press would go to it and the
    // question about quitting would not open.
    world.backKey->ExecuteBackKey();
    world.harness.Step();
    EXPECT_TRUE(engine::SceneManager::IsLoaded(Popups::ApplicationPopups::kExitGamePopup));
  }
}

// A new player opens the settings from the game and uses every control once.
TEST(SettingsPopupScenarioTest, APlayerOpensTheSettingsAndUsesEachControl) {
  SettingsPopupTestWorld world;
  world.harness.Await(
      KorvixGames::UserConsentDao::SetConsentStatus(world.database->GetDatabase(false), KorvixGames::ConsentStatus::Agreed));
  world.StartGame();
  // Cleared before the opening, unlike in the switch test, so that the opening sound is the one
  // call listed.
  world.audio->calls.clear();
  world.OpenSettings();
  ASSERT_TRUE(world.PopupOpen());
  EXPECT_EQ(world.audio->calls, Strings{"PlayAudio sfx_popup_open"});
  EXPECT_EQ(world.ui.ReadText("SettingsTitle"), "Settings");
  EXPECT_EQ(world.ui.ReadText("SettingsLanguageName"), "English");
  EXPECT_EQ(world.ui.ReadText("SettingsPrivacyLabel"), "Privacy");
  EXPECT_EQ(world.ui.ReadText("SettingsRestorePurchasesLabel"), "Restore purchases");
  // The game below takes nothing while the popup is open.
  EXPECT_FALSE(world.ui.ClickButton("SettingsButton"));

  ASSERT_TRUE(world.ui.ClickButton("SettingsMusicToggle"));
  EXPECT_FALSE(world.Sounds("bgm_gameplay_loop"));
  // The birds count as a sound effect, so they outlast the music and stop with the next switch.
  EXPECT_TRUE(world.Sounds("sfx_ambience_birds_loop"));
  ASSERT_TRUE(world.ui.ClickButton("SettingsSfxToggle"));
  EXPECT_FALSE(world.Sounds("sfx_ambience_birds_loop"));
  ASSERT_TRUE(world.ui.ClickButton("SettingsNotificationToggle"));
  // Read after all three taps, so a later tap that disturbed an earlier switch would show here.
  EXPECT_EQ(world.Shown("SettingsMusicToggle"), "Off");
  EXPECT_EQ(world.Shown("SettingsSfxToggle"), "Off");
  EXPECT_EQ(world.Shown("SettingsNotificationToggle"), "Off");

  ASSERT_TRUE(world.ui.ClickButton("SettingsLanguageNext"));
  EXPECT_EQ(world.ui.ReadText("SettingsTitle"), "Configurações");
  EXPECT_EQ(world.ui.ReadText("SettingsLanguageName"), "Português");
  // This world is given no texts of its own, so the Portuguese words come from the game's texts.
  EXPECT_EQ(world.ui.ReadText("SettingsMusicLabel"), "Música");
  EXPECT_EQ(world.Shown("SettingsMusicToggle"), "Desligado");
  // Goes back to English, as the checks at the end compare with "Off".
  ASSERT_TRUE(world.ui.ClickButton("SettingsLanguagePrevious"));
  EXPECT_EQ(world.ui.ReadText("SettingsTitle"), "Settings");

  ASSERT_TRUE(world.ui.ClickButton("SettingsPrivacyButton"));
  world.harness.Step();
  world.Drain();
  ASSERT_TRUE(engine::SceneManager::IsLoaded(SettingsPopupTestWorld::kConsentPopup));
  ASSERT_TRUE(world.ui.ClickButton("AcceptButton"));
  // The answer is written to the database first; draining it and then stepping lets the listener's
  // unloading take effect before the check.
  world.Drain();
  world.harness.Step();
  EXPECT_FALSE(engine::SceneManager::IsLoaded(SettingsPopupTestWorld::kConsentPopup));
  EXPECT_EQ(world.StoredConsent(), KorvixGames::ConsentStatus::Agreed);

  ASSERT_TRUE(world.ui.ClickButton("SettingsRestorePurchasesButton"));
  EXPECT_EQ(world.shop->restores, 1);
  ASSERT_TRUE(world.ui.ClickButton("SettingsCloseButton"));
  world.harness.StepSeconds(0.5);
  EXPECT_FALSE(world.PopupOpen());
  EXPECT_EQ(world.gameStarts, 1);
  // This press also opens the popup a second time, and the last two checks read that new popup.
  EXPECT_TRUE(world.ui.ClickButton("SettingsButton")) << "the game takes taps again";

  // What was switched is what the next opening shows.
  world.harness.StepSeconds(0.5);
  EXPECT_EQ(world.Shown("SettingsMusicToggle"), "Off");
  EXPECT_EQ(world.Shown("SettingsNotificationToggle"), "Off");
}

}  // namespace
}  // namespace Plumvale2::Popups::SettingsPopup
