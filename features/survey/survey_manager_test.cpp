/*
 * Checks the manager alone, over a table of remote values and a localization that knows just its
 * language. A test fills the table first and then makes a manager, because the record is read in
 * the constructor; a changed value therefore needs a new manager. The answered version lives in
 * PlayerPrefs, which the managers of one test share, and that is how a later start of the game is
 * played out.
 */
#include "features/survey/survey_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "engine/player_prefs.h"
#include "engine/test_harness.h"
#include "localization/i_localization.h"
#include "services/i_remote_config.h"
#include "storage/test_environment.h"

namespace Plumvale2::Survey {
namespace {

// Remote values by key: the fetched text, else the shipped one.
class TableRemoteConfig final : public KorvixGames::Firebase::IRemoteConfig {
 public:
  std::string GetValue(const std::string& key) override {
    // A key that is present wins even when its text is empty; the default is used just for an
    // absent key.
    if (const auto it = remote.find(key); it != remote.end()) return it->second;
    return GetDefaultValue(key);
  }
  std::string GetDefaultValue(const std::string& key) override {
    const auto it = defaults.find(key);
    // An unknown key gives an empty string, which the manager reports as a missing value and not
    // as an unreadable one.
    return it == defaults.end() ? "" : it->second;
  }
  void LogError(const std::string&) override {}
  using IRemoteConfig::GetValue;

  // Public so that a test can change the values between two managers.
  std::map<std::string, std::string> remote, defaults;
};

// The manager asks for nothing but CurrentLanguage(); the other overrides satisfy the interface,
// and the text lookups give the key back.
class LanguageOnly final : public Localization::ILocalization {
 public:
  explicit LanguageOnly(std::string language) : language(std::move(language)) {}
  std::string CurrentLanguage() override { return language; }
  void SetCurrentLanguage(const std::string& code) override { language = code; }
  std::vector<std::string> Languages() const override { return {"en", "pt"}; }
  LanguageChanged::View& OnLanguageChange() override { return changed; }
  void AddLocalizationStrings(const std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>>&) override {}
  std::string Get(const std::string& key) override { return key; }
  std::string GetAndFormat(const std::string& key, const std::vector<std::string>&) override { return key; }

  std::string language;
  LanguageChanged changed;
};

// Builds the JSON by joining strings without escaping, so the addresses must hold no quotes or
// backslashes.
std::string Record(int version, const std::string& url, const std::string& englishUrl) {
  return R"({"Version": )" + std::to_string(version) + R"(, "MinimumBranchId": "Tier1_Branch02", "Url": ")" + url +
         R"(", "EnglishUrl": ")" + englishUrl + R"("})";
}

class SurveyManagerTest : public ::testing::Test {
 protected:
  // Makes a new manager at each call, which reads `remote` as it stands at that moment.
  std::shared_ptr<SurveyManager> Make(const std::string& language = "en") {
    return std::make_shared<SurveyManager>(remote, std::make_shared<LanguageOnly>(language));
  }

  // Declared before the harness, so it is set up first and torn down last.
  plumtest::TestEnvironment environment;
  engine::TestHarness harness;
  std::shared_ptr<TableRemoteConfig> remote = std::make_shared<TableRemoteConfig>();
};

TEST_F(SurveyManagerTest, ThePageFollowsTheLanguageAndFallsBackToThePortugueseOne) {
  struct Case {
    const char* language;
    const char* englishUrl;
    const char* expected;
  };
  // Both languages, with and without an English page. In the last row English has no page of its
  // own, so the Portuguese address is expected.
  const Case cases[] = {
      {"pt", "https://survey.example.test/en", "https://survey.example.test/pt"},
      {"en", "https://survey.example.test/en", "https://survey.example.test/en"},
      {"pt", "", "https://survey.example.test/pt"},
      {"en", "", "https://survey.example.test/pt"},
  };
  for (const Case& c : cases) {
    remote->remote["Survey"] = Record(2, "https://survey.example.test/pt", c.englishUrl);
    const auto manager = Make(c.language);
    EXPECT_EQ(manager->SurveyURL(), c.expected) << c.language << " / " << c.englishUrl;
    EXPECT_TRUE(manager->IsValidSurveyActive());
    EXPECT_EQ(manager->MinimumBranchID(), "Tier1_Branch02");
  }
}

// The address checked is the one the player would open: a bad English page keeps an English
// player from the survey, not a Portuguese one.
TEST_F(SurveyManagerTest, TheAddressChosenByLanguageIsTheOneChecked) {
  struct Case {
    const char* language;
    const char* url;
    const char* englishUrl;
    bool offered;
  };
  // The first four rows pair a good address with a bad one, and the language decides which counts:
  // an http Url stops "pt" but not "en", which opens the English page. The last four leave
  // EnglishUrl empty, so "en" falls back to Url and that is refused, even the https address with a
  // user name in it.
  const Case cases[] = {
      {"en", "https://survey.example.test/pt", "javascript:alert(1)", false},
      {"pt", "https://survey.example.test/pt", "javascript:alert(1)", true},
      {"pt", "http://survey.example.test/pt", "https://survey.example.test/en", false},
      {"en", "http://survey.example.test/pt", "https://survey.example.test/en", true},
      {"en", "file:///etc/passwd", "", false},
      {"en", "data:text/html,hi", "", false},
      {"en", "https://me@survey.example.test/", "", false},
      {"en", "", "", false},
  };
  for (const Case& c : cases) {
    remote->remote["Survey"] = Record(2, c.url, c.englishUrl);
    EXPECT_EQ(Make(c.language)->IsValidSurveyActive(), c.offered) << c.language << " " << c.url << " " << c.englishUrl;
  }
}

TEST_F(SurveyManagerTest, AVersionIsOfferedUntilItIsAnswered) {
  remote->remote["Survey"] = Record(3, "https://survey.example.test/pt", "");
  EXPECT_EQ(Make()->GetLastAnsweredSurveyVersion(), 0) << "nothing answered yet";
  // The answer is stored through one manager and read through others, so it must pass through
  // PlayerPrefs and not through a member.
  Make()->SetLastAnsweredSurveyVersion(3);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastAnsweredSurveyVersion"), 3);
  EXPECT_FALSE(Make()->IsValidSurveyActive()) << "version 3, answered 3";
  // The stored answer stays 3 while the record moves to 4, and 3 < 4 offers the survey again.
  remote->remote["Survey"] = Record(4, "https://survey.example.test/pt", "");
  EXPECT_TRUE(Make()->IsValidSurveyActive()) << "version 4 at the next start";
}

TEST_F(SurveyManagerTest, TheShippedDefaultServesWhenTheRemoteRecordCannotBeRead) {
  remote->defaults["Survey"] = Record(5, "https://survey.example.test/default", "");
  // Well-formed JSON whose version is a string: the text parses, but reading the member as an int
  // throws, and the default is tried next.
  remote->remote["Survey"] = R"({"Version": "five"})";
  // Made before the manager, because the lines it looks for would be written in the constructor.
  engine::LogCapture log;
  const auto manager = Make();
  EXPECT_EQ(manager->SurveyVersion(), 5);
  EXPECT_EQ(manager->SurveyURL(), "https://survey.example.test/default");
  // Falling back is not an error as long as the default can be read.
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "[Survey]"));
}

TEST_F(SurveyManagerTest, AMissingOrUnreadableRecordIsOneErrorLineAndNoSurvey) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> remote, defaults;
    bool service = true;
    const char* line;
  };
  // The first row has no text at all. The second is cut off in the middle. The third is valid JSON
  // in both places, but an array and a number instead of an object, so the remote text and the
  // default both fail.
  const Case cases[] = {
      {"no record", {}, {}, true, "[Survey] there is no \"Survey\" value; the survey is not offered"},
      {"unreadable", {{"Survey", "{\"Version\": 9, "}}, {}, true,
       "[Survey] the \"Survey\" value cannot be read; the survey is not offered"},
      {"not an object", {{"Survey", "[9]"}}, {{"Survey", "7"}}, true,
       "[Survey] the \"Survey\" value cannot be read; the survey is not offered"},
      {"no service", {}, {}, false, "[Survey] no remote configuration is registered; the survey is not offered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remote->remote = c.remote;
    remote->defaults = c.defaults;
    // A new capture for each case keeps the count below free of the lines of earlier cases.
    engine::LogCapture log;
    const SurveyManager manager(c.service ? remote : nullptr, std::make_shared<LanguageOnly>("en"));
    EXPECT_FALSE(manager.IsValidSurveyActive());
    // Exactly one line, also where both the remote text and the default fail.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.line));
  }
}

}  // namespace
}  // namespace Plumvale2::Survey
