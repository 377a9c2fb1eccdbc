/*
 * Runs the dependency check against a local analytics service with scripted faults, then reads the
 * calls that service recorded to count what was asked of it. The tests cover the three outcomes,
 * the memory of a success and what messaging writes to the log. The remembered flag and the faults
 * outlive a single test, so the fixture clears the flag before and after each one and the faults
 * after it.
 */
#include "services/analytics/firebase_initializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "platform/analytics/json_lines_test_support.h"
#include "platform/analytics/local_analytics_service.h"
#include "platform/service_fault.h"

namespace KorvixGames::Firebase::Analytics::Wrappers {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using platform::LocalAnalyticsService;
using platform::testing::CallsNamed;
using platform::testing::ReadJsonLines;

class FirebaseInitializerTest : public ::testing::Test {
 protected:
  FirebaseInitializerTest() { FirebaseInitializer::ResetForTests(); }
  ~FirebaseInitializerTest() override {
    FirebaseInitializer::ResetForTests();
    platform::ServiceFault::ResetForTests();
  }

  // A service of its own folder, so its calls can be counted.
  std::shared_ptr<LocalAnalyticsService> NewService() {
    // The counter moves on before it is used: the first service writes below folder "1", the
    // second below "2", and so on.
    engine::Application::SetPersistentDataPath(harness.PersistentDataPath() / std::to_string(++runs));
    return std::make_shared<LocalAnalyticsService>();
  }
  bool Check(const std::shared_ptr<LocalAnalyticsService>& service) {
    return harness.Await(FirebaseInitializer::CheckFirebaseDependencies(service));
  }
  static std::size_t Calls(LocalAnalyticsService& service, const std::string& call) {
    // Flushed first, so that the file read back holds the calls made so far.
    service.Sink()->Flush();
    return CallsNamed(ReadJsonLines(service.Sink()->File()), call).size();
  }

  engine::TestHarness harness;
  engine::LogCapture log;
  int runs = 0;
};

TEST_F(FirebaseInitializerTest, MissingDependenciesAreFixedOnceOrTheCheckFailsNamingTheStatus) {
  struct Case {
    const char* fault;
    bool result;
    std::size_t checks;
    std::size_t fixes;
    engine::LogType lineType;
    const char* line;
  };
  // An available service costs one check and no fix. Otherwise the path is check, fix, check,
  // whatever the second check says, which gives 2 and 1 in both remaining rows.
  const std::vector<Case> cases{
      {"", true, 1, 0, engine::LogType::Log, "Firebase dependencies are available."},
      {"dependencies_fixable", true, 2, 1, engine::LogType::Log, "All Firebase dependencies were resolved."},
      {"dependencies_missing", false, 2, 1, engine::LogType::Error,
       "Could not resolve all Firebase dependencies: UnavailableMissing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // Without this, the success of one row would answer the next row at the flag, and its service
    // would count no checks.
    FirebaseInitializer::ResetForTests();
    platform::ServiceFault::SetForTests(LocalAnalyticsService::kService, c.fault);
    auto service = NewService();
    log.Clear();
    EXPECT_EQ(Check(service), c.result);
    EXPECT_EQ(FirebaseInitializer::AreDependenciesInitialized(), c.result);
    EXPECT_TRUE(log.Contains(c.lineType, c.line));
    EXPECT_EQ(Calls(*service, "CheckDependencies"), c.checks);
    EXPECT_EQ(Calls(*service, "FixDependencies"), c.fixes);
    // Messaging is set up only past the successful checks, so a failed row must show no
    // registration call.
    EXPECT_EQ(Calls(*service, "SetTokenRegistrationOnInitEnabled"), c.result ? 1u : 0u);
  }
}

TEST_F(FirebaseInitializerTest, OnlyASuccessIsRememberedSoLaterChecksAskNothing) {
  platform::ServiceFault::SetForTests(LocalAnalyticsService::kService, "dependencies_missing");
  auto service = NewService();
  EXPECT_FALSE(Check(service));
  EXPECT_FALSE(Check(service));
  // Each failed call checks once before the fix and once after it, so two calls make 4.
  EXPECT_EQ(Calls(*service, "CheckDependencies"), 4u) << "a failed check is made again";

  platform::ServiceFault::SetForTests(LocalAnalyticsService::kService, std::nullopt);
  EXPECT_TRUE(Check(service));
  EXPECT_TRUE(Check(service));
  EXPECT_TRUE(Check(service));
  // With the fault lifted, the first call adds one check to the 4 and the two after it return at
  // the flag.
  EXPECT_EQ(Calls(*service, "CheckDependencies"), 5u);
  EXPECT_EQ(Calls(*service, "SetTokenRegistrationOnInitEnabled"), 1u) << "messaging is set up once";
}

TEST_F(FirebaseInitializerTest, MessagingLogsTheTokensArrivalWithoutItsValueAndNamesMessageSenders) {
  auto service = NewService();
  std::string token;
  std::mutex mutex;
  // The test's own handler catches the token's value, which gives the searches below the real text
  // to look for.
  service->AddTokenReceivedHandler([&](const std::string& received) {
    const std::lock_guard lock(mutex);
    token = received;
  });
  ASSERT_TRUE(Check(service));
  service->WaitUntilIdle();
  service->DeliverMessage({"sender-42", {{"k", "v"}}});
  service->Sink()->Flush();

  // Every string contains the empty one, so without a token the searches below would fail for a
  // misleading reason; the test stops here instead.
  ASSERT_FALSE(token.empty());
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Received Registration Token"));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Received a new message from: sender-42"));
  for (const auto& entry : log.Entries()) EXPECT_THAT(entry.message, Not(HasSubstr(token)));
  EXPECT_THAT(platform::testing::ReadEveryFile(harness.PersistentDataPath()), Not(HasSubstr(token)));
}

}  // namespace
}  // namespace KorvixGames::Firebase::Analytics::Wrappers
