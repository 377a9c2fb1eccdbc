/*
 * Checks how application facts resolve, working against the real environment and real folders
 * under a temporary directory. The tests mostly set weak sources first and leave them in place
 * while stronger ones are added, so an assertion also proves which source wins. Environment
 * variables and Application's overrides belong to the whole process, so the fixture resets both
 * around each test that uses it. The language tables need no fixture, since they pass their input
 * directly.
 */
#include "engine/application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "build_info.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A variable belongs here once a test sets it; otherwise its value would leak into later tests and
// the caller's own value would be lost.
const char* const kVariables[] = {"HOME",          "XDG_DATA_HOME",    "XDG_CONFIG_HOME",  "PLUMVALE_DATA_DIR",
                                  "PLUMVALE_CONFIG_DIR", "PLUMVALE_RESOURCES_DIR", "PLUMVALE_LANGUAGE", "PLUMVALE_OFFLINE",
                                  "LC_ALL",        "LC_MESSAGES",      "LANG"};

// Every test starts with the variables above unset and HOME in a temporary folder, and gets the
// caller's environment back afterwards.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Values are copied into strings before anything is unset, because the pointer from getenv
    // need not survive a change to the environment.
    for (const char* name : kVariables)
      if (const char* value = std::getenv(name)) saved_[name] = value;
    for (const char* name : kVariables) ::unsetenv(name);
    // mkdtemp writes the generated name over the X characters in place, so the template has to be
    // a writable string and holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "application_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    // Overrides, quit state and the remembered device id are static, so they outlive the fixture
    // object of an earlier test.
    Application::ResetForTests();
  }
  void TearDown() override {
    Application::ResetForTests();
    // Unsetting comes before restoring because a variable that was absent at the start has no
    // entry in saved_; nothing else would remove what the test gave it.
    for (const char* name : kVariables) ::unsetenv(name);
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    fs::remove_all(dir_);
  }
  static void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

  fs::path dir_;
  // Holds just the variables that were set when the test began. One set to an empty string has an
  // entry too, so it comes back as empty rather than unset.
  std::map<std::string, std::string> saved_;
};

// Climbs from the weakest source to the strongest without clearing the weaker ones, then removes
// one override to see the next source surface again.
TEST_F(ApplicationTest, FoldersFollowOverrideThenEnvironmentThenXdgThenHome) {
  const fs::path home = dir_ / "home";
  EXPECT_EQ(Application::PersistentDataPath(), home / ".local/share/plumvale2");
  EXPECT_EQ(Application::ConfigPath(), home / ".config/plumvale2");
  EXPECT_TRUE(fs::is_directory(Application::PersistentDataPath()));

  // A relative XDG path counts as invalid, so both folders must still come from HOME instead of
  // depending on the working directory.
  Set("XDG_DATA_HOME", "relative/ignored");
  Set("XDG_CONFIG_HOME", "relative/ignored");
  EXPECT_EQ(Application::PersistentDataPath(), home / ".local/share/plumvale2");
  EXPECT_EQ(Application::ConfigPath(), home / ".config/plumvale2");

  Set("XDG_DATA_HOME", (dir_ / "xdg-data").string());
  Set("XDG_CONFIG_HOME", (dir_ / "xdg-config").string());
  EXPECT_EQ(Application::PersistentDataPath(), dir_ / "xdg-data/plumvale2");
  EXPECT_EQ(Application::ConfigPath(), dir_ / "xdg-config/plumvale2");

  // These variables name the folder itself: unlike with the XDG roots, no plumvale2 is appended.
  Set("PLUMVALE_DATA_DIR", (dir_ / "env-data").string());
  Set("PLUMVALE_CONFIG_DIR", (dir_ / "env-config").string());
  EXPECT_EQ(Application::PersistentDataPath(), dir_ / "env-data");
  EXPECT_EQ(Application::ConfigPath(), dir_ / "env-config");

  Application::SetPersistentDataPath(dir_ / "set-data");
  Application::SetConfigPath(dir_ / "set-config");
  EXPECT_EQ(Application::PersistentDataPath(), dir_ / "set-data");
  EXPECT_EQ(Application::ConfigPath(), dir_ / "set-config");
  EXPECT_TRUE(fs::is_directory(dir_ / "set-data"));

  // An empty path removes the override. PLUMVALE_DATA_DIR is still set, so it answers next, ahead
  // of the XDG folder.
  Application::SetPersistentDataPath({});
  EXPECT_EQ(Application::PersistentDataPath(), dir_ / "env-data");
}

TEST_F(ApplicationTest, ResourceRootAndBuildFacts) {
  EXPECT_EQ(Application::DataPath(), fs::path(build_info::kDataDir));
  Set("PLUMVALE_RESOURCES_DIR", (dir_ / "res").string());
  EXPECT_EQ(Application::DataPath(), dir_ / "res");
  // This path has no override of its own here; it must follow whatever DataPath currently resolves
  // to.
  EXPECT_EQ(Application::StreamingAssetsPath(), dir_ / "res" / "StreamingAssets");
  Application::SetDataPath(dir_ / "other");
  EXPECT_EQ(Application::DataPath(), dir_ / "other");

  EXPECT_EQ(Application::Version(), build_info::kVersion);
  EXPECT_EQ(Application::IsDevelopmentBuild(), build_info::kDevelopmentBuild);
  // Negating the build's own value makes the override visible in debug and release builds alike.
  Application::SetDevelopmentBuild(!build_info::kDevelopmentBuild);
  EXPECT_EQ(Application::IsDevelopmentBuild(), !build_info::kDevelopmentBuild);
}

// The rows cover both separators, mixed case, and codeset and modifier suffixes:
// "de_AT.ISO-8859-1@euro" has to come down to "de". For Chinese the language code is not enough,
// as "zh" and "zh-Hans-SG" are simplified while "zh_TW" and "zh-Hant" are Unknown. "in" is the
// older code for Indonesian, and "_US" has no language part at all.
TEST(SystemLanguageTest, LocaleTable) {
  struct Case { const char* locale; SystemLanguage language; };
  const Case cases[] = {
      {"pt_BR.UTF-8", SystemLanguage::Portuguese}, {"pt_PT", SystemLanguage::Portuguese},
      {"en_US.UTF-8", SystemLanguage::English},    {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},        {"POSIX", SystemLanguage::English},
      {"de_AT.ISO-8859-1@euro", SystemLanguage::German}, {"es", SystemLanguage::Spanish},
      {"fr_CA", SystemLanguage::French},           {"it_IT.utf8", SystemLanguage::Italian},
      {"ru_RU.KOI8-R", SystemLanguage::Russian},   {"tr_TR", SystemLanguage::Turkish},
      {"ja_JP.eucJP", SystemLanguage::Japanese},   {"ko_KR", SystemLanguage::Korean},
      {"zh_CN.GB2312", SystemLanguage::ChineseSimplified}, {"zh-Hans-SG", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::ChineseSimplified},   {"zh_TW.UTF-8", SystemLanguage::Unknown},
      {"zh_HK", SystemLanguage::Unknown},          {"zh-Hant", SystemLanguage::Unknown},
      {"id_ID", SystemLanguage::Indonesian},       {"in_ID", SystemLanguage::Indonesian},
      {"pl_PL", SystemLanguage::Polish},           {"nl_BE", SystemLanguage::Dutch},
      {"ar_EG", SystemLanguage::Arabic},           {"hi_IN", SystemLanguage::Hindi},
      {"PT-br", SystemLanguage::Portuguese},       {"sv_SE", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},               {"_US", SystemLanguage::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(SystemLanguageTest, NamesAndCodesRoundTrip) {
  // Relies on the enumerators running from 0 without gaps and on Unknown staying last; a language
  // added after Unknown would not be visited.
  for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
    const auto language = static_cast<SystemLanguage>(i);
    EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(language)), language);
    // Unknown has no code to parse back, so its empty result is checked on its own at the end.
    if (language != SystemLanguage::Unknown) {
      EXPECT_EQ(SystemLanguageFromLocale(SystemLanguageIsoCode(language)), language) << i;
    }
  }
  EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
  EXPECT_EQ(SystemLanguageFromName("chinesesimplified"), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(SystemLanguageFromName("Klingon"), std::nullopt);
  EXPECT_EQ(SystemLanguageIsoCode(SystemLanguage::Unknown), "");
}

TEST_F(ApplicationTest, LanguageComesFromOverrideThenSettingThenLocale) {
  struct Case { const char* lcAll; const char* lcMessages; const char* lang; const char* setting; SystemLanguage expected; };
  // With nothing set the answer is English, not Unknown. The setting "Unknown" is a valid name and
  // therefore wins over LANG, whereas "gibberish" is neither a name nor a listed locale and falls
  // through to LANG, giving Portuguese.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, SystemLanguage::English},
      {nullptr, nullptr, "pt_BR.UTF-8", nullptr, SystemLanguage::Portuguese},
      {nullptr, "de_DE", "pt_BR.UTF-8", nullptr, SystemLanguage::German},
      {"ja_JP", "de_DE", "pt_BR.UTF-8", nullptr, SystemLanguage::Japanese},
      {"", "de_DE", "pt_BR.UTF-8", nullptr, SystemLanguage::German},  // empty counts as unset
      {nullptr, nullptr, "pt_BR.UTF-8", "Korean", SystemLanguage::Korean},
      {nullptr, nullptr, "pt_BR.UTF-8", "fr_FR", SystemLanguage::French},
      {nullptr, nullptr, "pt_BR.UTF-8", "Unknown", SystemLanguage::Unknown},
      {nullptr, nullptr, "pt_BR.UTF-8", "gibberish", SystemLanguage::Portuguese},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.lang ? c.lang : "-") << " / " << (c.setting ? c.setting : "-"));
    const std::pair<const char*, const char*> vars[] = {
        {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}, {"PLUMVALE_LANGUAGE", c.setting}};
    // A null entry unsets the variable, so no row inherits a value from the one before. The cast
    // gives both branches of the conditional the type void, which is what Set returns.
    for (const auto& [name, value] : vars) value ? Set(name, value) : (void)::unsetenv(name);
    EXPECT_EQ(Application::SystemLanguage(), c.expected);
    Application::SetSystemLanguage(SystemLanguage::Hindi);
    EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Hindi);
    // Without this the Hindi override would answer for the remaining rows.
    Application::SetSystemLanguage(std::nullopt);
  }
}

// Each ResetForTests below stands for a new run of the program: it forgets the id held in memory,
// so the next call has to go back to the file.
TEST_F(ApplicationTest, DeviceIdIsMadeOnceAndKeptInTheConfigFolder) {
  Application::SetConfigPath(dir_ / "config");
  const std::string id = Application::DeviceUniqueIdentifier();
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);

  // A later run reads the same id back.
  Application::ResetForTests();
  // The reset dropped the folder override as well; without setting it again the id would be looked
  // for under HOME.
  Application::SetConfigPath(dir_ / "config");
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);
  // The id must stay out of the save folder, so that copying saves to another machine does not
  // carry the id along.
  EXPECT_FALSE(fs::exists(Application::PersistentDataPath() / "device_id"));

  // Another machine, another id.
  Application::SetConfigPath(dir_ / "other");
  // No reset comes before this call, so an id remembered for the first folder must not be returned
  // for the second.
  const std::string other = Application::DeviceUniqueIdentifier();
  EXPECT_NE(other, id);

  // A damaged file is set aside, as an unreadable preferences file is, for a fresh id that then
  // stays.
  Application::ResetForTests();
  Application::SetConfigPath(dir_ / "config");
  // The stream is a temporary, closed at the end of the statement, so the bad text has replaced
  // the stored id before the next call reads the file.
  std::ofstream(dir_ / "config" / "device_id") << "not-an-id";
  const std::string fresh = Application::DeviceUniqueIdentifier();
  EXPECT_TRUE(std::regex_match(fresh, std::regex("[0-9a-f]{32}"))) << fresh;
  std::ifstream aside(dir_ / "config" / "device_id.corrupt");
  std::string kept;
  std::getline(aside, kept);
  EXPECT_EQ(kept, "not-an-id");
  Application::ResetForTests();
  // After another reset, an equal id shows that the fresh one was written to the file and not just
  // remembered.
  Application::SetConfigPath(dir_ / "config");
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), fresh);
}

TEST_F(ApplicationTest, ReachabilityFollowsOverrideThenOfflineSetting) {
  struct Case { const char* offline; NetworkReachability expected; };
  // "0" shows that setting the variable is not enough to go offline, and "TRUE" that case does not
  // matter.
  const Case cases[] = {
      {nullptr, NetworkReachability::ReachableViaLocalAreaNetwork},
      {"0", NetworkReachability::ReachableViaLocalAreaNetwork},
      {"1", NetworkReachability::NotReachable},
      {"TRUE", NetworkReachability::NotReachable},
  };
  for (const auto& c : cases) {
    c.offline ? Set("PLUMVALE_OFFLINE", c.offline) : (void)::unsetenv("PLUMVALE_OFFLINE");
    EXPECT_EQ(Application::InternetReachability(), c.expected) << (c.offline ? c.offline : "-");
  }
  // The last row left PLUMVALE_OFFLINE at "TRUE", so this result shows the override beating a
  // setting that says NotReachable.
  Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(ApplicationTest, QuitCallsTheRuntimeHandlerOnce) {
  int calls = 0;
  // The handler refers to a local variable; ResetForTests in TearDown drops it before another test
  // can trigger it.
  Application::SetQuitHandler([&] {
    ++calls;
    // Checked inside the handler because the quitting state must be set before the handler runs,
    // for code that it calls to see.
    EXPECT_TRUE(Application::IsQuitting());
  });
  EXPECT_FALSE(Application::IsQuitting());
  Application::Quit();
  Application::Quit();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Application::IsQuitting());
}

}  // namespace
}  // namespace engine
