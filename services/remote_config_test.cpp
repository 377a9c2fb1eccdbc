/*
 * Exercises RemoteConfig with a fake service and a hand-driven clock, so a test decides when and
 * how the fetch ends. RemoteConfigWorld writes the defaults and builds the object; tests start it,
 * answer or fail the fetch, step time, and check served values, log lines and activations. A table
 * covers the race between fetch and time-out; separate tests cover the first-run wait,
 * experiments, typed reads and running without a service.
 */
#include "services/remote_config.h"

#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/json_fields.h"
#include "engine/log_capture.h"
#include "engine/player_prefs.h"
#include "engine/test_harness.h"
#include "foundation/fake_logger.h"
#include "services/config_defaults.h"
#include "services/fake_remote_config_service.h"
#include "services/remote_data_fixture.h"

namespace KorvixGames::Firebase {
namespace {

using ::testing::HasSubstr;

struct SurveyRecord {
  int Version = 0;
  std::string Url;
};
// The JSON library finds this by argument-dependent lookup, so it must stay in the record's
// namespace. A mistyped member throws here, which the typed read turns into a fall-back.
void from_json(const nlohmann::json& json, SurveyRecord& record) {
  engine::JsonFields fields(json, "Survey");
  fields.Read("Version", record.Version);
  fields.Read("Url", record.Url);
}

class RemoteConfigWorld {
 public:
  RemoteConfigWorld() {
    data.Default("Defaults", R"({"free-gacha-delay": 300, "Survey": {"Version": 1, "Url": "https://a"}, "plain": "text", "number-7": 7})");
    // The one schema in this world: a quoted string under this key is what the tests use to get a
    // set rejected.
    data.Schema("free-gacha-delay", R"({"type": "object", "properties": {"free-gacha-delay": {"type": "number"}}, "required": ["free-gacha-delay"]})");
    engine::PlayerPrefs::SetString(RemoteConfigFirebase::kCreationDatePreference, "20260101");
    // Reset after the files are written and again in the destructor, so the shared defaults do not
    // carry over from one world to the next.
    ConfigDefaults::ResetForTests();
  }
  ~RemoteConfigWorld() { ConfigDefaults::ResetForTests(); }

  // Starts initialisation and runs frames until Initialize has returned.
  void Start() {
    auto initialize = remoteConfig->Initialize();
    while (!initialize.IsCompleted()) harness.Step();
    initialize.Result();
  }
  bool Completed() const { return remoteConfig->Initialized().IsCompleted(); }
  // Counts lines containing the fragment, which lets tests check that something was logged exactly
  // once.
  int LinesWith(const std::string& fragment) const {
    int count = 0;
    for (const auto& line : logger->lines) count += line.message.find(fragment) != std::string::npos ? 1 : 0;
    return count;
  }

  engine::TestHarness harness;
  RemoteDataFolder data{harness.PersistentDataPath()};
  std::shared_ptr<plumtest::FakeLogger> logger = std::make_shared<plumtest::FakeLogger>();
  std::shared_ptr<FakeRemoteConfigService> service = std::make_shared<FakeRemoteConfigService>();
  std::vector<std::pair<std::string, std::string>> userProperties;
  // Declared last because its initializer uses the logger and service above. It is also destroyed
  // first, before the userProperties its callback writes to.
  std::unique_ptr<RemoteConfig> remoteConfig = std::make_unique<RemoteConfig>(
      logger, service, nullptr, [this](const std::string& name, const std::string& value) { userProperties.emplace_back(name, value); });
};

// None leaves the fetch unanswered, so that only the time-out can complete initialisation.
enum class Answer { Values, Fault, Cancel, None };

struct CompletionCase {
  const char* name;
  Answer answer;
  // Harness seconds between the end of Start and the answer; unused delay is 0 for rows without
  // one.
  double answerAt;
  std::map<std::string, std::string> remote;
  // Placed in the fake service as already active before the start, as if an earlier run had
  // fetched them.
  std::map<std::string, std::string> activatedEarlier;
  bool readBeforeCompletion;
  const char* completionLine;
  // 300 is the default, 120 the fetched value and 60 the one from an earlier run, so the number
  // identifies the source.
  float servedDelay;
  int activations;
  // Null when the row expects no error line.
  const char* errorLine;
};

// The fetch's end and the 10 s time-out race; the first completes, once, and what was
// validated then is what is served for the run.
TEST(RemoteConfigTest, TheFirstOfFetchAndTimeOutCompletesOnceAndDecidesWhatIsServed) {
  // The invalid set still counts one activation, since values are activated first and validated
  // afterwards. The answer at 12 s counts none, because the time-out closed the gate at 10 s.
  const std::vector<CompletionCase> cases{
      {"valid set after 3 s", Answer::Values, 3, {{"free-gacha-delay", "120"}}, {}, false, "Timeout: False.", 120, 1, nullptr},
      {"no answer", Answer::None, 0, {}, {}, false, "Timeout: True.", 300, 0, nullptr},
      {"valid set after the time-out", Answer::Values, 12, {{"free-gacha-delay", "120"}}, {}, false, "Timeout: True.", 300, 0, nullptr},
      {"one invalid value", Answer::Values, 3, {{"free-gacha-delay", "\"soon\""}}, {}, false, "Timeout: False.", 300, 1, nullptr},
      {"a read before completion", Answer::Values, 3, {{"free-gacha-delay", "120"}}, {}, true, "Timeout: False.", 300, 1, nullptr},
      {"fetch fails", Answer::Fault, 1, {}, {}, false, "Timeout: False.", 300, 0, "Fetch encountered an error: network down."},
      {"fetch cancelled", Answer::Cancel, 1, {}, {}, false, "Timeout: False.", 300, 0, "Fetch canceled."},
      {"server down, values activated by an earlier run", Answer::None, 0, {}, {{"free-gacha-delay", "60"}}, false, "Timeout: True.", 60, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteConfigWorld world;
    world.service->active = c.activatedEarlier;
    world.Start();
    ASSERT_EQ(world.service->fetches, 1);
    // Needed because the early-read error goes to the engine's log and not to the injected logger.
    engine::LogCapture engineLog;
    // Reads a different key from the one checked below: a single early read locks the whole run to
    // defaults.
    if (c.readBeforeCompletion) world.remoteConfig->GetValue("plain");
    if (c.answer != Answer::None) {
      world.harness.StepSeconds(c.answerAt);
      if (c.answer == Answer::Values) world.service->Answer(c.remote);
      if (c.answer == Answer::Fault) world.service->End({platform::RemoteFetchOutcome::Kind::Faulted, "network down"});
      if (c.answer == Answer::Cancel) world.service->End({platform::RemoteFetchOutcome::Kind::Canceled, ""});
    }
    // An answer at 3 s is followed by 10.5 - 3 = 7.5 s, which takes the clock past the time-out;
    // an answer at 12 s is already past it and gets one more second.
    world.harness.StepSeconds(c.answerAt > 10 ? 1.0 : 10.5 - c.answerAt);
    ASSERT_TRUE(world.Completed());
    // Gives a second completion time to show up before the lines are counted.
    world.harness.StepSeconds(3);

    EXPECT_EQ(world.LinesWith("Fetch Completed."), 1);
    EXPECT_EQ(world.LinesWith(c.completionLine), 1);
    EXPECT_EQ(world.LinesWith("[RemoteConfig] Timeout, move on."), std::string(c.completionLine) == "Timeout: True." ? 1 : 0);
    EXPECT_EQ(world.LinesWith("Initialized: True"), 1);
    EXPECT_EQ(world.service->activations, c.activations);
    if (c.errorLine) {
      EXPECT_EQ(world.LinesWith(c.errorLine), 1);
    }
    EXPECT_EQ(world.remoteConfig->GetValue<float>("free-gacha-delay"), c.servedDelay);
    EXPECT_EQ(engineLog.Contains(engine::LogType::Error, "Trying to GetValue before initialization is completed"),
              c.readBeforeCompletion);
  }
}

// Five waits of 0.5 s end at 2.5 s: without the date no fetch has started at 2.4 s, and one has at
// 2.6 s. With the date it starts without waiting.
TEST(RemoteConfigTest, TheInitializationWaitsForTheFirstRunDateAtMostTwoAndAHalfSeconds) {
  for (const bool written : {true, false}) {
    RemoteConfigWorld world;
    if (!written) engine::PlayerPrefs::DeleteKey(RemoteConfigFirebase::kCreationDatePreference);
    auto initialize = world.remoteConfig->Initialize();
    world.harness.StepSeconds(2.4);
    EXPECT_EQ(world.service->fetches, written ? 1 : 0) << written;
    world.harness.StepSeconds(0.2);
    EXPECT_TRUE(initialize.IsCompleted());
    EXPECT_EQ(world.service->fetches, 1);
  }
}

TEST(RemoteConfigTest, ExperimentsAreCopiedToUserPropertiesOnceAtCompletion) {
  RemoteConfigWorld world;
  world.Start();
  // The quoted delay gets the set rejected, which must not stop the experiment from being
  // reported.
  world.service->Answer({{"experiment_2", "B"}, {"free-gacha-delay", "\"rejected\""}});
  // Runs past the time-out as well, so the single pair expected below also shows that it did not
  // copy the experiment again.
  world.harness.StepSeconds(11);
  EXPECT_EQ(world.userProperties, (std::vector<std::pair<std::string, std::string>>{{"experiment_2", "B"}}));
  EXPECT_EQ(world.LinesWith("Set property experiment_2 to B"), 1);
}

TEST(RemoteConfigTest, TypedReadsNeverThrowAndFallBackToTheDefaultThenTheEmptyValue) {
  RemoteConfigWorld world;
  world.Start();
  // "3.7" is not accepted as an int and "5e55" is far beyond its range. Neither key has a default,
  // so both reads end at 0, while "number-7" falls back to its default 7.
  world.service->Answer({{"number-7", "abc"}, {"whole", "3.7"}, {"huge", "5e55"}, {"Survey", R"({"Version": "one"})"}});
  ASSERT_TRUE(world.Completed());
  auto& config = *world.remoteConfig;

  EXPECT_EQ(config.GetValue<float>("free-gacha-delay"), 300.0f);
  EXPECT_EQ(config.GetValue<std::string>("plain"), "text") << "a string takes the text as it is";
  EXPECT_EQ(config.GetValue<int>("number-7"), 7) << "remote text that does not parse gives the default's value";
  EXPECT_EQ(config.GetValue<int>("whole"), 0);
  EXPECT_EQ(config.GetValue<int>("huge"), 0);
  const auto survey = config.GetValue<std::optional<SurveyRecord>>("Survey");
  ASSERT_TRUE(survey.has_value()) << "a mistyped member falls back to the default record";
  EXPECT_EQ(survey->Version, 1);
  EXPECT_FALSE(config.GetValue<std::optional<SurveyRecord>>("absent").has_value());

  // The optional read of "absent" has already logged the same error, so the lines are cleared
  // before counting one.
  world.logger->lines.clear();
  EXPECT_EQ(config.GetValue<float>("absent"), 0.0f);
  EXPECT_EQ(world.LinesWith("[RemoteConfig] absent key not found in default values!"), 1);
}

// With no service, Initialize returns without suspending, so it is complete before the harness
// takes a step. The time-out it started stays pending and would find the gate already closed.
TEST(RemoteConfigTest, WithoutAServiceItCompletesAtOnceOnTheDefaults) {
  engine::TestHarness harness;
  RemoteDataFolder data(harness.PersistentDataPath());
  data.Default("Defaults", R"({"free-gacha-delay": 300})");
  ConfigDefaults::ResetForTests();
  RemoteConfig config(std::make_shared<plumtest::FakeLogger>());
  auto initialize = config.Initialize();
  ASSERT_TRUE(initialize.IsCompleted());
  EXPECT_TRUE(config.Initialized().IsCompleted());
  EXPECT_EQ(config.GetValue<float>("free-gacha-delay"), 300.0f);
  ConfigDefaults::ResetForTests();
}

}  // namespace
}  // namespace KorvixGames::Firebase
