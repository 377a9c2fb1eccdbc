#pragma once

#include <atomic>
#include <memory>

#include "engine/task.h"
#include "platform/analytics/analytics_service.h"

namespace KorvixGames::Firebase::Analytics::Wrappers {

// The analytics service's start-up check: makes sure its native dependencies are present (fixing
// them once if not), remembers success for the rest of the process, and turns on push-token
// registration. Start-up quits when it yields false; later callers get true at once.
class FirebaseInitializer {
 public:
  FirebaseInitializer() = delete;

  static engine::Task<bool> CheckFirebaseDependencies(std::shared_ptr<platform::IAnalyticsService> service);
  static bool AreDependenciesInitialized() { return areDependenciesInitialized.load(); }

  // Tests only: the next check asks the service again.
  static void ResetForTests() { areDependenciesInitialized = false; }

 private:
  static void SetupFirebaseCloudMessaging(platform::IAnalyticsService& service);

  static inline std::atomic<bool> areDependenciesInitialized = false;
};

}  // namespace KorvixGames::Firebase::Analytics::Wrappers
