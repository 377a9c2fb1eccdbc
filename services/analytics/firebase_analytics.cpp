#include "services/analytics/firebase_analytics.h"

#include <utility>

#include "engine/completion_source.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/spawn.h"
#include "services/analytics/firebase_initializer.h"
#include "services/analytics/stack_trace.h"

namespace KorvixGames::Firebase::Analytics::Wrappers {

namespace {

constexpr PackageLogTags kTag = PackageLogTags::Analytics;
// The hook's own frames (the hook, its std::function and the log's write) say nothing.
constexpr int kHookFrames = 3;

// Set while this thread hands a log line to the crash-report log: a line logged on the way there
// (by the crash-report log or anything it calls) is not handed over again, which would recurse
// without end.
thread_local bool forwardingLogLine = false;

void ForwardToCrashReportLog(platform::ICrashReportLog& crashReportLog, engine::LogType type, const std::string& message) {
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
  if (forwardingLogLine) return;
  forwardingLogLine = true;
  try {
    FirebaseAnalytics::HandleLog(crashReportLog, message, CurrentStackTrace(kHookFrames), type);
  } catch (...) {
    // The log call that got here must not fail because its report could not be made.
  }
  forwardingLogLine = false;
}

engine::Task<platform::SignInResult> SignIn(platform::IAnalyticsService& service) {
  // The service holds the only producer: if it drops the callback unanswered, the wait is dropped.
  engine::CompletionSource<platform::SignInResult> answer;
  auto task = answer.Task();
  service.SignInAnonymously([answer](platform::SignInResult result) mutable { answer.SetResult(std::move(result)); });
  return task;
}

}  // namespace

FirebaseAnalytics::FirebaseAnalytics(std::shared_ptr<ILogger> logger, std::shared_ptr<platform::IAnalyticsService> service,
                                     std::shared_ptr<platform::ICrashReportLog> crashReportLog)
    : logger(std::move(logger)), service_(std::move(service)), crashReportLog_(std::move(crashReportLog)) {
  // The hook holds the crash-report log itself: a line logged on another thread while this
  // object goes may still be on its way there.
  crashHook_ = engine::Log::AddHook([crashReportLog = crashReportLog_](engine::LogType type, const std::string& message) {
    ForwardToCrashReportLog(*crashReportLog, type, message);
  });
}

FirebaseAnalytics::~FirebaseAnalytics() { engine::Log::RemoveHook(crashHook_); }

void FirebaseAnalytics::HandleLog(platform::ICrashReportLog& crashReportLog, const std::string& message,
                                  const std::string& stackTrace, engine::LogType type) {
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
  crashReportLog.Log(message);
  crashReportLog.LogException(stackTrace);
}

void FirebaseAnalytics::Initialize() {
  engine::Spawn(InitializeAsync(std::weak_ptr<void>(alive_)), "FirebaseAnalytics.Initialize");
}

engine::Task<void> FirebaseAnalytics::InitializeAsync(std::weak_ptr<void> alive) {
  service_->SetAnalyticsCollectionEnabled(true);
  eventParameters.clear();
  eventParameters.reserve(kEventParametersCapacity);
  if (auto user = service_->CurrentUser()) {
    initialized = true;
    SetUserId(*user);
  } else {
    auto signIn = SignIn(*service_);
    const platform::SignInResult result = co_await signIn;
    if (alive.expired()) co_return;
    Answered(result);
  }
  if (!initialized) co_return;

  auto check = FirebaseInitializer::CheckFirebaseDependencies(service_);
  co_await check;
  if (alive.expired()) co_return;
  ready_ = true;
  std::deque<HeldCall> held;
  held.swap(heldCalls_);
  for (const auto& call : held) Send(call);
}

void FirebaseAnalytics::Answered(const platform::SignInResult& result) {
  switch (result.kind) {
    case platform::SignInResult::Kind::Canceled:
      engine::Log::Error("SignInAnonymouslyAsync was canceled.");
      return;
    case platform::SignInResult::Kind::Faulted:
      engine::Log::Error("SignInAnonymouslyAsync encountered an error: " + result.error);
      // Offline: the service holds the events until it can send them.
      if (result.error.find(OFFLINE_ERROR) != std::string::npos) initialized = true;
      return;
    case platform::SignInResult::Kind::Succeeded:
      // Before the notice, so a listener that asks for the user id gets it.
      initialized = true;
      SetUserId(result.user);
      return;
  }
}

void FirebaseAnalytics::SetUserId(const platform::AnalyticsUser& user) {
  engine::Log::Info("User signed in successfully: " + user.displayName + " (" + user.userId + ")");
  service_->SetUserId(user.userId);
  crashReportLog_->SetUserId(user.userId);
  onUserIdChanged_.Invoke(user.userId);
}

std::string FirebaseAnalytics::GetUserId() const {
  if (!initialized) return "";
  const auto user = service_->CurrentUser();
  return user ? user->userId : "";
}

void FirebaseAnalytics::SendEvent(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters) {
  // Once ready, nothing is copied on the way.
  if (ready_) {
    SendNow(eventType, parameters);
    return;
  }
  Submit({HeldCall::Kind::Event, eventType, parameters, ""});
}

void FirebaseAnalytics::SetUserProperty(const std::string& propertyName, const std::string& propertyValue) {
  Submit({HeldCall::Kind::UserProperty, propertyName, {}, propertyValue});
}

void FirebaseAnalytics::SetScreen(const std::string& screenName) {
  // The scene the player was in when the screen showed, not the one when the call leaves.
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  Submit({HeldCall::Kind::Screen, screenName, {}, scene ? scene->Name() : ""});
}

void FirebaseAnalytics::Submit(HeldCall call) {
  if (ready_) {
    Send(call);
    return;
  }
  heldCalls_.push_back(std::move(call));
  if (heldCalls_.size() <= kMaxHeldCalls) return;
  heldCalls_.pop_front();
  if (!warnedAboutDroppedCalls_) {
    warnedAboutDroppedCalls_ = true;
    logger->LogWarning(kTag, "Analytics is not initialized and holds " + std::to_string(kMaxHeldCalls) +
                                 " calls; the oldest are dropped from now on");
  }
}

void FirebaseAnalytics::Send(const HeldCall& call) {
  switch (call.kind) {
    case HeldCall::Kind::Event:
      SendNow(call.name, call.parameters);
      return;
    case HeldCall::Kind::UserProperty:
      logger->Log(kTag, "Setting user property " + call.name + " to " + call.value);
      try {
        service_->SetUserProperty(call.name, call.value);
      } catch (const std::exception& e) {
        logger->LogError(kTag, e.what());
      }
      return;
    case HeldCall::Kind::Screen:
      SendNow(platform::IAnalyticsService::kEventScreenView,
              {AnalyticsParameter(platform::IAnalyticsService::kParameterScreenName, call.name),
               AnalyticsParameter(platform::IAnalyticsService::kParameterScreenClass, call.value)});
      return;
  }
}

void FirebaseAnalytics::SendNow(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters) {
  eventParameters.clear();
  for (const auto& parameter : parameters) {
    switch (parameter.parameterType) {
      case ParameterType::STRING: eventParameters.push_back({parameter.parameterKey, parameter.StringValue()}); break;
      case ParameterType::DOUBLE: eventParameters.push_back({parameter.parameterKey, parameter.DoubleValue()}); break;
      default: break;  // a kind the service does not know is left out; the rest still goes
    }
  }
  try {
    service_->LogEvent(eventType, eventParameters);
  } catch (const std::exception& e) {
    logger->LogError(kTag, e.what());
  }
}

}  // namespace KorvixGames::Firebase::Analytics::Wrappers
