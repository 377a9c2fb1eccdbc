/*
 * Checks the localization service and the library beneath it, from table merging and lookups to
 * the stored language across restarts. LocalizationTestWorld supplies the device language, the
 * build kind, the captured reports and the database. Start is used where the stored language
 * should be settled before the test goes on, and Create where calls must come before the read has
 * ended. Restart followed by Start shows what really reached the database, since a value held in
 * memory could hide a lost write.
 */
#include "localization/localization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "localization/localization_test_world.h"
#include "storage/database_provider.h"
#include "storage/fake_database_provider.h"

namespace Plumvale2::Localization {
namespace {

using KorvixGames::AssetBundleSimplified::TextAsset;
using KorvixGames::VellumLocalization::LanguagesMap;
using Library = KorvixGames::VellumLocalization::Localization;
using plumtest::FakeTextAssetProvider;
using plumtest::FourLanguages;
using plumtest::LocalizationTestWorld;
using plumtest::Map;
using plumtest::Strings;
using plumtest::kFourLanguageStrings;
using engine::SystemLanguage;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One row of the lookup table. The setLanguage value is applied before the lookup when present,
// and current is compared after it. An absent formatArgs selects Get, whereas an empty list still
// calls GetAndFormat.
struct LookupCase {
  const char* what;
  SystemLanguage device;
  bool development;
  std::vector<std::string> files;  // merged in this order
  std::shared_ptr<LanguagesMap> map;
  std::optional<std::string> setLanguage;
  std::string key;
  std::optional<std::vector<std::string>> formatArgs;  // GetAndFormat when given, else Get
  std::string current;
  std::string text;
  std::vector<std::string> reports;  // after the lookup
};

// Covers the lookup rules as a table: which language applies, which file wins for a repeated key,
// and how a missing key appears by build kind. The reports column also pins that an empty key is
// missing silently.
TEST(LocalizationTest, LookupsFollowTheLanguageMergeOrderAndBuildKind) {
  // The tables are uneven: k and fmt exist in en but not in de, so choosing de makes k a missing
  // key with an English fallback.
  const std::string both = R"({"en": {"k": "English", "fmt": "Total: {0}"}, "de": {"other": "Andere"}})";
  const LookupCase cases[] = {
      {"device language offered", SystemLanguage::French, false, {kFourLanguageStrings}, FourLanguages(),
       std::nullopt, "hello", std::nullopt, "fr", "Bonjour", {}},
      {"device language not active: the map default", SystemLanguage::French, false, {kFourLanguageStrings},
       Map({{SystemLanguage::English, "en", true}, {SystemLanguage::French, "fr", false}}), std::nullopt, "hello",
       std::nullopt, "en", "Hello", {"There are no languages available. Using default."}},
      {"first file merged wins", SystemLanguage::English, false,
       {R"({"en": {"hello": "first"}})", R"({"en": {"hello": "second", "extra": "added"}})"}, FourLanguages(),
       std::nullopt, "hello", std::nullopt, "en", "first", {}},
      {"a key only in the second file is added", SystemLanguage::English, false,
       {R"({"en": {"hello": "first"}})", R"({"en": {"hello": "second", "extra": "added"}})"}, FourLanguages(),
       std::nullopt, "extra", std::nullopt, "en", "added", {}},
      {"a language only in the second file is added", SystemLanguage::English, false,
       {R"({"en": {"hello": "first"}})", R"({"pt": {"hello": "segundo"}})"}, FourLanguages(), "pt", "hello",
       std::nullopt, "pt", "segundo", {}},
      {"release: missing in de falls back to en", SystemLanguage::English, false, {both}, FourLanguages(), "de", "k",
       std::nullopt, "de", "English", {"Key k was not found in language de"}},
      {"development: missing in de shows the key in red", SystemLanguage::English, true, {both}, FourLanguages(),
       "de", "k", std::nullopt, "de", "<color=#FF0000FF>k</color>", {"Key k was not found in language de"}},
      {"release: missing everywhere is empty", SystemLanguage::English, false, {both}, FourLanguages(), "de", "none",
       std::nullopt, "de", "", {"Key none was not found in language de"}},
      {"an empty key is missing but not reported", SystemLanguage::English, false, {both}, FourLanguages(),
       std::nullopt, "", std::nullopt, "en", "", {}},
      {"format fills the placeholder", SystemLanguage::English, false, {both}, FourLanguages(), std::nullopt, "fmt",
       std::vector<std::string>{"42"}, "en", "Total: 42", {}},
      {"format without arguments keeps the placeholder", SystemLanguage::English, false, {both}, FourLanguages(),
       std::nullopt, "fmt", std::vector<std::string>{}, "en", "Total: {0}", {}},
      {"format of a missing key is empty in release", SystemLanguage::English, false, {both}, FourLanguages(), "de",
       "none", std::vector<std::string>{"1"}, "de", "", {"Key none was not found in language de"}},
      {"format of a missing key in development formats the red key", SystemLanguage::English, true, {both},
       FourLanguages(), "de", "none", std::vector<std::string>{"1"}, "de", "<color=#FF0000FF>none</color>",
       {"Key none was not found in language de"}},
      {"a language without a table is ignored", SystemLanguage::English, false, {both}, FourLanguages(), "fr", "k",
       std::nullopt, "en", "English", {}},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::shared_ptr<TextAsset>> files;
    for (const std::string& file : c.files) files.push_back(Strings(file));
    LocalizationTestWorld world(std::make_shared<FakeTextAssetProvider>(files, c.map), c.device, c.development);
    ILocalization& localization = world.Start();
    if (c.setLanguage) localization.SetCurrentLanguage(*c.setLanguage);
    // Reports from starting up and switching are dropped, so the comparison below sees what the
    // lookup itself logged.
    world.reports.clear();
    const std::string text =
        c.formatArgs ? localization.GetAndFormat(c.key, *c.formatArgs) : localization.Get(c.key);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(world.reports, c.reports);
    // Read last, because asking for the current language can itself store a default or log a
    // report.
    EXPECT_EQ(localization.CurrentLanguage(), c.current);
  }
}

// The number 3 parses as JSON but cannot become a string, so the conversion throws, while the
// second input already fails to parse. A null document is accepted and adds nothing. The last
// lookup shows that the table is still usable after the refused files.
TEST(LocalizationTest, AStringFileThatIsNoTableOfTablesFailsTheMerge) {
  LocalizationTestWorld world;
  ILocalization& localization = world.Start();
  EXPECT_ANY_THROW(localization.AddLocalizationStrings({Strings(R"({"en": {"hello": 3}})")}));
  EXPECT_ANY_THROW(localization.AddLocalizationStrings({Strings("not json")}));
  EXPECT_NO_THROW(localization.AddLocalizationStrings({Strings("null")}));
  EXPECT_EQ(localization.Get("hello"), "Hello");
}

// Watches both events: the library's, which carries the old and new codes, and the service's,
// which carries no arguments. Four calls give three changes, because xx has no table. The first
// pair starts from en, the default in force before the first choice.
TEST(LocalizationTest, SwitchingLanguagesRaisesTheChangeAndRetranslates) {
  LocalizationTestWorld world;
  ILocalization& localization = world.Start();
  std::vector<std::pair<std::string, std::string>> changes;
  world.service->Instance()->OnLocalizationLanguageChange.Add(
      [&](const std::string& oldLanguage, const std::string& newLanguage) { changes.emplace_back(oldLanguage, newLanguage); });
  int serviceChanges = 0;
  localization.OnLanguageChange().Add([&] { ++serviceChanges; });

  EXPECT_THAT(localization.Languages(), ElementsAre("en", "pt", "de", "fr"));
  localization.SetCurrentLanguage("pt");
  EXPECT_EQ(localization.GetAndFormat("money", {"1.5K"}), "R$1.5K");
  localization.SetCurrentLanguage("pt");  // the same language: raised once more
  localization.SetCurrentLanguage("xx");  // no table: nothing
  localization.SetCurrentLanguage("de");

  EXPECT_THAT(changes, ElementsAre(std::pair<std::string, std::string>("en", "pt"),
                                   std::pair<std::string, std::string>("pt", "pt"),
                                   std::pair<std::string, std::string>("pt", "de")));
  EXPECT_EQ(serviceChanges, 3);
  EXPECT_EQ(localization.CurrentLanguage(), "de");
  EXPECT_EQ(localization.Get("hello"), "Hallo");
}

// Here de is inactive and left out, while en has no entry at all and is appended after pt as the
// map's default.
TEST(LocalizationTest, TheDefaultLanguageIsAlwaysOffered) {
  LocalizationTestWorld world(std::make_shared<FakeTextAssetProvider>(
      std::vector<std::shared_ptr<TextAsset>>{Strings(kFourLanguageStrings)},
      Map({{SystemLanguage::Portuguese, "pt", true}, {SystemLanguage::German, "de", false}}, "en")));
  EXPECT_THAT(world.Start().Languages(), ElementsAre("pt", "en"));
}

// The device language is changed between the runs, so a result of pt can come from the stored row
// but not from the device.
TEST(LocalizationTest, TheChosenLanguageSurvivesARestart) {
  LocalizationTestWorld world;
  world.Start().SetCurrentLanguage("pt");
  world.Restart();
  // The stored choice counts, whatever the device says now.
  engine::Application::SetSystemLanguage(SystemLanguage::German);
  ILocalization& localization = world.Start();
  EXPECT_EQ(localization.CurrentLanguage(), "pt");
  EXPECT_EQ(localization.Get("hello"), "Olá");
  const auto rows = world.StoredRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].DatabaseInstance, KorvixGames::VellumLocalization::DatabaseInstance::Main);
  EXPECT_EQ(rows[0].CurrentLanguage, "pt");
}

// Starting alone writes nothing. The first CurrentLanguage call finds that nothing is stored and
// writes fr, which then holds after a restart on an English device.
TEST(LocalizationTest, OnAFirstStartTheDeviceLanguageIsStoredOnFirstUse) {
  LocalizationTestWorld world(nullptr, SystemLanguage::French);
  ILocalization& localization = world.Start();
  EXPECT_THAT(world.StoredRows(), IsEmpty());
  EXPECT_EQ(localization.CurrentLanguage(), "fr");
  const auto rows = world.StoredRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].CurrentLanguage, "fr");

  world.Restart();
  engine::Application::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(world.Start().CurrentLanguage(), "fr");
}

// Counts the requests that reach the localization database.
using plumtest::FakeDatabaseProvider;

// The count goes from 1 to 2 at the first Get, which stores the default, and the other 19 calls
// answer from the cache.
TEST(LocalizationTest, TheDefaultLanguageIsWrittenOnceNotOnEveryLookup) {
  LocalizationTestWorld world;
  auto provider = std::make_shared<FakeDatabaseProvider>(KorvixGames::Database::DatabaseProvider::Create(
      Library::DatabaseName, Library::DatabasePath(), KorvixGames::Database::DataMigrationOptions::Ignore, false));
  auto localization = Library::Init({Strings(kFourLanguageStrings)}, provider, FourLanguages());
  // Waiting is required for the counts: a lookup before the read has ended would store nothing.
  world.harness.Await(LocalizationTestWorld::WaitUntilRead(localization));
  ASSERT_EQ(provider->database->requests, 1);  // the read

  for (int i = 0; i < 20; ++i) EXPECT_EQ(localization->Get("hello"), "Hello");
  EXPECT_EQ(provider->database->requests, 2);  // one write of the default

  // The default was settled then: a later change of the device language does not move it.
  engine::Application::SetSystemLanguage(SystemLanguage::German);
  EXPECT_EQ(localization->CurrentLanguage(), "en");
  EXPECT_EQ(provider->database->requests, 2);
}

// Create is used in place of Start so that the first lookup meets a pending read. CurrentLanguage
// then returns the device default without storing it, and pt takes over once the read ends.
TEST(LocalizationTest, LookupsBeforeTheStoredLanguageIsReadDoNotOverwriteIt) {
  LocalizationTestWorld world;
  world.Start().SetCurrentLanguage("pt");
  world.Restart();

  ILocalization& localization = world.Create();
  // Not read yet: the device default stands in, and is not stored.
  EXPECT_EQ(localization.Get("hello"), "Hello");
  world.WaitForStoredLanguage();
  EXPECT_EQ(localization.CurrentLanguage(), "pt");

  // A second restart checks the row itself, which an early write of the default would have changed
  // to en.
  world.Restart();
  EXPECT_EQ(world.Start().CurrentLanguage(), "pt");
}

// The query may still bring back de, but the newer pt is held in both caches, and each is checked
// before being filled.
TEST(LocalizationTest, ALanguageSetBeforeTheStoredOneIsReadIsKept) {
  LocalizationTestWorld world;
  world.Start().SetCurrentLanguage("de");
  world.Restart();

  ILocalization& localization = world.Create();
  localization.SetCurrentLanguage("pt");
  world.WaitForStoredLanguage();
  EXPECT_EQ(localization.CurrentLanguage(), "pt");
  EXPECT_EQ(localization.Get("hello"), "Olá");

  // The new choice must also have replaced de in storage, not just in memory.
  world.Restart();
  EXPECT_EQ(world.Start().CurrentLanguage(), "pt");
}

}  // namespace
}  // namespace Plumvale2::Localization
