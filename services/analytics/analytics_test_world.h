#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/test_harness.h"
#include "foundation/fake_logger.h"
#include "platform/analytics/json_lines_test_support.h"
#include "platform/analytics/local_analytics_service.h"
#include "platform/analytics/local_attribution_sdk.h"
#include "platform/analytics/local_crash_report_log.h"
#include "platform/service_fault.h"
#include "services/analytics/firebase_analytics.h"
#include "services/analytics/firebase_initializer.h"
#include "services/analytics/singular_analytics.h"

namespace KorvixGames::testing {

// Attribution credentials of the right form, set as the settings the build reads, for the life
// of the object.
class AttributionCredentials {
 public:
  static constexpr const char* kKey = "plumvale_test_key_20";
  static constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";

  AttributionCredentials(const std::string& key = kKey, const std::string& secret = kSecret) {
    Set("PLUMVALE_ATTRIBUTION_SDK_KEY", key);
    Set("PLUMVALE_ATTRIBUTION_SDK_SECRET", secret);
  }
  ~AttributionCredentials() {
    ::unsetenv("PLUMVALE_ATTRIBUTION_SDK_KEY");
    ::unsetenv("PLUMVALE_ATTRIBUTION_SDK_SECRET");
  }
  AttributionCredentials(const AttributionCredentials&) = delete;
  AttributionCredentials& operator=(const AttributionCredentials&) = delete;

 private:
  static void Set(const char* name, const std::string& value) {
    if (value.empty()) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value.c_str(), 1);
    }
  }
};

// Both analytics backends over the stand-ins, on a headless engine whose folders are the test's.
struct AnalyticsBackendsWorld {
  AnalyticsBackendsWorld() { Firebase::Analytics::Wrappers::FirebaseInitializer::ResetForTests(); }
  ~AnalyticsBackendsWorld() {
    Firebase::Analytics::Wrappers::FirebaseInitializer::ResetForTests();
    platform::ServiceFault::ResetForTests();
  }

  // Runs frames until the attribution SDK has started (at most `seconds` of frame time); the
  // frame time that took, or a negative number when it did not start.
  double StepUntilSdkStarted(double seconds) {
    double elapsed = 0;
    while (!sdk->IsStarted() && elapsed < seconds) {
      harness.Step();
      elapsed += harness.FrameTime();
    }
    return sdk->IsStarted() ? elapsed : -1;
  }
  std::vector<nlohmann::json> SdkLines() {
    sdk->Flush();
    return platform::testing::ReadJsonLines(sdk->Sink()->File());
  }
  std::vector<nlohmann::json> ServiceLines() {
    service->Sink()->Flush();
    return platform::testing::ReadJsonLines(service->Sink()->File());
  }

  engine::TestHarness harness;
  std::shared_ptr<plumtest::FakeLogger> logger = std::make_shared<plumtest::FakeLogger>();
  std::shared_ptr<platform::LocalAnalyticsService> service = std::make_shared<platform::LocalAnalyticsService>();
  std::shared_ptr<platform::LocalCrashReportLog> crashLog = std::make_shared<platform::LocalCrashReportLog>();
  std::shared_ptr<platform::LocalAttributionSdk> sdk = std::make_shared<platform::LocalAttributionSdk>();
  std::shared_ptr<Firebase::Analytics::Wrappers::FirebaseAnalytics> firebase =
      std::make_shared<Firebase::Analytics::Wrappers::FirebaseAnalytics>(logger, service, crashLog);
  std::shared_ptr<SingularAnalytics::SingularAnalytics> singular =
      std::make_shared<SingularAnalytics::SingularAnalytics>(logger, sdk, firebase);
};

}  // namespace KorvixGames::testing
