#include <mutex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"
#include "foundation/app_analytics.h"
#include "platform/analytics/json_lines_sink_pump.h"
#include "services/analytics/analytics_test_world.h"

namespace KorvixGames {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using platform::testing::CallsNamed;
using platform::testing::ReadJsonLines;
using testing::AnalyticsBackendsWorld;
using testing::AttributionCredentials;

std::vector<std::string> Names(const std::vector<nlohmann::json>& lines, const char* call) {
  std::vector<std::string> names;
  for (const auto& line : CallsNamed(lines, call)) names.push_back(line["name"]);
  return names;
}

// The facade with both backends, as start-up builds it, over a whole run: what each stand-in
// receives, and that the secrets the run handles appear in no log line and no file it writes.
TEST(AnalyticsBackendsTest, TheFacadeFeedsBothBackendsAndNoSecretReachesALogOrAFile) {
  // Declared ahead of the world, so the settings exist before its members are built and are unset
  // only after they are destroyed.
  AttributionCredentials credentials;
  engine::LogCapture engineLog;
  AnalyticsBackendsWorld world;
  engine::Application::SetDevelopmentBuild(false);
  auto* kept = engine::GameObject::Create("Services");
  auto* pump = kept->AddComponent<platform::JsonLinesSinkPump>();
  pump->Add(world.service->Sink());
  pump->Add(world.crashLog->Sink());

  std::string token;
  std::mutex tokenMutex;
  world.service->AddTokenReceivedHandler([&](const std::string& received) {
    const std::lock_guard lock(tokenMutex);
    token = received;
  });
  ASSERT_TRUE(world.harness.Await(
      Firebase::Analytics::Wrappers::FirebaseInitializer::CheckFirebaseDependencies(world.service)));

  AppAnalytics app(world.logger);
  app.AddAnalyticsSystem(world.firebase);
  app.AddAnalyticsSystem(world.singular);
  app.Init();
  auto analytics = app.Analytics();
  // The sign-in answer must be in before the frames below run, since those frames carry it to the
  // backend on the main thread.
  world.service->WaitUntilIdle();
  ASSERT_GE(world.StepUntilSdkStarted(1), 0);

  analytics->SendEvent("level_up", {AnalyticsParameter("level", 3)});
  analytics->SetScreen("Shop");
  const std::string receipt = "receipt-of-the-store-" + std::string(40, 'r');
  analytics->LogPurchase("purchase", Product{"no_ads", "GPA.1", receipt, 2.99, "EUR", "2,99 €"}, true);
  analytics->LogAdImpression(0.01, "USD", "network-a", "unit-1", "placement-1");
  engine::Log::Error("something failed");
  // ServiceLines and SdkLines flush before they read, but the crash file is read below as it
  // stands, so the error has to be written out by this step.
  world.harness.GetRuntime().SetFocus(false);

  const auto service = world.ServiceLines();
  // SetScreen arrives as "screen_view" here and as "set_screen" in the SDK. The purchase and the
  // ad impression are missing because this backend overrides both calls with empty bodies.
  EXPECT_EQ(Names(service, "LogEvent"), (std::vector<std::string>{"kx_install", "level_up", "screen_view"}));
  EXPECT_EQ(CallsNamed(service, "SetUserProperty").front()["name"], "creation_date");
  const auto sdk = world.SdkLines();
  EXPECT_EQ(Names(sdk, "Event"), (std::vector<std::string>{"kx_install", "level_up", "set_screen"}));
  EXPECT_EQ(CallsNamed(sdk, "InAppPurchase").size(), 1u);
  EXPECT_EQ(CallsNamed(sdk, "AdRevenue").size(), 1u);
  bool crashReported = false;
  for (const auto& line : ReadJsonLines(world.crashLog->Sink()->File()))
    crashReported = crashReported || line.value("message", "") == "something failed";
  EXPECT_TRUE(crashReported) << "flushed on focus loss";

  {
    const std::lock_guard lock(tokenMutex);
    // An empty string is found in every text, so an empty token would fail each search below
    // without any leak.
    ASSERT_FALSE(token.empty());
  }
  const std::vector<std::string> secrets{AttributionCredentials::kKey, AttributionCredentials::kSecret, token, receipt};
  const std::string files = platform::testing::ReadEveryFile(world.harness.PersistentDataPath());
  for (const auto& secret : secrets) {
    EXPECT_THAT(files, Not(HasSubstr(secret)));
    for (const auto& entry : engineLog.Entries()) EXPECT_THAT(entry.message, Not(HasSubstr(secret)));
    for (const auto& line : world.logger->lines) EXPECT_THAT(line.message, Not(HasSubstr(secret)));
  }
}

}  // namespace
}  // namespace KorvixGames
