/*
 * Drives the consent popup through its real scene, with clicks, taps and key presses, and checks
 * what is stored, what is reported and how often it closes. Each test builds a ConsentPopupWorld,
 * prepares language, settings or a stored answer, and only then opens the popup, alone as on the
 * first launch or over the game as from the settings. The main evidence is ReadAtClose, the list
 * of answers read at each close: its length counts the closes and its values show what was stored
 * by then.
 */
#include "services/consent/popup_privacy_policy_gdpr_graphics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "services/consent/consent_popup_test_support.h"

namespace KorvixGames {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ConsentPopupWorld;

// In the same order as the texts of each Case below, which are matched to these names by index.
constexpr const char* kLabels[] = {"PopupTitleLabel",   "PopupBodyLabel",     "AcceptButtonLabel",
                                   "RefuseButtonLabel", "PrivacyPolicyLabel", "TermsOfServiceLabel"};

// Relies on Find passing over inactive objects, so a hidden layer and a missing one look the same
// here.
bool Active(const char* name) { return engine::GameObject::Find(name) != nullptr; }

bool Interactable(const char* button) {
  engine::GameObject* go = engine::GameObject::Find(button);
  // A missing button also reads as not interactable, so an expected false does not prove that the
  // button exists.
  return go != nullptr && go->GetComponent<engine::Button>()->Interactable();
}

TEST(ConsentPopupTest, TheSixLabelsAreTheGameTextsInTheCurrentLanguage) {
  struct Case {
    const char* language;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"en", {"Your privacy", "", "Agree", "Refuse", "Privacy policy", "Terms of service"}},
      {"pt", {"Sua privacidade", "", "Aceitar", "Recusar", "Política de privacidade", "Termos de serviço"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // A new world for each language, with the language set before opening, because the popup fills
    // its labels once and does not follow a later change.
    ConsentPopupWorld world;
    world.localization->SetCurrentLanguage(c.language);
    world.OpenAlone();
    for (std::size_t i = 0; i < std::size(kLabels); ++i) {
      const auto text = world.ui.ReadText(kLabels[i]);
      ASSERT_TRUE(text) << kLabels[i];
      // The empty entry stands for the body, which is too long to list. It is checked for a
      // plausible length and for a text key left in place of the text.
      if (c.texts[i].empty()) {
        EXPECT_GT(text->size(), 100u) << "the body";
        EXPECT_EQ(text->find("gdpr_"), std::string::npos) << *text;
      } else {
        EXPECT_EQ(*text, c.texts[i]);
      }
    }
  }
}

TEST(ConsentPopupTest, AgreeOnTheFirstLaunchStoresReportsAndOnlyThenCloses) {
  ConsentPopupWorld world;
  world.OpenAlone();
  EXPECT_TRUE(Active("BackgroundImage")) << "alone, the popup shows its background";
  EXPECT_FALSE(Active("PopupOverlay"));
  world.Click("AcceptButton");

  // One entry means one close, and Agreed means the answer was already stored when the closing
  // event went out. Had the event come first, the entry would be NotAnswered.
  EXPECT_THAT(world.ReadAtClose(), ElementsAre(ConsentStatus::Agreed)) << "start-up reads the stored answer";
  // The table is read directly to pin down the stored form: a single row with Id 0 and the enum's
  // number, 1 for Agreed.
  const auto rows = world.Harness().Await(world.Database()->GetTable<UserConsentDao>());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Id, 0);
  EXPECT_EQ(rows[0].UserConsent, 1);
  ASSERT_EQ(world.analytics->events.size(), 1u);
  EXPECT_EQ(world.analytics->events[0].name, "gdpr_consent_changed");
  // The numbers are ConsentStatus values: from NotAnswered (0) to Agreed (1).
  EXPECT_THAT(world.analytics->events[0].numbers,
              ElementsAre(std::pair<std::string, double>{"old_consent", 0}, std::pair<std::string, double>{"new_consent", 1}));
  EXPECT_FALSE(Interactable("AcceptButton"));
  EXPECT_FALSE(Interactable("RefuseButton"));
  EXPECT_TRUE(engine::SceneManager::IsLoaded(ConsentPopupWorld::kPopup)) << "the popup leaves unloading to start-up";
}

// Start-up starts the game at each AnswerGDPREvent, so two would start it twice.
TEST(ConsentPopupTest, AnyMixOfEscapeBackKeyBackgroundAndAnswersClosesItOnce) {
  using Step = std::function<void(ConsentPopupWorld&)>;
  const Step escape = [](ConsentPopupWorld& w) { w.PressEscape(); };
  // Runs past kBackKeyDelay (0.5 s), so the next Escape comes after that delay has gone by.
  const Step settle = [](ConsentPopupWorld& w) { w.Harness().StepSeconds(0.6); };
  const Step agree = [](ConsentPopupWorld& w) { w.Click("AcceptButton"); };
  const Step refuse = [](ConsentPopupWorld& w) { w.Click("RefuseButton"); };
  const Step background = [](ConsentPopupWorld& w) { w.TapBackground(); };
  // Escape goes down in the frame of the click, before the answer is stored.
  const Step agreeWithEscape = [](ConsentPopupWorld& w) {
    // The click sets answering, so the Escape of the same frame must be ignored, and the popup
    // closes when the store ends. Draining only after both inputs keeps them in that one frame. A
    // close by the key would show up as NotAnswered or as a second entry.
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    (void)w.ui.ClickButton("AcceptButton");
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    w.Drain();
  };
  struct Case {
    const char* what;
    std::optional<ConsentStatus> stored;  // set: opened from the settings over the game
    std::vector<Step> steps;
    ConsentStatus storedAfter;
  };
  // The first way out decides the result and the remaining steps must change nothing. In the first
  // case Escape closes with NotAnswered, so the later agree is not stored; in the fourth the
  // background closes and the old Agreed outlives the refuse.
  const Case cases[] = {
      {"first launch: escape, escape, agree, background", std::nullopt, {escape, settle, escape, agree, background},
       ConsentStatus::NotAnswered},
      {"first launch: background does nothing, then refuse, escape", std::nullopt, {background, refuse, escape},
       ConsentStatus::Refused},
      {"first launch: agree and escape at once", std::nullopt, {agreeWithEscape, escape}, ConsentStatus::Agreed},
      {"settings: background, escape, refuse", ConsentStatus::Agreed, {background, escape, refuse},
       ConsentStatus::Agreed},
      {"settings: refuse, then background and escape", ConsentStatus::Agreed, {refuse, background, settle, escape},
       ConsentStatus::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsentPopupWorld world;
    if (c.stored) {
      world.Store(*c.stored);
      world.OpenOverTheGame();
      EXPECT_TRUE(Active("PopupOverlay")) << "over the game, the popup dims it";
      EXPECT_FALSE(Active("BackgroundImage"));
    } else {
      world.OpenAlone();
    }
    for (const Step& step : c.steps) step(world);
    // Matching a list of exactly one element checks the count and the value together; a second
    // close would fail here even with the right answer stored.
    EXPECT_THAT(world.ReadAtClose(), ElementsAre(c.storedAfter));
    EXPECT_EQ(world.Stored(), c.storedAfter);
  }
}

TEST(ConsentPopupTest, TheBackKeyOnTheFirstLaunchClosesThePopupWithoutAnAnswer) {
  for (const bool withBackKeyService : {true, false}) {
    SCOPED_TRACE(withBackKeyService ? "through the back-key service" : "Escape seen by the popup itself");
    ConsentPopupWorld world;
    if (!withBackKeyService) {
      // Done before opening, since the popup looks the service up once in Awake. Without it,
      // Update watches for Escape itself.
      ServiceLocator::GameServices::DeregisterService<Plumvale2::IBackKeyService>();
      world.backKey.reset();
    }
    world.OpenAlone();
    world.PressEscape();
    EXPECT_THAT(world.ReadAtClose(), ElementsAre(ConsentStatus::NotAnswered));
    EXPECT_EQ(world.Stored(), ConsentStatus::NotAnswered) << "so the popup comes back on the next launch";
    EXPECT_THAT(world.analytics->events, IsEmpty());
    EXPECT_FALSE(engine::SceneManager::IsLoaded(Plumvale2::Popups::ApplicationPopups::kExitGamePopup))
        << "the key closed the popup instead of opening the quit confirmation over it";
    if (withBackKeyService) {
      EXPECT_EQ(world.backKey->Count(), 1u) << "the popup's entry is gone";
    }
  }
}

TEST(ConsentPopupTest, ChangingTheAnswerReportsOldAndNewAndTheSameAnswerReportsNothing) {
  ConsentPopupWorld world;
  world.Store(ConsentStatus::Agreed);
  world.OpenOverTheGame();
  world.Click("RefuseButton");
  world.CloseAfterAnswer();
  // Exactly one event also shows that preparing the stored answer with Store reported nothing.
  ASSERT_EQ(world.analytics->events.size(), 1u);
  EXPECT_THAT(world.analytics->events[0].numbers,
              ElementsAre(std::pair<std::string, double>{"old_consent", 1}, std::pair<std::string, double>{"new_consent", 2}));
  int changes = 0;
  // Added after the first refusal, so only the second one could raise the count.
  auto counting = world.gdpr->OnConsentChanged().Add([&] { ++changes; });

  // The popup is loaded again over the game, now with Refused stored, to give the same answer a
  // second time.
  world.loader->LoadScene(ConsentPopupWorld::kPopup, engine::LoadMode::Additive);
  world.Harness().Step(2);
  world.Drain();
  world.Click("RefuseButton");
  EXPECT_EQ(world.analytics->events.size(), 1u);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(world.Stored(), ConsentStatus::Refused);
  // One close for each opening: an unchanged answer reports nothing but still closes the popup.
  EXPECT_EQ(world.ReadAtClose().size(), 2u);
}

TEST(ConsentPopupTest, TheLinksNameTheAppAndTheSystemLanguageAndOpenOnlyOverHttps) {
  ConsentPopupWorld world;
  // One host ends in a slash and the other does not; both links must come out with a single slash
  // before the query.
  world.Settings({{"privacy_policy_host", "https://privacy.example.test/"},
                  {"terms_of_service_host", "https://docs.example.test/terms"}});
  engine::Application::SetSystemLanguage(engine::SystemLanguage::French);
  world.OpenAlone();
  world.Click("PrivacyPolicyButton");
  world.Click("TermsOfServiceButton");
  // Changed while the popup is open, so the third link shows that the address is built at each
  // click. Its space, ampersand and equals sign must be encoded, or they would split the query
  // into extra parameters.
  engine::Application::SetIdentifier("com.example.a b&c=d");
  world.Click("PrivacyPolicyButton");

  std::vector<std::string> opened;
  for (const auto& call : world.opener->Calls().Calls()) opened.push_back(call.value("url", ""));
  EXPECT_THAT(opened, ElementsAre("https://privacy.example.test/?app=com.korvixgames.plumvale2&locale=French",
                                  "https://docs.example.test/terms/?app=com.korvixgames.plumvale2&locale=French",
                                  "https://privacy.example.test/?app=com.example.a%20b%26c%3Dd&locale=French"));
  EXPECT_TRUE(world.ReadAtClose().empty()) << "links leave the popup open";

  // Refused and missing servers: nothing opens, and the log says which setting is wrong.
  engine::LogCapture log;
  // Leaves out the terms host, so this one call sets up both failures: an address that is not
  // https and a setting that is absent.
  world.Settings({{"privacy_policy_host", "http://privacy.example.test"}});
  world.Click("PrivacyPolicyButton");
  world.Click("TermsOfServiceButton");
  // Still the three calls from before, so neither click reached the opener.
  EXPECT_EQ(world.opener->Calls().Calls().size(), 3u);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "privacy_policy_host is not an https address"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "terms_of_service_host is not set"));
}

TEST(ConsentPopupTest, PercentEncodingKeepsOnlyTheUnreservedCharacters) {
  EXPECT_EQ(PrivacyPolicyGDPR::PercentEncode("com.korvix_games-2~x"), "com.korvix_games-2~x");
  EXPECT_EQ(PrivacyPolicyGDPR::PercentEncode("a b&c=d/e?f#g%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%25");
  // Encoding works on UTF-8 bytes, not characters: ê is the two bytes C3 AA and becomes two
  // escapes.
  EXPECT_EQ(PrivacyPolicyGDPR::PercentEncode("Português"), "Portugu%C3%AAs");
}

TEST(ConsentPopupTest, WhenTheDatabaseFailsTheAnswerDoesNotCloseButTheBackKeyDoes) {
  // The argument makes the database fail, for the read on opening as well as for the store after
  // the click.
  ConsentPopupWorld world(true);
  engine::LogCapture log;
  world.OpenAlone();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "the stored answer cannot be read"));
  EXPECT_EQ(world.ui.ReadText("AcceptButtonLabel"), "Agree") << "shown as unanswered";
  world.Click("AcceptButton");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "the answer could not be stored"));
  EXPECT_THAT(world.readAtClose, IsEmpty());
  EXPECT_FALSE(Interactable("AcceptButton"));
  EXPECT_FALSE(Interactable("RefuseButton"));
  // The failed store has cleared answering, so Escape gets through to ClosePopup although both
  // answer buttons are off.
  world.PressEscape();
  EXPECT_EQ(world.readAtClose.size(), 1u);
}

}  // namespace
}  // namespace KorvixGames
