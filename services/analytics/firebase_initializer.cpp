/*
 * Asks the analytics service whether its dependencies are present, lets it repair them once, and
 * asks again before giving up. Success sets a process-wide flag and then adds the token and
 * message handlers, so a later call returns at the flag without adding a second pair. A failure
 * leaves the flag clear, and the next call goes through the whole check again.
 */
#include "services/analytics/firebase_initializer.h"

#include <string>

#include "engine/log.h"

namespace KorvixGames::Firebase::Analytics::Wrappers {

engine::Task<bool> FirebaseInitializer::CheckFirebaseDependencies(std::shared_ptr<platform::IAnalyticsService> service) {
  if (areDependenciesInitialized) co_return true;
  engine::Log::Info("Checking Firebase dependencies...");
  auto status = service->CheckDependencies();
  if (status == platform::DependencyStatus::Available) {
    engine::Log::Info("Firebase dependencies are available.");
  } else {
    engine::Log::Info("Firebase dependencies are not available; trying to fix them...");
    service->FixDependencies();
    // The result of the repair is taken from a second check, since FixDependencies gives nothing
    // back that is read here.
    status = service->CheckDependencies();
    if (status != platform::DependencyStatus::Available) {
      engine::Log::Error("Could not resolve all Firebase dependencies: " +
                         std::string(platform::DependencyStatusName(status)));
      co_return false;
    }
    engine::Log::Info("All Firebase dependencies were resolved.");
  }
  areDependenciesInitialized = true;
  SetupFirebaseCloudMessaging(*service);
  co_return true;
}

void FirebaseInitializer::SetupFirebaseCloudMessaging(platform::IAnalyticsService& service) {
  service.SetTokenRegistrationOnInitEnabled(true);
  // The token addresses this device's push messages: its value is never logged.
  service.AddTokenReceivedHandler([](const std::string&) { engine::Log::Info("Received Registration Token"); });
  service.AddMessageReceivedHandler(
      [](const platform::PushMessage& message) { engine::Log::Info("Received a new message from: " + message.from); });
}

}  // namespace KorvixGames::Firebase::Analytics::Wrappers
