#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/subscription.h"
#include "engine/task.h"
#include "foundation/logger_config.h"

namespace platform {
class IAnalyticsService;
class ICrashReportLog;
class IAttributionSdk;
class IRemoteConfigService;
class IAdSdk;
class INotificationPlatform;
class IStoreReview;
class IBillingService;
class UrlOpener;
}  // namespace platform
namespace QAToolsPanel {
class DebugConsole;
}

namespace KorvixGames {
class ILogger;
class ApplicationStateRelay;
class Credits;
namespace Database {
class IDatabaseProvider;
}
}  // namespace KorvixGames

namespace KXUnity::Events {
class KXEvent;
}
namespace Plumvale2::IAP {
class ShopService;
}
namespace Plumvale2::OffGameTimer {
class GameStateOnClosing;
}
namespace GameEconomy {
class SaveCheckpoint;
}
namespace Plumvale2 {

class AnswerGDPREvent;

// Where start-up stopped: the step's name and what went wrong.
struct StartupFailure {
  std::string step;
  std::string message;
};

// The start-up object: the one place that creates the game's services and registers them in
// ServiceLocator::GameServices, one step after the other, then passes the consent gate, builds
// the game modules and opens "GameScene". Its object is kept across scene loads for the run.
class AppInitializer final : public engine::Component {
 public:
  static constexpr const char* kTag = "AppInitializer";
  static constexpr const char* kDatabaseName = "GameDatabase";
  static constexpr const char* kSessionsPreference = "kx_cumulative_sessions";
  static constexpr const char* kSessionsProperty = "cumulative_sessions";
  static constexpr const char* kServiceCheckFailed = "Could not start Firebase, closing App";
  static constexpr double kDatabasePauseSeconds = 0.2;

  // The outside services' stand-ins; tests hand in their own.
  struct Platforms {
    std::shared_ptr<platform::IAnalyticsService> analytics;
    std::shared_ptr<platform::ICrashReportLog> crashLog;
    std::shared_ptr<platform::IAttributionSdk> attribution;
    std::shared_ptr<platform::IRemoteConfigService> remoteConfig;  // none: the shipped defaults
    std::function<std::shared_ptr<platform::IAdSdk>()> adSdk;
    std::shared_ptr<platform::INotificationPlatform> notifications;
    std::shared_ptr<platform::IStoreReview> review;
    std::shared_ptr<platform::IBillingService> billing;
    // The system browser (the survey's page and the QA tools' mail export open there too); none:
    // pages show in the game only.
    std::shared_ptr<platform::UrlOpener> urlOpener;
    // The local stand-ins the game runs on.
    static Platforms Local();
  };

  // The consent platform as start-up sees it (by default the CMP module's).
  struct ConsentGate {
    bool useLegacyGDPRFlow = false;
    std::function<bool()> flowFinished;
    std::function<bool()> platformInCharge;
    static ConsentGate FromCMP();
  };

  struct Options {
    double databasePauseSeconds = kDatabasePauseSeconds;
    // A failed start quits the application at once (headless runs); otherwise the start-up
    // scene's error screen waits for its Quit button.
    bool quitOnFailure = false;
  };

  AppInitializer(KorvixGames::LoggerConfig loggerConfig, Platforms platforms, ConsentGate consent, Options options);
  ~AppInitializer() override;

  bool IsGameStarted() const { return isGameStarted; }
  const std::optional<StartupFailure>& Failure() const { return failure; }
  // The step under way, or the last one run.
  const std::string& CurrentStep() const { return currentStep; }
  engine::EventView<const StartupFailure&>& Failed() { return failed; }

  // The process's exit status so far: non-zero once a start-up of this run has failed.
  static int ExitCode();
  static void ResetForTests();

  // The end of the run, once the game has been asked to quit: the quit handlers queue their
  // saves (runtime.Quit()), then the database workers drain them and stop.
  static void FinishQuit(const std::function<void()>& quitRuntime);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

 private:
  static engine::Task<void> WaitForConsentFlow(engine::Handle<AppInitializer> self, std::stop_token token);
  static engine::Task<void> InitializeGame(engine::Handle<AppInitializer> self);
  engine::Task<void> InitServices();
  engine::Task<void> InitTimers();
  void SetCumulativeSessions();
  engine::Task<void> InitAsyncServices();
  engine::Task<void> InitializeKXAds();
  engine::Task<void> StartGame();
  engine::Task<void> InitGameModules();
  void RegisterGameScreens();
  static engine::Task<void> AnswerGDPR(engine::Handle<AppInitializer> self);
  void OnAnswerGDPR(const AnswerGDPREvent* event);
  void OnGameStarted();
  void Fail(const std::string& message);
  void Step(std::string name);

  KorvixGames::LoggerConfig loggerConfig;
  Platforms platforms;
  ConsentGate consent;
  Options options;

  std::shared_ptr<KorvixGames::ILogger> logger;
  std::shared_ptr<KorvixGames::Database::IDatabaseProvider> databaseProvider;
  KorvixGames::ApplicationStateRelay* relay = nullptr;
  std::shared_ptr<Plumvale2::OffGameTimer::GameStateOnClosing> sessionEnd;
  std::shared_ptr<KorvixGames::Credits> wallet;
  std::shared_ptr<Plumvale2::IAP::ShopService> shop;
  std::unique_ptr<::GameEconomy::SaveCheckpoint> checkpoint;
  std::vector<engine::Subscription> walletSubscriptions;
  // Development builds: the log from the start of the run, for the QA tools' console.
  std::shared_ptr<QAToolsPanel::DebugConsole> debugConsole;

  bool isGameStarted = false;
  // Set by the first consent answer (or the gate), before the modules are built: a second
  // answer meanwhile must not start the game again.
  bool isGameStarting = false;
  bool listening = false;
  std::string currentStep;
  std::optional<StartupFailure> failure;
  engine::Event<const StartupFailure&> failed;
  static inline int exitCode = 0;
};

}  // namespace Plumvale2
