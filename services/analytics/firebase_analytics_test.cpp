#include "services/analytics/firebase_analytics.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log_capture.h"
#include "engine/scene_manager.h"
#include "engine/scheduler.h"
#include "engine/test_harness.h"
#include "foundation/fake_logger.h"
#include "platform/analytics/json_lines_test_support.h"
#include "platform/analytics/local_analytics_service.h"
#include "platform/analytics/local_crash_report_log.h"
#include "platform/service_fault.h"
#include "services/analytics/firebase_initializer.h"

namespace KorvixGames::Firebase::Analytics::Wrappers {
namespace {

using ::testing::HasSubstr;
using platform::LocalAnalyticsService;
using platform::testing::CallsNamed;
using platform::testing::ReadJsonLines;
using SignInAnswer = LocalAnalyticsService::SignInAnswer;

// The backend over the service's and the crash-report log's stand-ins, on a headless engine.
struct World {
  // The initializer's state is static and outlives a single World, so it is reset on both sides. A
  // check left over from another test could otherwise decide when the held calls leave.
  World() { FirebaseInitializer::ResetForTests(); }
  ~World() {
    FirebaseInitializer::ResetForTests();
    platform::ServiceFault::ResetForTests();
  }

  // Lets a held sign-in answer on its worker and runs the frame that takes the answer in.
  void Answer() {
    // The order is needed: releasing lets the worker answer, waiting makes sure the answer has
    // been handed over, and only then does a frame resume the backend's coroutine. Stepping before
    // the wait could run the frame too early and leave the calls held.
    service->ReleaseSignIn();
    service->WaitUntilIdle();
    harness.Step();
  }
  std::vector<nlohmann::json> ServiceLines() {
    // Lines may still be in the sink's buffer, so they are flushed before the file is read.
    service->Sink()->Flush();
    return ReadJsonLines(service->Sink()->File());
  }
  std::vector<nlohmann::json> CrashLines() {
    crashLog->Sink()->Flush();
    return ReadJsonLines(crashLog->Sink()->File());
  }
  std::vector<std::string> SentEvents() {
    std::vector<std::string> names;
    for (const auto& line : CallsNamed(ServiceLines(), "LogEvent")) names.push_back(line["name"]);
    return names;
  }
  int LoggerLines(plumtest::FakeLogger::Level level) const {
    int count = 0;
    for (const auto& line : logger->lines) count += line.level == level ? 1 : 0;
    return count;
  }

  // Member order matters. The harness is built first and destroyed last, so the engine outlives
  // all that uses it. The backend comes last because its initializer takes the logger, service and
  // crash log, and it is destroyed first, which removes its log hook while the others still stand.
  engine::TestHarness harness;
  std::shared_ptr<plumtest::FakeLogger> logger = std::make_shared<plumtest::FakeLogger>();
  std::shared_ptr<LocalAnalyticsService> service = std::make_shared<LocalAnalyticsService>();
  std::shared_ptr<platform::LocalCrashReportLog> crashLog = std::make_shared<platform::LocalCrashReportLog>();
  std::unique_ptr<FirebaseAnalytics> analytics = std::make_unique<FirebaseAnalytics>(logger, service, crashLog);
};

// Steps one frame after the load, so the new scene is the active one when SetScreen next asks for
// it.
void OpenScene(World& world, const std::string& name) {
  engine::SceneManager::Register(name, [](engine::Scene&) {});
  engine::SceneManager::LoadScene(name);
  world.harness.Step();
}

// Four calls of three kinds go into the one queue while the sign-in is held. They must come out in
// the same order, with the values they had when they were made.
TEST(FirebaseAnalyticsTest, CallsHeldBeforeTheSignInLeaveInOrderAsSentOnceItsWorkerAnswers) {
  World world;
  OpenScene(world, "SceneA");
  world.service->HoldSignIn();
  std::vector<std::string> ids;
  std::vector<std::thread::id> threads;
  engine::Subscription changed = world.analytics->OnUserIdChanged().Add([&](std::string id) {
    ids.push_back(id);
    threads.push_back(std::this_thread::get_id());
  });
  world.analytics->Initialize();

  std::vector<AnalyticsParameter> parameters{AnalyticsParameter("level", 3), AnalyticsParameter("source", "tree")};
  world.analytics->SendEvent("first", parameters);
  // The caller reuses its list for the next event.
  parameters[0] = AnalyticsParameter("level", 99);
  parameters.emplace_back("extra", "x");
  world.analytics->SetUserProperty("current_screen", "Shop");
  world.analytics->SetScreen("Shop");
  // The scene changes while the screen call is still queued. SetScreen read the scene's name when
  // it was called, so the line sent later must say SceneA and not SceneB.
  OpenScene(world, "SceneB");
  world.analytics->SendEvent("second", {});
  // Frames alone must not release the queue: the backend waits for the answer, not for a time to
  // pass.
  world.harness.StepSeconds(2);
  EXPECT_FALSE(world.analytics->IsInitialized());
  EXPECT_TRUE(world.SentEvents().empty());

  world.Answer();
  ASSERT_TRUE(world.analytics->IsInitialized());
  ASSERT_TRUE(world.service->CurrentUser());
  const std::string userId = world.service->CurrentUser()->userId;
  EXPECT_EQ(ids, std::vector<std::string>{userId});
  // The answer comes from a worker, yet listeners must be called on the main thread, which is the
  // thread running this test.
  EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(world.analytics->GetUserId(), userId);

  std::vector<nlohmann::json> sent;
  for (const auto& line : world.ServiceLines())
    if (line["call"] == "LogEvent" || line["call"] == "SetUserProperty") sent.push_back(line);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0]["name"], "first");
  // The level is still 3 and there is no "extra", because the queue holds its own copy of the list
  // the caller changed afterwards.
  EXPECT_EQ(sent[0]["parameters"], (nlohmann::json{{"level", 3.0}, {"source", "tree"}}));
  EXPECT_EQ(sent[1], (nlohmann::json{{"call", "SetUserProperty"}, {"name", "current_screen"}, {"value", "Shop"}}));
  EXPECT_EQ(sent[2]["name"], "screen_view");
  EXPECT_EQ(sent[2]["parameters"], (nlohmann::json{{"screen_name", "Shop"}, {"screen_class", "SceneA"}}));
  EXPECT_EQ(sent[3]["name"], "second");
  EXPECT_EQ(CallsNamed(world.ServiceLines(), "SetUserId").front()["userId"], userId);
  EXPECT_EQ(CallsNamed(world.CrashLines(), "SetUserId").front()["userId"], userId);
  EXPECT_EQ(world.logger->lines.front().message, "Setting user property current_screen to Shop");

  world.analytics->SendEvent("third", {});
  EXPECT_EQ(world.SentEvents().back(), "third") << "once initialised, calls go out at once";
}

TEST(FirebaseAnalyticsTest, HeldCallsShareOneCappedQueueWhoseOldestAreDroppedWithOneWarning) {
  World world;
  world.service->HoldSignIn();
  world.analytics->Initialize();
  world.analytics->SendEvent("e0", {});
  // Taken with one call already queued, so it includes whatever the pending sign-in itself has
  // waiting. If each held call started a wait, the count would grow with the loop below.
  const std::size_t pendingWithOne = engine::Scheduler::Main().PendingCount();
  // With the cap at 1000, n runs from 1 to 1004, which with e0 makes 1005 calls. Each call past
  // the cap pushes out the oldest one, so e0 to e4 are lost and the queue runs from e5 to e1004.
  for (std::size_t n = 1; n < FirebaseAnalytics::kMaxHeldCalls + 5; ++n) {
    world.analytics->SendEvent("e" + std::to_string(n), {AnalyticsParameter("n", static_cast<double>(n))});
  }
  EXPECT_EQ(engine::Scheduler::Main().PendingCount(), pendingWithOne) << "no wait of its own per held call";
  EXPECT_EQ(world.analytics->HeldCallCount(), FirebaseAnalytics::kMaxHeldCalls);
  EXPECT_EQ(world.LoggerLines(plumtest::FakeLogger::Level::Warning), 1);

  world.Answer();
  const auto sent = world.SentEvents();
  ASSERT_EQ(sent.size(), FirebaseAnalytics::kMaxHeldCalls);
  EXPECT_EQ(sent.front(), "e5");
  EXPECT_EQ(sent.back(), "e1004");
  // Still one after the queue has emptied: the flag behind the warning is set at the first drop
  // and not cleared.
  EXPECT_EQ(world.LoggerLines(plumtest::FakeLogger::Level::Warning), 1);
}

// A network error counts as initialised though there is no user: its text contains OFFLINE_ERROR,
// so the held event is passed to the service. After a cancel or another error, InitializeAsync
// returns before the dependency check and the event stays in the queue.
TEST(FirebaseAnalyticsTest, TheSignInsOutcomeDecidesWhetherTheBackendEverSends) {
  struct Case {
    SignInAnswer answer;
    bool initialized;
    bool hasUser;
    const char* errorLine;
  };
  const std::vector<Case> cases{
      {SignInAnswer::Success, true, true, nullptr},
      {SignInAnswer::NetworkError, true, false, "SignInAnonymouslyAsync encountered an error: A network error"},
      {SignInAnswer::Cancel, false, false, "SignInAnonymouslyAsync was canceled."},
      {SignInAnswer::OtherError, false, false, "SignInAnonymouslyAsync encountered an error: An internal error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    World world;
    engine::LogCapture log;
    world.service->Script({c.answer, {}, LocalAnalyticsService::AnswerThread::Worker});
    world.service->HoldSignIn();
    int changes = 0;
    engine::Subscription changed = world.analytics->OnUserIdChanged().Add([&](std::string) { ++changes; });
    world.analytics->Initialize();
    world.analytics->SendEvent("held", {});
    world.Answer();
    // Gives the failing cases a further second of frames, so an empty list of events means they
    // were not sent rather than not sent yet.
    world.harness.StepSeconds(1);

    EXPECT_EQ(world.analytics->IsInitialized(), c.initialized);
    // Offline, the backend is initialised but the service has no current user, so the id is empty
    // there too.
    EXPECT_EQ(world.analytics->GetUserId().empty(), !c.hasUser);
    EXPECT_EQ(changes, c.hasUser ? 1 : 0);
    EXPECT_EQ(world.SentEvents(), c.initialized ? std::vector<std::string>{"held"} : std::vector<std::string>{});
    if (c.errorLine) {
      EXPECT_TRUE(log.Contains(engine::LogType::Error, c.errorLine));
    } else {
      EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    }
  }
}

TEST(FirebaseAnalyticsTest, APlayerSignedInOnAnEarlierRunIsNotSignedInAgainAndHisIdIsPublishedDuringInitialize) {
  World world;
  world.analytics->Initialize();
  world.service->WaitUntilIdle();
  world.harness.Step();
  ASSERT_TRUE(world.analytics->IsInitialized());
  const std::string userId = world.analytics->GetUserId();

  // The backend shares ownership of the service, so both pointers must be let go for the old
  // service to be gone before the restart. The new one then has to find the user in what the first
  // run stored.
  world.analytics.reset();
  world.service.reset();
  world.harness.Restart();
  world.service = std::make_shared<LocalAnalyticsService>();
  world.analytics = std::make_unique<FirebaseAnalytics>(world.logger, world.service, world.crashLog);
  std::vector<std::string> ids;
  engine::Subscription changed = world.analytics->OnUserIdChanged().Add([&](std::string id) { ids.push_back(id); });
  world.analytics->Initialize();
  // No frame has run since Initialize. With a user already known, the coroutine does not wait for
  // a sign-in, so the id is published before Initialize returns; the listener therefore had to be
  // added first.
  EXPECT_EQ(ids, std::vector<std::string>{userId});
  EXPECT_EQ(CallsNamed(world.ServiceLines(), "SignInAnonymously").size(), 1u) << "the first run's only";
  world.analytics->SendEvent("now", {});
  // Again without a step: had the dependency check still been pending, the event would be in the
  // queue and not in the file.
  EXPECT_EQ(world.SentEvents().back(), "now");
}

TEST(FirebaseAnalyticsTest, NumbersAreSentAsDoublesAndAParameterOfAnUnknownKindIsLeftOut) {
  World world;
  world.analytics->Initialize();
  world.service->WaitUntilIdle();
  world.harness.Step();
  AnalyticsParameter odd("odd", "x");
  // A value that is neither STRING nor DOUBLE takes the default branch in SendNow, which skips
  // this parameter and keeps those after it.
  odd.parameterType = static_cast<ParameterType>(7);
  world.analytics->SendEvent("mixed", {AnalyticsParameter("whole", 3), odd, AnalyticsParameter("flag", true),
                                       AnalyticsParameter("name", "n")});
  const auto line = CallsNamed(world.ServiceLines(), "LogEvent").back();
  EXPECT_EQ(line["parameters"], (nlohmann::json{{"whole", 3.0}, {"flag", 1.0}, {"name", "n"}}));
  // The JSON library treats 3 and 3.0 as equal, so the comparison above would also pass for an
  // integer. Only this check pins the type.
  EXPECT_TRUE(line["parameters"]["whole"].is_number_float());
}

// Forwards to the stand-in but fails the events named "bad", as the service may.
class FailingAnalyticsService final : public platform::IAnalyticsService {
 public:
  explicit FailingAnalyticsService(std::shared_ptr<LocalAnalyticsService> inner) : inner_(std::move(inner)) {}
  platform::DependencyStatus CheckDependencies() override { return inner_->CheckDependencies(); }
  void FixDependencies() override { inner_->FixDependencies(); }
  std::optional<platform::AnalyticsUser> CurrentUser() const override { return inner_->CurrentUser(); }
  void SignInAnonymously(std::function<void(platform::SignInResult)> done) override {
    inner_->SignInAnonymously(std::move(done));
  }
  void SetAnalyticsCollectionEnabled(bool enabled) override { inner_->SetAnalyticsCollectionEnabled(enabled); }
  void LogEvent(const std::string& name, const std::vector<platform::EventParameter>& parameters) override {
    if (name == "bad") throw std::runtime_error("the service refused bad");
    inner_->LogEvent(name, parameters);
  }
  void SetUserProperty(const std::string& name, const std::string& value) override { inner_->SetUserProperty(name, value); }
  void SetUserId(const std::string& userId) override { inner_->SetUserId(userId); }
  void SetTokenRegistrationOnInitEnabled(bool enabled) override { inner_->SetTokenRegistrationOnInitEnabled(enabled); }
  void AddTokenReceivedHandler(std::function<void(const std::string&)> handler) override {
    inner_->AddTokenReceivedHandler(std::move(handler));
  }
  void AddMessageReceivedHandler(std::function<void(const platform::PushMessage&)> handler) override {
    inner_->AddMessageReceivedHandler(std::move(handler));
  }
  void Shutdown() override { inner_->Shutdown(); }

 private:
  std::shared_ptr<LocalAnalyticsService> inner_;
};

TEST(FirebaseAnalyticsTest, AnEventTheServiceThrowsOnIsLoggedUnderAnalyticsAndTheNextStillGoes) {
  World world;
  // The double wraps the world's own service, so Answer and SentEvents keep working on the same
  // sign-in and the same file.
  world.analytics = std::make_unique<FirebaseAnalytics>(world.logger, std::make_shared<FailingAnalyticsService>(world.service),
                                                        world.crashLog);
  // Holding the sign-in puts both events in the queue, so the throw happens inside the loop that
  // empties it. SendNow catches it for each event; an exception that got out would end the loop
  // and lose "good".
  world.service->HoldSignIn();
  world.analytics->Initialize();
  world.analytics->SendEvent("bad", {});
  world.analytics->SendEvent("good", {});
  world.Answer();
  EXPECT_EQ(world.SentEvents(), std::vector<std::string>{"good"});
  EXPECT_THAT(world.logger->lines, ::testing::Contains(plumtest::FakeLogger::Line{plumtest::FakeLogger::Level::Error, "Analytics",
                                                                              "the service refused bad"}));
}

TEST(FirebaseAnalyticsTest, ErrorsAndExceptionsLoggedOnAnyThreadReachTheCrashReportLogWithTheirStack) {
  World world;
  const std::vector<std::pair<engine::LogType, bool>> cases{
      {engine::LogType::Error, true},   {engine::LogType::Exception, true}, {engine::LogType::Warning, false},
      {engine::LogType::Log, false},    {engine::LogType::Assert, false},
  };
  for (const auto& [logType, forwarded] : cases) {
    const engine::LogType type = logType;
    const std::string message = "from a worker: " + std::string(engine::LogTypeName(type));
    // The hook runs on the thread that logs, so joining that thread means the report has been made
    // before the file is read.
    std::thread([&] { engine::Log::Write(type, message); }).join();
    std::size_t found = 0;
    const auto lines = world.CrashLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i]["call"] != "Log" || lines[i]["message"] != message) continue;
      ++found;
      // HandleLog writes the message and then the exception, so the very next line must be its
      // stack trace. The bound is asserted first because a missing trace would make the index
      // below run past the end.
      ASSERT_LT(i + 1, lines.size());
      EXPECT_EQ(lines[i + 1]["call"], "LogException");
      const std::string trace = lines[i + 1]["message"];
      // Two line breaks at least, so the trace has to hold several lines and not just one.
      EXPECT_GE(std::count(trace.begin(), trace.end(), '\n'), 2) << trace;
    }
    EXPECT_EQ(found, forwarded ? 1u : 0u) << message;
  }

  // Destroying the backend removes its hook. The crash log is still owned by the world, so a hook
  // left behind would show up as a new line in its file.
  world.analytics.reset();
  engine::Log::Error("after the backend went");
  for (const auto& line : world.CrashLines()) EXPECT_NE(line.value("message", ""), "after the backend went");
}

// A crash-report log that logs an error of its own for every line it is given.
class LoggingCrashReportLog final : public platform::ICrashReportLog {
 public:
  // Logging from here re-enters the backend's hook on the same thread while the first line is
  // still being handed over. Without the thread-local guard each report would cause another,
  // without end.
  void Log(const std::string& message) override {
    lines.push_back(message);
    engine::Log::Error("crash-report log: queued " + message);
  }
  void LogException(const std::string&) override { ++exceptions; }
  void SetUserId(const std::string&) override {}

  std::vector<std::string> lines;
  int exceptions = 0;
};

TEST(FirebaseAnalyticsTest, ALineTheCrashReportLogItselfLogsIsNotHandedBackToIt) {
  World world;
  auto crashLog = std::make_shared<LoggingCrashReportLog>();
  // Replacing the backend also destroys the old one and its hook, so errors now go only to this
  // double.
  world.analytics = std::make_unique<FirebaseAnalytics>(world.logger, world.service, crashLog);
  engine::Log::Error("boom");
  EXPECT_EQ(crashLog->lines, std::vector<std::string>{"boom"});
  // One exception for "boom" alone: the nested error was dropped whole, with neither a line nor a
  // trace.
  EXPECT_EQ(crashLog->exceptions, 1);
  engine::Log::Error("again");
  EXPECT_EQ(crashLog->lines, (std::vector<std::string>{"boom", "again"})) << "the guard is let go after each line";
}

}  // namespace
}  // namespace KorvixGames::Firebase::Analytics::Wrappers
