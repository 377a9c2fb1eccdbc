/*
 * Drives the attribution backend in a stepped test engine beside a local analytics service, and
 * reads back the calls the SDK recorded. The table test holds the sign-in answer and steps frames
 * to find out when the SDK starts. A fixture with a started SDK covers the recorded payloads and
 * the host object. The last test supplies a malformed secret and expects neither a start nor a
 * recorded call.
 */
#include "services/analytics/singular_analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log_capture.h"
#include "platform/analytics/attribution_sdk_component.h"
#include "services/analytics/analytics_test_world.h"

namespace KorvixGames::SingularAnalytics {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using KorvixGames::testing::AnalyticsBackendsWorld;
using KorvixGames::testing::AttributionCredentials;
using platform::LocalAnalyticsService;
using platform::testing::CallsNamed;
using SignInAnswer = LocalAnalyticsService::SignInAnswer;

TEST(SingularAnalyticsTest, TheSdkStartsOnceTheUserIdIsKnownOrAfterThirtySecondsOfFrameTime) {
  struct Case {
    const char* name;
    SignInAnswer answer;
    double answerAt;
    double startAt;
    bool userIdAtStart;
    bool userIdAtEnd;
  };
  // The start falls at the arrival of an id or at the 30 s limit, whichever is earlier. An answer
  // at 2 s starts the SDK at 2; a network error brings no id, so the limit decides; an answer at
  // 40 s comes ten seconds after the start, so only the id at the end is filled.
  const std::vector<Case> cases{
      {"signed in after 2 s", SignInAnswer::Success, 2, 2, true, true},
      {"offline first run", SignInAnswer::NetworkError, 1, 30, false, false},
      {"signed in only after the wait", SignInAnswer::Success, 40, 30, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AttributionCredentials credentials;
    AnalyticsBackendsWorld world;
    world.service->Script({c.answer, {}, LocalAnalyticsService::AnswerThread::Worker});
    // Held before Initialize, so that the worker's answer cannot come ahead of answerAt.
    world.service->HoldSignIn();
    world.firebase->Initialize();
    world.singular->Initialize();

    double elapsed = 0;
    double startedAt = -1;
    std::string userIdAtStart;
    bool answered = false;
    // The latest answer is released at 40 s, which leaves about five more seconds of frames for
    // its id to arrive.
    while (elapsed < 45) {
      if (!answered && elapsed >= c.answerAt) {
        answered = true;
        world.service->ReleaseSignIn();
        // The answer comes from a worker thread. Waiting for it here keeps the measured start from
        // depending on how fast that thread runs.
        world.service->WaitUntilIdle();
      }
      world.harness.Step();
      elapsed += world.harness.FrameTime();
      // A negative startedAt means not started yet, so the time and the id are taken once, on the
      // first frame that shows the SDK running.
      if (startedAt < 0 && world.sdk->IsStarted()) {
        startedAt = elapsed;
        userIdAtStart = world.singular->UserId();
      }
    }
    ASSERT_GE(startedAt, c.startAt);
    // Time is measured in whole frames, so the start may be seen a little after startAt; 0.1 s
    // allows for that.
    EXPECT_LT(startedAt, c.startAt + 0.1);
    const std::string userId = world.service->CurrentUser() ? world.service->CurrentUser()->userId : "";
    EXPECT_EQ(userIdAtStart, c.userIdAtStart ? userId : "");
    EXPECT_EQ(world.singular->UserId(), c.userIdAtEnd ? userId : "");
    // The comparisons above would also hold with both sides empty, so this makes sure that a case
    // expecting an id at the end really had a signed-in user.
    EXPECT_FALSE(userId.empty() && c.userIdAtEnd);

    const auto lines = world.SdkLines();
    ASSERT_FALSE(lines.empty());
    // InitializeAsync sets the user id before it starts the SDK, yet Start is the first line: the
    // SDK holds the early call and records it afterwards.
    EXPECT_EQ(lines.front()["call"], "Start");
    EXPECT_EQ(CallsNamed(lines, "SetCustomUserId").back()["userId"], world.singular->UserId());
  }
}

// A started SDK behind a signed-in backend.
class StartedSingularTest : public ::testing::Test {
 protected:
  // The sign-in is finished before any frame is stepped, so the id ends the wait early and one
  // second of frames is enough. A late start is reported with ADD_FAILURE because the fatal ASSERT
  // macros cannot be used in a constructor.
  StartedSingularTest() {
    world.firebase->Initialize();
    world.singular->Initialize();
    world.service->WaitUntilIdle();
    if (world.StepUntilSdkStarted(1) < 0) ADD_FAILURE() << "the SDK did not start";
  }

  // Declared ahead of world, so the credentials exist before the world is built and until after it
  // is destroyed.
  AttributionCredentials credentials;
  AnalyticsBackendsWorld world;
};

TEST_F(StartedSingularTest, AnEventsAttributesAreAMapWhereARepeatedKeyKeepsItsLaterValue) {
  world.singular->SendEvent("upgrade", {AnalyticsParameter("level", 1), AnalyticsParameter("level", 2),
                                        AnalyticsParameter("branch", "oak")});
  world.singular->SetScreen("Shop");
  const auto events = CallsNamed(world.SdkLines(), "Event");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "upgrade");
  EXPECT_EQ(events[0]["attributes"], (nlohmann::json{{"branch", "oak"}, {"level", 2.0}}));
  EXPECT_EQ(events[1]["name"], "set_screen");
  // Only screen_name is left, which shows that the attributes of the upgrade event were cleared
  // from the shared map.
  EXPECT_EQ(events[1]["attributes"], (nlohmann::json{{"screen_name", "Shop"}}));
}

TEST_F(StartedSingularTest, APurchaseGoesWithoutItsReceiptAndAdRevenueWithItsFields) {
  Product product{"no_ads", "GPA.1234", "receipt-payload-that-stays-with-the-store", 2.99, "EUR", "2,99 €"};
  world.singular->LogPurchase("purchase", product);
  world.singular->LogAdImpression(0.012, "USD", "network-a", "unit-1", "placement-1");
  const auto lines = world.SdkLines();
  const auto purchase = CallsNamed(lines, "InAppPurchase");
  ASSERT_EQ(purchase.size(), 1u);
  EXPECT_EQ(purchase[0]["productId"], "no_ads");
  EXPECT_EQ(purchase[0]["transactionId"], "GPA.1234");
  EXPECT_EQ(purchase[0]["revenue"], 2.99);
  EXPECT_EQ(purchase[0]["currency"], "EUR");
  EXPECT_EQ(purchase[0]["restored"], false);
  const auto revenue = CallsNamed(lines, "AdRevenue");
  ASSERT_EQ(revenue.size(), 1u);
  // Compared as a whole object, so an additional or missing field fails as well as a wrong value.
  EXPECT_EQ(revenue[0], (nlohmann::json{{"call", "AdRevenue"},
                                        {"network", "network-a"},
                                        {"currency", "USD"},
                                        {"revenue", 0.012},
                                        {"placementId", "placement-1"},
                                        {"adUnitId", "unit-1"}}));
  // Searches every file below the data folder, so the receipt would be found outside the purchase
  // line too.
  EXPECT_THAT(platform::testing::ReadEveryFile(world.harness.PersistentDataPath()),
              Not(HasSubstr("receipt-payload-that-stays-with-the-store")));
}

TEST_F(StartedSingularTest, TheSdkComponentLivesOnAHostKeptAcrossSceneLoads) {
  engine::GameObject* host = world.singular->Host();
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->IsKeptAcrossLoads());
  // The host was switched off while the component was configured, so being active here shows that
  // its state was given back.
  EXPECT_TRUE(host->ActiveSelf());
  auto* component = host->GetComponent<platform::AttributionSdkComponent>();
  ASSERT_NE(component, nullptr);
  EXPECT_FALSE(component->InitializeOnAwake);
  EXPECT_FALSE(component->EnableLogging);
  EXPECT_EQ(component->Sdk(), world.sdk);
}

TEST(SingularAnalyticsCredentialsTest, CredentialsThatAreNotWellFormedKeepTheSdkOffWithOneWarningAndNoValueShown) {
  const std::string badSecret = "not-a-secret-but-private-all-the-same";
  // The key is the usual one and only the secret is malformed, so the warning has to name the
  // secret's setting.
  AttributionCredentials credentials(AttributionCredentials::kKey, badSecret);
  AnalyticsBackendsWorld world;
  engine::LogCapture log;
  world.firebase->Initialize();
  world.singular->Initialize();
  world.service->WaitUntilIdle();
  // The finished sign-in ends the wait for an id early, so one second covers the attempt to start.
  world.harness.StepSeconds(1);
  // Sent while the SDK is off; the empty call list at the end shows that this event was not
  // recorded either.
  world.singular->SendEvent("ignored", {});
  EXPECT_FALSE(world.sdk->IsStarted());
  ASSERT_EQ(log.Count(engine::LogType::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "attribution_sdk_secret is not a well-formed secret"));
  for (const auto& entry : log.Entries()) {
    EXPECT_THAT(entry.message, Not(HasSubstr(badSecret)));
    EXPECT_THAT(entry.message, Not(HasSubstr(AttributionCredentials::kKey)));
  }
  EXPECT_TRUE(world.SdkLines().empty());
}

}  // namespace
}  // namespace KorvixGames::SingularAnalytics
