/*
 * Checks the local attribution SDK by its files and log: what is held before the start, what a
 * refused start drops, which fields each call writes, and that key and secret appear nowhere. The
 * last test runs it through its component in a stepped scene. Since an SDK object can be started
 * only once, tests that need another outcome build their own instead of using the fixture's.
 */
#include "platform/analytics/local_attribution_sdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "platform/analytics/attribution_sdk_component.h"
#include "platform/analytics/json_lines_test_support.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::CallsNamed;
using testing::ReadJsonLines;

// Exactly 20 allowed characters, and below it 32 lower-case hexadecimal digits, so both pass the
// form checks. Changing either length makes each successful start here fail.
constexpr const char* kKey = "plumvale_test_key_20";
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";

class LocalAttributionSdkTest : public ::testing::Test {
 protected:
  std::vector<nlohmann::json> Lines() {
    sdk.Flush();
    return ReadJsonLines(sdk.Sink()->File());
  }

  // The harness must come before the SDK: members are built in this order, and the SDK's
  // constructor reads the persistent data path.
  engine::TestHarness harness;
  LocalAttributionSdk sdk;
};

TEST_F(LocalAttributionSdkTest, CallsBeforeTheStartAreHeldAndWrittenAfterItOldestDroppedPastTheCap) {
  // With a cap of 1000 this sends e0 to e1004, and the five oldest, e0 to e4, are dropped.
  for (std::size_t n = 0; n < LocalAttributionSdk::kMaxHeldCalls + 5; ++n) sdk.Event("e" + std::to_string(n), {});
  sdk.Flush();
  EXPECT_FALSE(std::filesystem::exists(sdk.Sink()->File())) << "nothing is written before the start";

  ASSERT_TRUE(sdk.Start({kKey, kSecret, false}));
  sdk.SetCustomUserId("u1");
  const auto lines = Lines();
  // The 1000 held events plus the Start line and the user id call: 1002.
  ASSERT_EQ(lines.size(), LocalAttributionSdk::kMaxHeldCalls + 2);
  EXPECT_EQ(lines.front()["call"], "Start");
  // Index 0 is the Start line, so the oldest surviving event is at 1 and the newest, e1004, at
  // 1000.
  EXPECT_EQ(lines[1]["name"], "e5");
  EXPECT_EQ(lines[LocalAttributionSdk::kMaxHeldCalls]["name"], "e1004");
  EXPECT_EQ(lines.back()["userId"], "u1");
}

TEST_F(LocalAttributionSdkTest, WithoutAWellFormedKeyAndSecretItDoesNotStartAndOneWarningNamesTheSetting) {
  struct Case {
    std::string key;
    std::string secret;
    std::vector<std::string> named;
    std::vector<std::string> notNamed;
  };
  // The third key has the right length but contains spaces, and the fourth secret has the right
  // length but upper-case letters, so these rows test the characters alone.
  const std::vector<Case> cases{
      {"", kSecret, {"attribution_sdk_key is not set"}, {"attribution_sdk_secret"}},
      {"short-key", kSecret, {"attribution_sdk_key is not a well-formed key"}, {"attribution_sdk_secret"}},
      {"plumvale test key 20", kSecret, {"attribution_sdk_key is not a well-formed key"}, {"attribution_sdk_secret"}},
      {kKey, "0123456789ABCDEF0123456789ABCDEF", {"attribution_sdk_secret is not a well-formed secret"}, {"attribution_sdk_key"}},
      {kKey, "", {"attribution_sdk_secret is not set"}, {"attribution_sdk_key"}},
      {"", "", {"attribution_sdk_key is not set", "attribution_sdk_secret is not set"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + " / " + c.secret);
    // All cases use the same file path, so a line written by one of them would also show up in the
    // cases after it.
    LocalAttributionSdk refused;
    refused.Event("before", {});
    engine::LogCapture log;
    EXPECT_FALSE(refused.Start({c.key, c.secret, true}));
    // Good settings do not help after a refusal. This second attempt must not warn either, as the
    // count below allows one warning for both.
    EXPECT_FALSE(refused.Start({kKey, kSecret, true})) << "the run's one start is spent";
    // One event comes before the refusal and one after it, covering both the cleared queue and the
    // calls dropped later.
    refused.Event("after", {});
    refused.Flush();
    EXPECT_TRUE(ReadJsonLines(refused.Sink()->File()).empty());

    ASSERT_EQ(log.Count(engine::LogType::Warning), 1u);
    const std::string warning = log.Entries().front().message;
    for (const auto& fragment : c.named) EXPECT_THAT(warning, HasSubstr(fragment));
    for (const auto& fragment : c.notNamed) EXPECT_THAT(warning, Not(HasSubstr(fragment)));
    // An empty text is found in every string, so the check would fail for a value that is not set.
    if (!c.key.empty()) {
      EXPECT_THAT(warning, Not(HasSubstr(c.key)));
    }
    if (!c.secret.empty()) {
      EXPECT_THAT(warning, Not(HasSubstr(c.secret)));
    }
  }
}

TEST_F(LocalAttributionSdkTest, ItsCallsAreWrittenWithTheirFieldsAndNeverTheCredentials) {
  engine::LogCapture log;
  // Logging is on so that the echoes are also among the messages searched for the credentials.
  ASSERT_TRUE(sdk.Start({kKey, kSecret, true}));
  sdk.Event("level_up", {{"level", 2.0}, {"source", std::string("tree")}});
  sdk.InAppPurchase({"no_ads", "T-1", 2.99, "EUR"});
  sdk.AdRevenue({"network-a", "USD", 0.012, "placement-1", "unit-1"});
  const auto lines = Lines();
  // The Start line comes first, so the three calls are at 1 to 3.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1]["attributes"], (nlohmann::json{{"level", 2.0}, {"source", "tree"}}));
  // The whole object is compared, so an extra field fails the test just as a missing one does.
  EXPECT_EQ(lines[2], (nlohmann::json{{"call", "InAppPurchase"},
                                      {"productId", "no_ads"},
                                      {"transactionId", "T-1"},
                                      {"revenue", 2.99},
                                      {"currency", "EUR"},
                                      {"restored", false}}));
  EXPECT_EQ(lines[3], (nlohmann::json{{"call", "AdRevenue"},
                                      {"network", "network-a"},
                                      {"currency", "USD"},
                                      {"revenue", 0.012},
                                      {"placementId", "placement-1"},
                                      {"adUnitId", "unit-1"}}));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "attribution: event level_up")) << "logging was on";
  // Reads each file under the data folder, not just the events file; Lines has already flushed the
  // sink.
  const std::string written = testing::ReadEveryFile(harness.PersistentDataPath());
  EXPECT_THAT(written, Not(HasSubstr(kKey)));
  EXPECT_THAT(written, Not(HasSubstr(kSecret)));
  for (const auto& entry : log.Entries()) {
    EXPECT_THAT(entry.message, Not(HasSubstr(kKey)));
    EXPECT_THAT(entry.message, Not(HasSubstr(kSecret)));
  }
}

TEST_F(LocalAttributionSdkTest, TheComponentStartsTheSdkOnAwakeUnlessToldNotToAndFlushesEachFrame) {
  auto shared = std::make_shared<LocalAttributionSdk>();
  auto* host = engine::GameObject::Create("Host");
  // Inactive while the component is added, so it does not awake before its key, secret and SDK are
  // set.
  host->SetActive(false);
  auto* component = host->AddComponent<AttributionSdkComponent>();
  component->SdkKey = kKey;
  component->SdkSecret = kSecret;
  component->MakeInstance(shared);
  // Sent before the start, so the SDK holds it until the component awakes.
  shared->Event("e", {});
  host->SetActive(true);
  EXPECT_TRUE(shared->IsStarted());

  harness.Step();
  // Only waits for the sink and requests no flush itself, so the event can be in the file only if
  // the stepped frame caused one.
  shared->Sink()->WaitUntilIdle();
  EXPECT_EQ(CallsNamed(ReadJsonLines(shared->Sink()->File()), "Event").size(), 1u);
}

}  // namespace
}  // namespace platform
