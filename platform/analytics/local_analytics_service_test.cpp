/*
 * Drives the local analytics service through its public calls and checks the answers, the files it
 * leaves in the harness's persistent data folder and the log. Outcomes are chosen beforehand
 * through the fault setting, the device's reachability or a sign-in script. Answers may come on a
 * worker, so the tests wait on a future or on WaitUntilIdle before they look. Lines of the sink
 * are read only after a flush.
 */
#include "platform/analytics/local_analytics_service.h"

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "platform/analytics/json_lines_test_support.h"
#include "platform/service_fault.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using testing::CallsNamed;
using testing::ReadJsonLines;
using SignInAnswer = LocalAnalyticsService::SignInAnswer;

class LocalAnalyticsServiceTest : public ::testing::Test {
 protected:
  // The fault is set through a static call and outlives the fixture, so without this reset a later
  // test in the same process would start with the last fault set here.
  ~LocalAnalyticsServiceTest() override { ServiceFault::ResetForTests(); }

  // Signs in and returns the answer with the thread it came on; waits for the worker.
  static std::pair<SignInResult, std::thread::id> SignIn(LocalAnalyticsService& service) {
    // The callback refers to this local, so the function may not return before the answer is in.
    // An answer given on the calling thread works too, because the promise keeps the value until
    // get() asks for it. A held sign-in would block here.
    std::promise<std::pair<SignInResult, std::thread::id>> answered;
    service.SignInAnonymously([&answered](SignInResult result) {
      answered.set_value({std::move(result), std::this_thread::get_id()});
    });
    return answered.get_future().get();
  }

  std::vector<nlohmann::json> Lines(LocalAnalyticsService& service) {
    // The sink buffers, so without the flush the file could still lack the latest calls.
    service.Sink()->Flush();
    return ReadJsonLines(service.Sink()->File());
  }

  engine::TestHarness harness;
};

TEST_F(LocalAnalyticsServiceTest, TheFaultSettingDecidesWhetherDependenciesAreThereAndFixable) {
  struct Case {
    const char* fault;
    DependencyStatus first;
    DependencyStatus afterFix;
  };
  // The two faults look alike on the first check; only the check after the fix tells them apart.
  const std::vector<Case> cases{
      {"", DependencyStatus::Available, DependencyStatus::Available},
      {"dependencies_fixable", DependencyStatus::UnavailableMissing, DependencyStatus::Available},
      {"dependencies_missing", DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableMissing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // Set before the service is built, so the same fault covers its whole life, both checks
    // included.
    ServiceFault::SetForTests(LocalAnalyticsService::kService, c.fault);
    LocalAnalyticsService service;
    EXPECT_EQ(service.CheckDependencies(), c.first);
    service.FixDependencies();
    EXPECT_EQ(service.CheckDependencies(), c.afterFix);
  }
}

TEST_F(LocalAnalyticsServiceTest, ASignInAnswersOnAWorkerAndOnlyASignedInUserIsKeptForTheNextRun) {
  struct Case {
    const char* fault;
    bool offline;
    SignInResult::Kind kind;
    const char* errorFragment;
  };
  // The fourth row has no fault but is offline, and must fail with the same network error as the
  // third.
  const std::vector<Case> cases{
      {"", false, SignInResult::Kind::Succeeded, ""},
      {"sign_in_cancelled", false, SignInResult::Kind::Canceled, ""},
      {"sign_in_network", false, SignInResult::Kind::Faulted, "network error"},
      {"", true, SignInResult::Kind::Faulted, "network error"},
      {"sign_in_error", false, SignInResult::Kind::Faulted, "internal error"},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fault) + (c.offline ? " offline" : ""));
    // Each case gets a folder of its own, "1" to "5". In a shared one the user kept by the first
    // case would already be signed in when the second begins, and the check for no current user
    // would fail.
    engine::Application::SetPersistentDataPath(harness.PersistentDataPath() / std::to_string(++run));
    ServiceFault::SetForTests(LocalAnalyticsService::kService, c.fault);
    engine::Application::SetInternetReachability(
        c.offline ? std::optional(engine::NetworkReachability::NotReachable) : std::nullopt);
    // Declared outside the block because it is compared after the first service is gone.
    std::string userId;
    {
      LocalAnalyticsService service;
      EXPECT_FALSE(service.CurrentUser());
      const auto [result, thread] = SignIn(service);
      EXPECT_NE(thread, std::this_thread::get_id());
      EXPECT_EQ(result.kind, c.kind);
      // An empty fragment is found in any text, so the success and cancel rows demand nothing of
      // the error.
      EXPECT_THAT(result.error, HasSubstr(c.errorFragment));
      userId = result.user.userId;
      EXPECT_EQ(service.CurrentUser().has_value(), c.kind == SignInResult::Kind::Succeeded);
    }
    // The device is back to its default before the second service starts, so a missing user there
    // means that none was kept, not that the device is still offline.
    engine::Application::SetInternetReachability(std::nullopt);
    LocalAnalyticsService nextRun;
    if (c.kind == SignInResult::Kind::Succeeded) {
      // An assertion, since the next line dereferences the optional.
      ASSERT_TRUE(nextRun.CurrentUser());
      EXPECT_EQ(nextRun.CurrentUser()->userId, userId);
      EXPECT_FALSE(userId.empty());
    } else {
      EXPECT_FALSE(nextRun.CurrentUser());
    }
  }
}

TEST_F(LocalAnalyticsServiceTest, AnUnreadableUserFileIsMovedAsideAndLogged) {
  const auto folder = harness.PersistentDataPath() / "platform" / "analytics";
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the broken text is in the file
  // before the service looks for it.
  std::ofstream(folder / "user.json") << "{not json";
  // Created ahead of the service, so an error logged during its construction is caught as well.
  engine::LogCapture log;
  LocalAnalyticsService service;
  EXPECT_FALSE(service.CurrentUser());
  EXPECT_TRUE(std::filesystem::exists(folder / "user.json.corrupt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "user.json"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "user.json could not be read"));
}

TEST_F(LocalAnalyticsServiceTest, AHeldSignInAnswersOnReleaseAndNeverAfterShutdown) {
  {
    LocalAnalyticsService service;
    service.HoldSignIn();
    std::atomic<int> answers = 0;
    service.SignInAnonymously([&answers](SignInResult) { ++answers; });
    // Release has to come before the wait: a held worker does not end, so the other order would
    // block.
    service.ReleaseSignIn();
    service.WaitUntilIdle();
    EXPECT_EQ(answers, 1);
  }
  // Lives outside the block so that the callback's reference stays valid until the service is
  // destroyed, and the count is read only after that.
  std::atomic<int> answers = 0;
  {
    LocalAnalyticsService service;
    service.HoldSignIn();
    service.SignInAnonymously([&answers](SignInResult) { ++answers; });
    service.Shutdown();
  }
  EXPECT_EQ(answers, 0);
}

TEST_F(LocalAnalyticsServiceTest, AScriptedSignInAnswersOnTheCallersThreadWhenAsked) {
  LocalAnalyticsService service;
  service.Script({SignInAnswer::NetworkError, std::chrono::milliseconds(0), LocalAnalyticsService::AnswerThread::Caller});
  // Needs no lock or wait, as the answer must arrive inside the SignInAnonymously call. If none
  // has come by the comparison, the empty optional equals no thread id and the test fails.
  std::optional<std::thread::id> thread;
  service.SignInAnonymously([&thread](SignInResult result) {
    EXPECT_EQ(result.kind, SignInResult::Kind::Faulted);
    thread = std::this_thread::get_id();
  });
  EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(LocalAnalyticsServiceTest, TheTokenReachesEveryHandlerOnceAndNeverTheSinkOrTheLog) {
  engine::LogCapture log;
  // Guards both lists, because a handler may run on a registration worker.
  std::mutex mutex;
  std::vector<std::string> early;
  std::vector<std::string> late;
  {
    LocalAnalyticsService service;
    service.AddTokenReceivedHandler([&](const std::string& token) {
      const std::lock_guard lock(mutex);
      early.push_back(token);
    });
    service.SetTokenRegistrationOnInitEnabled(true);
    // Registration is over before the second handler is added, so that handler can get only a
    // token that already exists.
    service.WaitUntilIdle();
    service.AddTokenReceivedHandler([&](const std::string& token) {
      const std::lock_guard lock(mutex);
      late.push_back(token);
    });
    // Two handlers were served, yet the token counts as received once.
    EXPECT_EQ(CallsNamed(Lines(service), "TokenReceived").size(), 1u);
  }
  ASSERT_EQ(early.size(), 1u);
  // Equal lists mean that the late handler also ran exactly once, with the same token.
  ASSERT_EQ(late, early);
  // A token this long cannot turn up by chance in the searches below.
  EXPECT_GE(early[0].size(), 100u);
  // Searched after the service is destroyed, so anything written on its way out is included.
  EXPECT_THAT(testing::ReadEveryFile(harness.PersistentDataPath()), ::testing::Not(HasSubstr(early[0])));
  for (const auto& entry : log.Entries()) EXPECT_THAT(entry.message, ::testing::Not(HasSubstr(early[0])));
}

TEST_F(LocalAnalyticsServiceTest, EveryCallIsALineOfTheSinkInOrder) {
  LocalAnalyticsService service;
  std::vector<std::string> senders;
  // No lock here, since DeliverMessage runs the handlers on this thread. Adding the handler is not
  // among the expected lines below.
  service.AddMessageReceivedHandler([&](const PushMessage& message) { senders.push_back(message.from); });
  service.SetAnalyticsCollectionEnabled(true);
  service.SetUserId("u1");
  service.LogEvent("level_up", {{"level", 3.0}, {"source", std::string("tree")}});
  service.SetUserProperty("current_screen", "Shop");
  service.DeliverMessage({"news-sender", {}});
  EXPECT_EQ(senders, std::vector<std::string>{"news-sender"});

  const auto lines = Lines(service);
  std::vector<std::string> calls;
  for (const auto& line : lines) calls.push_back(line["call"]);
  EXPECT_EQ(calls, (std::vector<std::string>{"SetAnalyticsCollectionEnabled", "SetUserId", "LogEvent", "SetUserProperty",
                                             "MessageReceived"}));
  EXPECT_EQ(lines[2]["name"], "level_up");
  // Pairs that begin with a string make a JSON object, so the order of the parameters does not
  // matter to this comparison.
  EXPECT_EQ(lines[2]["parameters"], (nlohmann::json{{"level", 3.0}, {"source", "tree"}}));
  EXPECT_EQ(lines[3]["value"], "Shop");
  EXPECT_EQ(lines[4]["from"], "news-sender");
}

}  // namespace
}  // namespace platform
