#include "economy/game_state_on_closing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "engine/utc_clock.h"
#include "foundation/application_state_relay.h"
#include "storage/database_provider.h"
#include "storage/persistent_data.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace Plumvale2::OffGameTimer {
namespace {

engine::DateTime At(int hour, int minute, int second) {
  return engine::DateTime(2026, 1, 1, hour, minute, second, engine::DateTimeKind::Utc);
}

class FakeRain final : public IPowerRainStateSource {
 public:
  bool raining = false;
  engine::DateTime endTime;
  int multiplier = 2;

  bool IsRaining() const override { return raining; }
  engine::DateTime GetPowerRainEndTime() const override { return endTime; }
  int GetBonusMultiplier() const override { return multiplier; }
};

class GameStateOnClosingTest : public testing::Test {
 protected:
  static constexpr const char* kKey = GameStateOnClosing::GAME_STATE_ON_CLOSING_PERSISTENCE_KEY;

  void SetUp() override { OpenStore(); }
  void TearDown() override {
    state.reset();
    CloseStore();
  }

  void OpenStore() {
    provider = KorvixGames::Database::DatabaseProvider::Create(
        "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
        KorvixGames::Database::DataMigrationOptions::Ignore, false);
    store = harness.Await(KorvixGames::PersistentData::Create(provider));
  }
  void CloseStore() {
    store.reset();
    if (!provider) return;
    std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(provider->GetDatabase(false))->Shutdown();
    provider.reset();
  }

  // The service as start-up makes it, hearing the running game through a relay.
  void Create(GameStateOnClosing::PowerRainStateLookup lookup) {
    auto* relay = engine::GameObject::Create("ApplicationState")->AddComponent<KorvixGames::ApplicationStateRelay>();
    state = std::make_unique<GameStateOnClosing>(store, relay, [this] { return initialized; }, std::move(lookup));
  }
  void Create() {
    Create([this]() -> const IPowerRainStateSource* { return &rain; });
  }
  // Quits at `quit` and opens the game again at `resume`, on the same database file.
  void QuitAndRelaunch(engine::DateTime quit, engine::DateTime resume) {
    engine::UtcClock::SetFake(quit);
    harness.Restart();
    state.reset();
    CloseStore();
    OpenStore();  // steps frames, so the clock is set after it
    engine::UtcClock::SetFake(resume);
    Create();
  }
  std::string Stored() const { return store->GetSerialization(kKey).value_or("<none>"); }

  plumtest::TestEnvironment env;
  // Started before the times the tests set, so setting them moves the clock forward: a clock set
  // back is a case of its own.
  engine::TestHarness harness{engine::TestHarness::Options{.start = At(11, 0, 0)}};
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<KorvixGames::PersistentData> store;
  FakeRain rain;
  bool initialized = true;
  std::unique_ptr<GameStateOnClosing> state;
};

TEST_F(GameStateOnClosingTest, FirstStartHasNoRecordAndItsQueriesRefuse) {
  Create();
  EXPECT_FALSE(state->HasSessionEndState());
  EXPECT_THROW(state->GetLastSessionStopTime(), std::logic_error);
  EXPECT_THROW(state->GetTimeOffline(), std::logic_error);
  EXPECT_THROW(state->PowerRainEndedOffline(), std::logic_error);
  EXPECT_FALSE(store->HasValue(kKey));
}

TEST_F(GameStateOnClosingTest, LeavingTheGameStoresTheRecordWithoutTheResumeTime) {
  struct Case {
    std::string name;
    bool quit;  // else focus loss
    bool raining;
    int multiplier;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"focus loss, no rain", false, false, 8,
       R"({"HighestTimeSeen":"2026-01-01T12:00:00Z","PowerRainActiveWhenQuitting":false,"PowerRainEndTime":"0001-01-01T00:00:00","PowerRainMultiplier":0,"QuitTime":"2026-01-01T12:00:00Z"})"},
      {"focus loss, rain", false, true, 4,
       R"({"HighestTimeSeen":"2026-01-01T12:00:00Z","PowerRainActiveWhenQuitting":true,"PowerRainEndTime":"2026-01-01T12:00:30Z","PowerRainMultiplier":4,"QuitTime":"2026-01-01T12:00:00Z"})"},
      {"quit, rain", true, true, 16,
       R"({"HighestTimeSeen":"2026-01-01T12:00:00Z","PowerRainActiveWhenQuitting":true,"PowerRainEndTime":"2026-01-01T12:00:30Z","PowerRainMultiplier":16,"QuitTime":"2026-01-01T12:00:00Z"})"},
      {"quit, no rain", true, false, 2,
       R"({"HighestTimeSeen":"2026-01-01T12:00:00Z","PowerRainActiveWhenQuitting":false,"PowerRainEndTime":"0001-01-01T00:00:00","PowerRainMultiplier":0,"QuitTime":"2026-01-01T12:00:00Z"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::UtcClock::SetFake(At(11, 0, 0));
    Create();
    harness.Step();
    rain.raining = c.raining;
    rain.endTime = At(12, 0, 30);
    rain.multiplier = c.multiplier;
    engine::UtcClock::SetFake(At(12, 0, 0));
    if (c.quit) {
      harness.Restart();
    } else {
      harness.GetRuntime().SetFocus(false);
    }
    EXPECT_EQ(Stored(), c.text);
    ASSERT_TRUE(state->HasSessionEndState());
    EXPECT_EQ(state->GetLastSessionStopTime(), At(12, 0, 0));
    EXPECT_EQ(state->GetSessionResumeTime(), engine::DateTime());  // not read back yet
    EXPECT_EQ(state->GetPowerRainMultiplier(), c.raining ? c.multiplier : 0);
    harness.GetRuntime().SetFocus(true);
    state.reset();
  }
}

TEST_F(GameStateOnClosingTest, RelaunchReadsTheRecordWithTheStartAsResumeTime) {
  struct Case {
    std::string name;
    bool raining;
    engine::DateTime rainEnd;
    bool endedOffline;
    int multiplier;
  };
  const std::vector<Case> cases = {
      {"rain ended while closed", true, At(12, 0, 30), true, 4},
      {"rain still running", true, At(12, 10, 0), false, 4},
      {"no rain", false, engine::DateTime(), false, 0},
  };
  // A day per case, so each one moves the clock forward.
  int day = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto on = [&](engine::DateTime time) { return time == engine::DateTime() ? time : time.AddDays(day); };
    ++day;
    Create();
    rain.raining = c.raining;
    rain.endTime = on(c.rainEnd);
    rain.multiplier = 4;
    QuitAndRelaunch(on(At(12, 0, 0)), on(At(12, 5, 0)));

    ASSERT_TRUE(state->HasSessionEndState());
    EXPECT_EQ(state->GetLastSessionStopTime(), on(At(12, 0, 0)));
    EXPECT_EQ(state->GetSessionResumeTime(), on(At(12, 5, 0)));
    EXPECT_EQ(state->GetTimeOffline().TotalSeconds(), 300);
    EXPECT_EQ(state->WasPowerRainActiveWhenExiting(), c.raining);
    EXPECT_EQ(state->PowerRainEndedOffline(), c.endedOffline);
    EXPECT_EQ(state->GetPowerRainEndTime(), on(c.rainEnd));
    EXPECT_EQ(state->GetPowerRainMultiplier(), c.multiplier);
    EXPECT_EQ(state->GetLastSessionStopTime().Kind(), engine::DateTimeKind::Utc);
  }
}

TEST_F(GameStateOnClosingTest, FocusGainReadsTheRecordAgainWithAFreshResumeTime) {
  Create();
  engine::UtcClock::SetFake(At(12, 0, 0));
  harness.GetRuntime().SetFocus(false);
  engine::UtcClock::SetFake(At(12, 1, 0));
  harness.GetRuntime().SetFocus(true);
  EXPECT_EQ(state->GetSessionResumeTime(), At(12, 1, 0));
  EXPECT_EQ(state->GetTimeOffline().TotalSeconds(), 60);

  // The device clock set back while away: not clamped here.
  engine::UtcClock::SetFake(At(12, 2, 0));
  harness.GetRuntime().SetFocus(false);
  engine::UtcClock::SetFake(At(11, 59, 0));
  harness.GetRuntime().SetFocus(true);
  EXPECT_EQ(state->GetTimeOffline().TotalSeconds(), -180);
}

TEST_F(GameStateOnClosingTest, FocusChangesDuringStartUpAreIgnoredButQuitSaves) {
  initialized = false;
  Create();
  harness.GetRuntime().SetFocus(false);
  EXPECT_FALSE(store->HasValue(kKey));
  EXPECT_FALSE(state->HasSessionEndState());

  store->SetValue(kKey, GameStateOnClosingDAO{At(10, 0, 0), {}, false, {}, 0, {}});
  harness.GetRuntime().SetFocus(true);
  EXPECT_FALSE(state->HasSessionEndState());  // not read while start-up runs

  engine::UtcClock::SetFake(At(12, 0, 0));
  harness.Restart();
  ASSERT_TRUE(state->HasSessionEndState());
  EXPECT_EQ(state->GetLastSessionStopTime(), At(12, 0, 0));
}

TEST_F(GameStateOnClosingTest, WithoutAPowerRainControllerTheRecordHasNoRain) {
  const std::vector<std::pair<std::string, GameStateOnClosing::PowerRainStateLookup>> lookups = {
      {"no lookup", nullptr},
      {"no controller yet", [] { return static_cast<const IPowerRainStateSource*>(nullptr); }},
  };
  for (const auto& [name, lookup] : lookups) {
    SCOPED_TRACE(name);
    Create(lookup);
    engine::UtcClock::SetFake(At(12, 0, 0));
    harness.Restart();
    EXPECT_EQ(
        Stored(),
        R"({"HighestTimeSeen":"2026-01-01T12:00:00Z","PowerRainActiveWhenQuitting":false,"PowerRainEndTime":"0001-01-01T00:00:00","PowerRainMultiplier":0,"QuitTime":"2026-01-01T12:00:00Z"})");
    EXPECT_FALSE(state->WasPowerRainActiveWhenExiting());
    state.reset();
  }
}

TEST_F(GameStateOnClosingTest, UnreadableRecordCountsAsNoneAndIsLogged) {
  const std::vector<std::string> unreadable = {
      "abc",
      "null",
      "[]",
      "{}",  // no quit time
      R"({"QuitTime":"yesterday"})",
      R"({"QuitTime":"2026-01-01T11:00:00Z","PowerRainMultiplier":3.5})",
      R"({"QuitTime":"2026-01-01T11:00:00Z","PowerRainActiveWhenQuitting":1})",
      R"({"QuitTime":"2026-01-01T11:00:00Z","PowerRainEndTime":12})",
  };
  for (const auto& text : unreadable) {
    SCOPED_TRACE(text);
    store->SetSerialization(kKey, text);
    engine::LogCapture log;
    Create();
    EXPECT_FALSE(state->HasSessionEndState());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "the stored \"GameStateOnClosing\" record cannot be read"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot be read as"));  // the store's line with the text
    EXPECT_EQ(Stored(), text);  // left for the next save to replace

    harness.GetRuntime().SetFocus(false);
    harness.GetRuntime().SetFocus(true);
    EXPECT_TRUE(state->HasSessionEndState());
    state.reset();
  }

  // Members other than the quit time may be missing: they keep their defaults.
  store->SetSerialization(kKey, R"({"QuitTime":"2026-01-01T11:00:00Z","ResumeTime":"2026-01-01T11:30:00Z"})");
  engine::UtcClock::SetFake(At(12, 0, 0));
  Create();
  ASSERT_TRUE(state->HasSessionEndState());
  EXPECT_EQ(state->GetTimeOffline().TotalSeconds(), 3600);  // a stored resume time is not read
  EXPECT_FALSE(state->WasPowerRainActiveWhenExiting());
  EXPECT_EQ(state->GetPowerRainMultiplier(), 0);
}

TEST_F(GameStateOnClosingTest, ACheckpointStoresTheRecordButKeepsTheOneReadForThisSession) {
  store->SetValue(kKey, GameStateOnClosingDAO{At(11, 0, 0), {}, false, {}, 0, {}});
  engine::UtcClock::SetFake(At(12, 0, 0));
  Create();
  engine::UtcClock::SetFake(At(12, 0, 30));
  state->SaveCheckpoint();
  EXPECT_EQ(Stored(),
            R"({"HighestTimeSeen":"2026-01-01T12:00:30Z","PowerRainActiveWhenQuitting":false,"PowerRainEndTime":"0001-01-01T00:00:00","PowerRainMultiplier":0,"QuitTime":"2026-01-01T12:00:30Z"})");
  // This session is still paid from the record read at its start.
  EXPECT_EQ(state->GetLastSessionStopTime(), At(11, 0, 0));
  EXPECT_EQ(state->GetTimeOffline().TotalSeconds(), 3600);

  // A kill now: the next start counts from the checkpoint.
  QuitAndRelaunch(At(12, 0, 30), At(12, 1, 0));
  EXPECT_EQ(state->GetTimeOffline().TotalSeconds(), 30);
}

// The device clock moved while the game runs or is closed; the frames advance the real-time
// source whatever the device clock says.
TEST_F(GameStateOnClosingTest, TimeAwayCountsFromTheLaterOfTheQuitTimeAndTheHighestTimeSeen) {
  const engine::TimeSpan threeDays = engine::TimeSpan::FromDays(3);
  const engine::TimeSpan tenYears = engine::TimeSpan::FromDays(3652.5);
  struct Case {
    std::string name;
    engine::TimeSpan shiftWhilePlaying;  // the device clock moved right after the start
    engine::TimeSpan shiftAtReturn;      // where the device clock stands at the return, from the real time
    double away;                         // counted at the return
    double setBack;
  };
  // Each case: a record of a quit at 12:00, a start at 12:00, a minute of play, a quit, and a
  // return 30 s of real time later.
  const std::vector<Case> cases = {
      {"clock right", {}, {}, 30, 0},
      // The minute played with the clock back is not time away; the slack of a second is.
      {"back 3 days while playing, put right while away", -threeDays, {}, 31, threeDays.TotalSeconds() - 1},
      {"back 3 days while away", {}, -threeDays, 30 - threeDays.TotalSeconds(), 0},
      {"forward 10 years while away (it pays: it cannot be told from time)", {}, tenYears,
       30 + tenYears.TotalSeconds(), 0},
  };
  int day = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::DateTime start = At(12, 0, 0).AddDays(day += 1);
    store->SetValue(kKey, GameStateOnClosingDAO{start, {}, false, {}, 0, start});
    engine::UtcClock::SetFake(start);
    Create();
    engine::UtcClock::SetFake(start + c.shiftWhilePlaying);
    harness.StepSeconds(60);
    const engine::DateTime quit = engine::UtcClock::Now();
    QuitAndRelaunch(quit, quit - c.shiftWhilePlaying + c.shiftAtReturn + engine::TimeSpan::FromSeconds(30));
    EXPECT_NEAR(state->GetTimeOffline().TotalSeconds(), c.away, 0.01);
    EXPECT_NEAR(state->GetClockSetBack().TotalSeconds(), c.setBack, 0.01);
    state.reset();
    // Back to the real time for the next case.
    store->SetValue(kKey, GameStateOnClosingDAO{});
  }
}

TEST_F(GameStateOnClosingTest, AfterAClockSetForwardAndPutRightNothingIsPaidUntilTheTimeIsReached) {
  const engine::DateTime future = At(12, 0, 0).AddDays(3652.5);
  Create();
  QuitAndRelaunch(future, future.AddSeconds(60));
  EXPECT_EQ(state->GetTimeOffline().TotalSeconds(), 60);
  // The clock put right: the years already paid are not paid again, and nothing is taken.
  QuitAndRelaunch(At(12, 5, 0), At(12, 6, 0));
  EXPECT_LT(state->GetTimeOffline().TotalSeconds(), 0);
  QuitAndRelaunch(future.AddSeconds(120), future.AddSeconds(180));
  EXPECT_EQ(state->GetTimeOffline().TotalSeconds(), 60);

  // A record stored before the highest time was kept counts from its quit time.
  store->SetSerialization(kKey, R"({"QuitTime":"2026-01-01T11:00:00Z"})");
  engine::UtcClock::SetFake(At(12, 0, 0));
  Create();
  EXPECT_EQ(state->GetTimeOffline().TotalSeconds(), 3600);
  EXPECT_EQ(state->GetClockSetBack().TotalSeconds(), 0);
}

}  // namespace
}  // namespace Plumvale2::OffGameTimer
