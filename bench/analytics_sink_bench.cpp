// What one analytics event costs the main thread once the backends are up: the event goes to the
// analytics and attribution stand-ins, whose sinks only buffer it; the disk is written by their
// writer threads, asked once per frame. Goal: under 5 µs per event.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/test_harness.h"
#include "foundation/analytics_parameter.h"
#include "foundation/fake_logger.h"
#include "platform/analytics/json_lines_sink.h"
#include "platform/analytics/local_analytics_service.h"
#include "platform/analytics/local_attribution_sdk.h"
#include "platform/analytics/local_crash_report_log.h"
#include "services/analytics/firebase_analytics.h"
#include "services/analytics/firebase_initializer.h"

namespace {

using KorvixGames::AnalyticsParameter;
using KorvixGames::Firebase::Analytics::Wrappers::FirebaseAnalytics;
using KorvixGames::Firebase::Analytics::Wrappers::FirebaseInitializer;

constexpr int kEventsPerFrame = 16;
// Every so many events the clock stops while the writer catches up, as it would between the
// frames of a real game: a writer left behind by a loop of nothing but events would make the
// sink drop lines, and dropping is cheaper than buffering.
constexpr int kEventsPerCatchUp = 1024;

template <typename Flush>
void EndOfFrame(benchmark::State& state, int sent, platform::JsonLinesSink& sink, Flush&& flush) {
  if (sent % kEventsPerFrame == 0) sink.RequestFlush();
  if (sent % kEventsPerCatchUp == 0) {
    state.PauseTiming();
    flush();
    state.ResumeTiming();
  }
}

// An event as the economy sends them: a name and a handful of texts and numbers.
const std::vector<AnalyticsParameter>& TypicalParameters() {
  static const std::vector<AnalyticsParameter> parameters{
      AnalyticsParameter("branch", "tier_2_branch_5"), AnalyticsParameter("level", 125),
      AnalyticsParameter("cost", 1.25e12),             AnalyticsParameter("currency", "SC"),
      AnalyticsParameter("placement", "upgrade_panel")};
  return parameters;
}

void BM_AnalyticsBackendEvent(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  FirebaseInitializer::ResetForTests();
  engine::TestHarness harness;
  auto service = std::make_shared<platform::LocalAnalyticsService>();
  auto crashLog = std::make_shared<platform::LocalCrashReportLog>();
  FirebaseAnalytics analytics(std::make_shared<plumtest::FakeLogger>(), service, crashLog);
  analytics.Initialize();
  service->WaitUntilIdle();
  harness.Step();
  if (!analytics.IsInitialized()) state.SkipWithError("the backend did not initialise");

  int sent = 0;
  for (auto _ : state) {
    analytics.SendEvent("upgrade_branch", TypicalParameters());
    EndOfFrame(state, ++sent, *service->Sink(), [&] { service->Sink()->Flush(); });
  }
  service->Sink()->Flush();
  if (service->Sink()->DroppedLines() > 0) state.SkipWithError("the sink dropped lines");
  state.SetItemsProcessed(state.iterations());
  FirebaseInitializer::ResetForTests();
}
BENCHMARK(BM_AnalyticsBackendEvent)->Unit(benchmark::kMicrosecond);

void BM_AttributionSdkEvent(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  engine::TestHarness harness;
  platform::LocalAttributionSdk sdk;
  sdk.Start({"plumvale_bench_key_0", "0123456789abcdef0123456789abcdef", false});
  const std::map<std::string, platform::AttributeValue> attributes{
      {"branch", std::string("tier_2_branch_5")}, {"level", 125.0}, {"cost", 1.25e12}, {"currency", std::string("SC")}};
  int sent = 0;
  for (auto _ : state) {
    sdk.Event("upgrade_branch", attributes);
    EndOfFrame(state, ++sent, *sdk.Sink(), [&] { sdk.Flush(); });
  }
  sdk.Flush();
  if (sdk.Sink()->DroppedLines() > 0) state.SkipWithError("the sink dropped lines");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AttributionSdkEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
