#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/log.h"
#include "engine/task.h"
#include "foundation/i_analytics_system.h"
#include "foundation/i_logger.h"
#include "platform/analytics/analytics_service.h"
#include "platform/analytics/crash_report_log.h"

namespace KorvixGames::Firebase::Analytics::Wrappers {

// The first analytics backend: signs the player in anonymously, publishes the user id, sends
// events, screens and user properties to the analytics service, and forwards every error and
// exception the engine logs, from any thread, to the crash-report log.
//
// Calls made before the sign-in has answered wait in one queue, in order, each with a copy of
// what it was given; they leave together once the backend is initialised. A run that never
// initialises (the sign-in cancelled or failed other than offline) holds at most kMaxHeldCalls,
// dropping the oldest with one warning. Main thread, but for the log hook.
class FirebaseAnalytics : public IAnalyticsSystem {
 public:
  static constexpr const char* OFFLINE_ERROR = "network error";
  static constexpr std::size_t kMaxHeldCalls = 1000;
  static constexpr std::size_t kEventParametersCapacity = 16;

  // Hooks the engine log at once; the hook goes with this object.
  FirebaseAnalytics(std::shared_ptr<ILogger> logger, std::shared_ptr<platform::IAnalyticsService> service,
                    std::shared_ptr<platform::ICrashReportLog> crashReportLog);
  ~FirebaseAnalytics() override;
  FirebaseAnalytics(const FirebaseAnalytics&) = delete;
  FirebaseAnalytics& operator=(const FirebaseAnalytics&) = delete;

  // Starts initialisation and returns at once.
  void Initialize() override;
  void SendEvent(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters) override;
  void SetUserProperty(const std::string& propertyName, const std::string& propertyValue) override;
  void SetScreen(const std::string& screenName) override;
  // The attribution backend reports purchases and ad revenue; this one does not.
  void LogPurchase(const std::string&, const Product&) override {}
  void LogAdImpression(double, const std::string&, const std::string&, const std::string&, const std::string&) override {}

  // The signed-in user's id once initialised, else "".
  virtual std::string GetUserId() const;
  // Raised on the main thread with the user id once the player is signed in.
  engine::EventView<std::string>& OnUserIdChanged() { return onUserIdChanged_; }

  bool IsInitialized() const { return initialized; }
  std::size_t HeldCallCount() const { return heldCalls_.size(); }

  // Errors and exceptions go to the crash-report log as a line and as a non-fatal exception
  // carrying the stack trace; other kinds are ignored.
  static void HandleLog(platform::ICrashReportLog& crashReportLog, const std::string& message,
                        const std::string& stackTrace, engine::LogType type);

 private:
  struct HeldCall {
    enum class Kind { Event, UserProperty, Screen };
    Kind kind;
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    std::string value;  // the property's value, or the screen's scene
  };

  engine::Task<void> InitializeAsync(std::weak_ptr<void> alive);
  void Answered(const platform::SignInResult& result);
  void SetUserId(const platform::AnalyticsUser& user);
  void Submit(HeldCall call);
  void Send(const HeldCall& call);
  void SendNow(const std::string& eventType, const std::vector<AnalyticsParameter>& parameters);

  std::shared_ptr<ILogger> logger;
  std::shared_ptr<platform::IAnalyticsService> service_;
  std::shared_ptr<platform::ICrashReportLog> crashReportLog_;
  engine::Log::HookId crashHook_ = 0;

  bool initialized = false;
  // Initialised and past the dependency check: calls go out as they come.
  bool ready_ = false;
  std::vector<platform::EventParameter> eventParameters;
  std::deque<HeldCall> heldCalls_;
  bool warnedAboutDroppedCalls_ = false;
  engine::Event<std::string> onUserIdChanged_;
  // Read by the initialisation after each wait: it touches nothing once this object is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace KorvixGames::Firebase::Analytics::Wrappers
