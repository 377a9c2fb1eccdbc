/*
 * Tests the analytics service through fakes that keep two records: the log lines and a journal of
 * backend calls. The fixture registers two backends writing to one shared journal, so the order
 * between them shows as well as the content. Tests that loop over cases reuse one service and
 * clear the records they read before each case. The unique-string test builds its own service,
 * since it replaces the clock and application settings and must put them back.
 */
#include "foundation/analytics_service.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/date_time.h"
#include "engine/utc_clock.h"
#include "foundation/fake_analytics_system.h"
#include "foundation/fake_logger.h"

namespace KorvixGames {
namespace {

using Level = plumtest::FakeLogger::Level;
using Params = std::vector<AnalyticsParameter>;

// count is in repeats of unit, not bytes: 40 repeats of a two-byte character make 80 bytes but 40
// UTF-16 units.
std::string Repeat(const std::string& unit, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += unit;
  return text;
}

// Keys p0, p1 and so on with small numbers stay far below the length limits, so only the parameter
// count can break one.
Params Numbered(int count) {
  Params params;
  for (int i = 0; i < count; ++i) params.emplace_back("p" + std::to_string(i), static_cast<double>(i));
  return params;
}

class AnalyticsServiceTest : public testing::Test {
 protected:
  AnalyticsServiceTest() {
    service.AddAnalyticsSystem(first);
    service.AddAnalyticsSystem(second);
  }

  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& line : logger->lines)
      if (line.level == Level::Error) errors.push_back(line.message);
    return errors;
  }

  std::shared_ptr<plumtest::FakeLogger> logger = std::make_shared<plumtest::FakeLogger>();
  std::shared_ptr<plumtest::FakeAnalyticsSystem::Journal> journal =
      std::make_shared<plumtest::FakeAnalyticsSystem::Journal>();
  std::shared_ptr<plumtest::FakeAnalyticsSystem> first =
      std::make_shared<plumtest::FakeAnalyticsSystem>("first", journal);
  std::shared_ptr<plumtest::FakeAnalyticsSystem> second =
      std::make_shared<plumtest::FakeAnalyticsSystem>("second", journal);
  // Declared after logger because members are initialised in declaration order, and the service's
  // constructor throws on a null logger.
  AnalyticsService service{logger};
};

TEST_F(AnalyticsServiceTest, LimitsAreInclusiveAndCountUtf16Units) {
  struct Case {
    const char* what;
    std::string name;
    Params params;
    std::string error;  // empty: the event is sent
  };
  const std::string e = "\xC3\xA9";            // U+00E9, two bytes, one unit
  const std::string euro = "\xE2\x82\xAC";     // U+20AC, three bytes, one unit
  const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600, four bytes, two units
  // Cases sit at a limit or just past it, and multi-byte text tells the units apart: 20 emoji are
  // 80 bytes and 20 code points but 40 units, so they pass, and one more letter fails.
  const std::vector<Case> cases = {
      {"name of 40", Repeat("a", 40), {}, ""},
      {"name of 41", Repeat("a", 41), {}, "KXAnalytics: Event name is larger than limit"},
      {"40 two-byte characters", Repeat(e, 40), {}, ""},
      {"40 three-byte characters", Repeat(euro, 40), {}, ""},
      {"20 surrogate pairs", Repeat(smile, 20), {}, ""},
      {"20 surrogate pairs and one more", Repeat(smile, 20) + "a", {}, "KXAnalytics: Event name is larger than limit"},
      {"25 parameters", "ev", Numbered(25), ""},
      {"26 parameters", "ev", Numbered(26), "KXAnalytics: number of event parameters has passed the allowed limit"},
      {"key of 40", "ev", {AnalyticsParameter(Repeat("k", 40), "v")}, ""},
      {"key of 41", "ev", {AnalyticsParameter(Repeat("k", 41), "v")}, "KXAnalytics: Event parameter name is larger than limit"},
      {"key of 21 surrogate pairs", "ev", {AnalyticsParameter(Repeat(smile, 21), "v")},
       "KXAnalytics: Event parameter name is larger than limit"},
      {"value of 100", "ev", {AnalyticsParameter("k", Repeat("v", 100))}, ""},
      {"value of 101", "ev", {AnalyticsParameter("k", Repeat("v", 101))},
       "KXAnalytics: Event parameter value is larger than limit"},
      {"value of 100 two-byte characters", "ev", {AnalyticsParameter("k", Repeat(e, 100))}, ""},
      {"value of 51 surrogate pairs", "ev", {AnalyticsParameter("k", Repeat(smile, 51))},
       "KXAnalytics: Event parameter value is larger than limit"},
      {"parameters checked in order", "ev",
       {AnalyticsParameter("k", Repeat("v", 101)), AnalyticsParameter(Repeat("k", 41), "v")},
       "KXAnalytics: Event parameter value is larger than limit"},
      {"a bad last parameter drops the event", "ev",
       {AnalyticsParameter("ok", "v"), AnalyticsParameter(Repeat("k", 41), "v")},
       "KXAnalytics: Event parameter name is larger than limit"},
  };
  for (const auto& c : cases) {
    // The service and its fakes live for the whole test, so leftovers from the previous case would
    // upset the counts below.
    journal->clear();
    logger->lines.clear();
    service.SendEvent(c.name, c.params);
    if (c.error.empty()) {
      EXPECT_TRUE(Errors().empty()) << c.what;
      // ASSERT rather than EXPECT, since the next two lines index the journal and would read past
      // the end of a shorter one.
      ASSERT_EQ(journal->size(), 2u) << c.what;
      EXPECT_EQ((*journal)[0].name, c.name) << c.what;
      EXPECT_EQ((*journal)[1].parameters.size(), c.params.size()) << c.what;
    } else {
      EXPECT_TRUE(journal->empty()) << c.what;
      ASSERT_EQ(logger->lines.size(), 1u) << c.what;  // no readable line for a dropped event
      // The extra parentheses keep the commas inside the braces from splitting the macro's
      // arguments.
      EXPECT_EQ(logger->lines[0], (plumtest::FakeLogger::Line{Level::Error, "Analytics", c.error})) << c.what;
    }
  }
}

TEST_F(AnalyticsServiceTest, ParameterValuesReachBackendsAsTyped) {
  // Between them the arguments reach the const char* constructor (null and "tree"), the bool one
  // (both flags) and the template for other number types (7, an int).
  service.SendEvent("typed", {AnalyticsParameter("missing", static_cast<const char*>(nullptr)),
                              AnalyticsParameter("flag", true), AnalyticsParameter("off", false),
                              AnalyticsParameter("count", 7), AnalyticsParameter("text", "tree")});
  ASSERT_EQ(journal->size(), 2u);
  const auto& params = (*journal)[0].parameters;
  ASSERT_EQ(params.size(), 5u);
  EXPECT_EQ(params[0].parameterType, ParameterType::STRING);
  EXPECT_EQ(params[0].StringValue(), "null");
  EXPECT_EQ(params[1].parameterType, ParameterType::DOUBLE);
  EXPECT_EQ(params[1].DoubleValue(), 1.0);
  EXPECT_EQ(params[2].DoubleValue(), 0.0);
  EXPECT_EQ(params[3].parameterType, ParameterType::DOUBLE);
  EXPECT_EQ(params[3].DoubleValue(), 7.0);
  EXPECT_EQ(params[4].StringValue(), "tree");
}

TEST_F(AnalyticsServiceTest, LogLineFormat) {
  struct Case {
    std::string name;
    Params params;
    std::string line;
  };
  // With no parameters the colon must survive; with several the last comma must go. The numbers
  // case fixes the text form: 1e20 is written 1E+20, and true is written 1 because flags are
  // stored as doubles.
  const std::vector<Case> cases = {
      {"app_open", {}, "[app_open:]"},
      {"level_up", {AnalyticsParameter("level", 3), AnalyticsParameter("source", "tree")},
       "[level_up:\n    level=3,\n    source=tree]"},
      {"numbers",
       {AnalyticsParameter("a", 0.1), AnalyticsParameter("b", 1e20), AnalyticsParameter("c", -2.5),
        AnalyticsParameter("d", true)},
       "[numbers:\n    a=0.1,\n    b=1E+20,\n    c=-2.5,\n    d=1]"},
  };
  for (const auto& c : cases) {
    logger->lines.clear();
    service.SendEvent(c.name, c.params);
    ASSERT_EQ(logger->lines.size(), 1u) << c.name;
    EXPECT_EQ(logger->lines[0], (plumtest::FakeLogger::Line{Level::Log, "Analytics", c.line}));
  }
}

TEST_F(AnalyticsServiceTest, ThrowingBackendStopsLaterOnesAndIsLogged) {
  auto third = std::make_shared<plumtest::FakeAnalyticsSystem>("third", journal);
  service.AddAnalyticsSystem(third);
  // Failing the middle one of three shows both sides: the backend before it is served and the one
  // after it is skipped.
  second->FailWith("backend down");

  service.SendEvent("ev", {});  // must not throw

  // The fake notes a call before it throws, so the failing backend has an entry of its own and
  // only third is absent.
  ASSERT_EQ(journal->size(), 2u);
  EXPECT_EQ((*journal)[0].backend, "first");
  EXPECT_EQ((*journal)[1].backend, "second");
  ASSERT_EQ(logger->lines.size(), 2u);
  // The readable line is written before delivery, so it stays in the log although a backend then
  // fails.
  EXPECT_EQ(logger->lines[0].message, "[ev:]");
  EXPECT_EQ(logger->lines[1], (plumtest::FakeLogger::Line{Level::Error, "Analytics", "backend down"}));

  // The other calls are not protected: the backend's error reaches the caller.
  EXPECT_THROW(service.SetScreen("Shop"), std::runtime_error);
}

// The id alone tells the purchases apart in the journal; the other fields keep their defaults.
Product Named(const std::string& id) {
  Product product;
  product.ProductId = id;
  return product;
}

TEST_F(AnalyticsServiceTest, OtherCallsReachEveryBackendInOrder) {
  // Forced off, because in a development build LogPurchase returns early and even the valid
  // purchase would not arrive.
  engine::Application::SetDevelopmentBuild(false);
  service.SetScreen("Shop");
  service.SetUserProperty("current_screen", "Shop");
  service.LogAdImpression(0.25, "USD", "net", "unit", "placement");
  service.LogPurchase("purchase", Named("hc_pack"), true);
  // Stopped by isValid alone, while the later "dev" purchase is valid and stopped by the
  // development build alone, so each condition is tested by itself.
  service.LogPurchase("purchase", Named("invalid"), false);
  engine::Application::SetDevelopmentBuild(true);
  service.LogPurchase("purchase", Named("dev"), true);
  // The setting is static and would carry over into later tests, so the override is removed here.
  engine::Application::SetDevelopmentBuild(std::nullopt);

  std::vector<std::string> seen;
  // Flattened to backend:operation:name:value, so one comparison checks content, order and the
  // absence of the two blocked purchases.
  for (const auto& call : *journal) seen.push_back(call.backend + ":" + call.operation + ":" + call.name + ":" + call.value);
  const std::vector<std::string> expected = {
      "first:SetScreen:Shop:",
      "second:SetScreen:Shop:",
      "first:SetUserProperty:current_screen:Shop",
      "second:SetUserProperty:current_screen:Shop",
      "first:LogAdImpression:placement:USD|net|unit",
      "second:LogAdImpression:placement:USD|net|unit",
      "first:LogPurchase:purchase:hc_pack",
      "second:LogPurchase:purchase:hc_pack",
  };
  EXPECT_EQ(seen, expected);
  // Of all the calls above, only SetScreen writes a log line.
  ASSERT_EQ(logger->lines.size(), 1u);
  EXPECT_EQ(logger->lines[0], (plumtest::FakeLogger::Line{Level::Log, "Analytics", "SetScreen :: Shop"}));
}

TEST(AnalyticsServiceUniqueStringTest, DeviceIdThenLocalTimeThenTenRandomCharacters) {
  namespace fs = std::filesystem;
  // mkdtemp replaces the X characters in place, so afterwards pattern holds the real path of the
  // folder.
  std::string pattern = (fs::temp_directory_path() / "analytics_unique_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  engine::Application::ResetForTests();
  engine::Application::SetConfigPath(fs::path(pattern) / "config");
  // With the clock held still, both ids and the expected text are built from the same second.
  engine::UtcClock::UseFake(engine::DateTime(2024, 3, 5, 7, 8, 9, engine::DateTimeKind::Utc));

  AnalyticsService service(std::make_shared<plumtest::FakeLogger>());
  const std::string a = service.GenerateUniqueString();
  const std::string b = service.GenerateUniqueString();
  const std::string device = engine::Application::DeviceUniqueIdentifier();
  // Converted to local time to match DateTime::Now in GenerateUniqueString, so the comparison does
  // not depend on the machine's time zone.
  const std::string when = engine::UtcClock::Now().ToLocalTime().ToInvariantGeneralText();

  // Restored before the ASSERT lines below, since a failing one leaves the test at once and would
  // skip any clean-up placed after it.
  engine::UtcClock::UseSystem();
  engine::Application::ResetForTests();
  fs::remove_all(pattern);

  ASSERT_EQ(when.size(), 19u);  // MM/dd/yyyy HH:mm:ss
  for (const auto& id : {a, b}) {
    // Fixes the random part at ten characters; the checks below then cut the id at the two known
    // lengths.
    ASSERT_EQ(id.size(), device.size() + when.size() + 10);
    EXPECT_EQ(id.substr(0, device.size()), device);
    EXPECT_EQ(id.substr(device.size(), when.size()), when);
    for (const char c : id.substr(device.size() + when.size()))
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << id;
  }
  // Device and time are equal in both, so a difference can only come from the random tail.
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace KorvixGames
