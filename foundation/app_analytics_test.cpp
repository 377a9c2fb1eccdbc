/*
 * Checks what the backends receive during analytics start-up, using fake backends that write to a
 * shared journal. The fixture replaces the clock, the real time since start-up and the preferences
 * folder, so dates and durations are exact and each test begins with no stored preferences. One
 * test starts the application twice to compare a first start with a later one; the other runs
 * single first starts with different timings and network states.
 */
#include "foundation/app_analytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/player_prefs.h"
#include "engine/time.h"
#include "engine/utc_clock.h"
#include "foundation/fake_analytics_system.h"
#include "foundation/fake_logger.h"

namespace KorvixGames {
namespace {

namespace fs = std::filesystem;
using Journal = plumtest::FakeAnalyticsSystem::Journal;

class AppAnalyticsTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the text must be writable and holds the
    // real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "app_analytics_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    engine::Application::ResetForTests();
    engine::Application::SetConfigPath(dir / "config");
    engine::PlayerPrefs::ResetForTests();
    // With the clock frozen, the load duration comes from the manual real time plus explicit clock
    // advances, never from how fast the test runs.
    engine::UtcClock::UseFake(engine::DateTime(2024, 3, 5, 12, 0, 0, engine::DateTimeKind::Utc));
    engine::TimeDriver::Reset();
    engine::TimeDriver::UseManualRealtime();
  }
  void TearDown() override {
    // These settings are global to the process and would leak into later tests. The preferences
    // and the application are reset before the folder they were pointed at is deleted.
    engine::TimeDriver::SetRealtimeSource(nullptr);
    engine::TimeDriver::Reset();
    engine::UtcClock::UseSystem();
    engine::PlayerPrefs::ResetForTests();
    engine::Application::ResetForTests();
    fs::remove_all(dir);
  }

  // One start of the application: a new process reads the preferences from disk again.
  std::shared_ptr<Journal> Start() {
    engine::PlayerPrefs::ResetForTests();
    // Both backends share one journal, so it also records the order of calls between them. It
    // outlives the local app because the caller gets shared ownership.
    auto journal = std::make_shared<Journal>();
    AppAnalytics app(std::make_shared<plumtest::FakeLogger>());
    app.AddAnalyticsSystem(std::make_shared<plumtest::FakeAnalyticsSystem>("remote", journal));
    app.AddAnalyticsSystem(std::make_shared<plumtest::FakeAnalyticsSystem>("attribution", journal));
    app.Init();
    return journal;
  }

  static std::vector<std::string> Summary(const Journal& journal) {
    std::vector<std::string> out;
    // Event parameters are left out, which is why the kx_install lines end with an empty value;
    // the tests check parameters separately.
    for (const auto& c : journal) out.push_back(c.backend + ":" + c.operation + ":" + c.name + ":" + c.value);
    return out;
  }

  fs::path dir;
};

TEST_F(AppAnalyticsTest, InstallEventOnlyOnFirstStart) {
  engine::TimeDriver::AdvanceManualRealtime(1.5);  // the process has run 1.5 s before analytics is built
  auto journal = Start();
  // Converted to local time because the fake clock is set in UTC, and the local date at 12:00 UTC
  // can differ by time zone.
  const std::string today = engine::UtcClock::Now().ToLocalTime().ToCompactDateText();
  ASSERT_EQ(today.size(), 8u);

  EXPECT_EQ(Summary(*journal), (std::vector<std::string>{
                                   "remote:Initialize::",
                                   "attribution:Initialize::",
                                   "remote:SetUserProperty:creation_date:" + today,
                                   "attribution:SetUserProperty:creation_date:" + today,
                                   "remote:SendEvent:kx_install:",
                                   "attribution:SendEvent:kx_install:",
                               }));
  // Entries 0 and 1 are the Initialize calls, 2 and 3 the user property, so 4 is the install event
  // as the first backend got it.
  const auto& params = (*journal)[4].parameters;
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0].ToString(), "device_status=Online");
  EXPECT_EQ(params[1].parameterKey, "load_duration_mili");
  EXPECT_EQ(params[1].DoubleValue(), 1500.0);
  EXPECT_EQ(engine::PlayerPrefs::GetString("kx_creation_date"), today);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("KXFirebaseNotFirstSession"), 1);

  // Next start, days later: the stored creation date is kept and no install event goes out.
  engine::UtcClock::AdvanceFake(engine::TimeSpan::FromDays(3));
  // The value of today was taken before the clock moved three days, so matching it shows that the
  // date came from the preferences.
  journal = Start();
  EXPECT_EQ(Summary(*journal), (std::vector<std::string>{
                                   "remote:Initialize::",
                                   "attribution:Initialize::",
                                   "remote:SetUserProperty:creation_date:" + today,
                                   "attribution:SetUserProperty:creation_date:" + today,
                               }));
}

TEST_F(AppAnalyticsTest, InstallEventStatusAndRoundedLoadDuration) {
  struct Case {
    double realtimeBeforeStart;
    double secondsUntilInit;
    bool offline;
    std::string status;
    double milliseconds;
  };
  const std::vector<Case> cases = {
      {1.0025, 0, false, "Online", 1002},  // 1002.5 rounds to even
      {1.0035, 0, true, "Offline", 1004},  // 1003.5 rounds to even
      {0.25, 0.5, false, "Online", 750},   // time passed between construction and Init counts
  };
  for (const auto& c : cases) {
    // Removes the session flag left by the previous case; otherwise Init would return before
    // sending the install event.
    engine::PlayerPrefs::DeleteAll();
    // Without this the real time of earlier cases would add up: the second case would start at
    // 2.006 s instead of 1.0035 s.
    engine::TimeDriver::Reset();
    engine::TimeDriver::AdvanceManualRealtime(c.realtimeBeforeStart);
    engine::Application::SetInternetReachability(c.offline ? engine::NetworkReachability::NotReachable
                                                           : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    auto journal = std::make_shared<Journal>();
    AppAnalytics app(std::make_shared<plumtest::FakeLogger>());
    app.AddAnalyticsSystem(std::make_shared<plumtest::FakeAnalyticsSystem>("remote", journal));
    // Must come after construction: in the third case the start is noted as 0.25 s ago, then 0.5 s
    // pass, giving 750 ms.
    engine::UtcClock::AdvanceFake(c.secondsUntilInit);
    app.Init();
    // One backend gives three entries: Initialize, SetUserProperty and SendEvent. The last is the
    // install event, and its parameters are read through back().
    ASSERT_EQ(journal->size(), 3u);
    const auto& params = journal->back().parameters;
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].StringValue(), c.status);
    EXPECT_EQ(params[1].DoubleValue(), c.milliseconds) << c.realtimeBeforeStart;
  }
}

}  // namespace
}  // namespace KorvixGames
