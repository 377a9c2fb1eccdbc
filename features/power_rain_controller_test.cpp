/*
 * Runs a PowerRainController on a timer system whose wall-clock clocks live in a SQLite file, with
 * a fake ads service and a fake UTC clock. PowerRainTestWorld builds these services, turns every
 * controller event into a short text and keeps the texts in order; a test moves time or swipes,
 * then takes the texts and compares them with one expected string. What a launch starts from is
 * the database, the preferences and the clock, so these have to be set before the controller is
 * constructed, because its constructor reads them. Table tests give each case a world of its own.
 */
#include "features/power_rain_controller.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/fake_ads_service.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/player_prefs.h"
#include "engine/test_harness.h"
#include "engine/utc_clock.h"
#include "foundation/game_services.h"
#include "foundation/timer_listener.h"
#include "foundation/timer_system.h"
#include "storage/database_provider.h"
#include "storage/real_world_clocks.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace Plumvale2::PowerRain {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::PlayerPrefs;
using plumtest::FakeAdsService;

// Stored clock rows and expected end times are chosen relative to this moment: a row ending at
// 12:00:20 has 20 seconds left at launch.
const DateTime kLaunch(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc);

// The stream's default format keeps six significant digits and drops trailing zeros: 2000 gives
// "2000", 1.5 gives "1.5", but 1.0000001 gives "1". Exact values are therefore compared through
// the raw floats in `energies`.
std::string Num(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// An empty list gives "", which the tests expect where nothing may happen.
std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const auto& part : parts) joined += (joined.empty() ? "" : " ") + part;
  return joined;
}

// The services power rain stands on, as start-up builds them: the game database, the timer system
// with its wall-clock clocks, and an ads service; then the controller. Frames are a quarter of a
// second, so one-second entries run on whole frames. Restart() is a quit and relaunch on the
// same files.
class PowerRainTestWorld {
 public:
  PowerRainTestWorld() : harness({.frameTime = 0.25, .start = kLaunch}) {}
  // Closing here, before the members are destroyed, ends the controller and shuts the database
  // down while the harness still exists.
  ~PowerRainTestWorld() { Close(); }

  // The wall clock is set to `now` once the stored clocks are loaded, so the database's real
  // loading time costs no game time.
  void Launch(DateTime now = kLaunch) {
    // WriteStoredClock builds the same path, so a row written there before the launch is in the
    // database opened here.
    const auto path = (harness.PersistentDataPath() / "GameDatabase.db").string();
    provider = KorvixGames::Database::DatabaseProvider::Create("GameDatabase", path,
                                                                KorvixGames::Database::DataMigrationOptions::Ignore, false);
    database = provider->GetDatabase(false);
    ServiceLocator::GameServices::RegisterService<KorvixGames::Database::IDatabase>(database);
    auto* listener = engine::GameObject::Create("Startup")->AddComponent<Timer::TimerListener>();
    timers = std::make_shared<Timer::TimerSystem>(&KorvixGames::Clock::RealWorldClocks::CreateForGameDatabase);
    harness.Await(timers->Init(listener));
    // Registered only after Init has finished, because the controller's constructor needs an
    // initialised timer system in the locator.
    ServiceLocator::GameServices::RegisterService<Timer::ITimerSystem>(timers);
    // A new fake for each launch, so block changes recorded before a restart are not mixed with
    // those after it.
    ads = std::make_shared<FakeAdsService>();
    ServiceLocator::GameServices::RegisterService<Ads::IAdsService>(ads);
    engine::UtcClock::SetFake(now);
  }

  // Separate from Launch and StartUp so that a test can write preferences before the constructor
  // reads them. The handlers are attached after construction and before the start-up check, so the
  // events of that check are recorded.
  void CreateController() {
    rain = std::make_unique<PowerRainController>();
    rain->BonusTimerStarted.Add([this](int m) { events.push_back("BonusStarted(" + std::to_string(m) + ")"); });
    rain->BonusTimerUpdated.Add(
        [this](float left, float total) { events.push_back("BonusUpdated(" + Num(left) + "/" + Num(total) + ")"); });
    rain->BonusTimerEnded.Add([this](int m) { events.push_back("BonusEnded(" + std::to_string(m) + ")"); });
    rain->CooldownTimerStarted.Add([this] { events.push_back("CooldownStarted"); });
    rain->CooldownTimerUpdated.Add([this](float energy, float needed) {
      // The unrounded value, for checks that the six digits of the event text could not decide.
      energies.push_back(energy);
      events.push_back("CooldownUpdated(" + Num(energy) + "/" + Num(needed) + ")");
    });
    rain->CooldownTimerEnded.Add([this] { events.push_back("CooldownEnded"); });
  }

  // The economy's start-up check, then the power-rain panel starting.
  void StartUp() {
    // The order matters: the first call ends a rain that is over, and the second then starts the
    // timer of the state that results, or resumes a rain still running.
    rain->CheckClocksState();
    rain->CheckPowerRainTimers();
  }

  void LaunchGame(DateTime now = kLaunch) {
    Launch(now);
    CreateController();
    StartUp();
  }

  // The controller goes first because its destructor removes its entries from the timer system.
  // The database is shut down before its last handle here is dropped, so that the next launch or
  // WriteStoredClock can open the file. The null check covers a world that was never launched.
  // Clearing the lists leaves a relaunched game with only its own events.
  void Close() {
    rain.reset();
    timers.reset();
    if (database) std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(database)->Shutdown();
    database.reset();
    provider.reset();
    ads.reset();
    events.clear();
    energies.clear();
  }

  void Restart(DateTime now) {
    Close();
    harness.Restart();
    LaunchGame(now);
  }

  // A clock row as the database holds it, written while the game is closed.
  void WriteStoredClock(const std::string& start, const std::string& end) {
    // Written through SQLite directly, as no game database is open yet. The table is created if
    // needed, because this may run before any launch has made the file. The method returns void,
    // which the ASSERT macros require.
    sqlite3* db = nullptr;
    const auto path = (harness.PersistentDataPath() / "GameDatabase.db").string();
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE IF NOT EXISTS \"ClocksDAO\"(\"Id\" varchar primary key not null, "
                           "\"StartTime\" datetime, \"EndTime\" datetime)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    // Id is the primary key, so REPLACE leaves one row for the rain's clock even if one was stored
    // before.
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO \"ClocksDAO\" VALUES (?, ?, ?)", -1, &insert, nullptr),
              SQLITE_OK);
    // Parameters count from 1. SQLITE_STATIC is enough for the id, a constant that outlives the
    // statement; SQLITE_TRANSIENT makes SQLite copy the two times.
    sqlite3_bind_text(insert, 1, PowerRainController::bonusClockId, -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, start.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, end.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }

  // By swipes, which take no game time.
  void ChargeToReady() {
    // With the shipped config a swipe gives 1 energy, so an empty charge takes 2000 swipes. The
    // limit ends the loop if Ready is never reached, and the assertion then reports it.
    for (int i = 0; i < 100000 && rain->GetPowerRainState() == PowerRainState::Cooldown; ++i)
      rain->UpdatePowerRainCharge();
    ASSERT_EQ(rain->GetPowerRainState(), PowerRainState::Ready);
  }

  // Taking also clears, so a check sees only what happened since the previous one. The raw
  // energies go too: read `energies.back()` before calling this, since back() on an empty vector
  // is undefined.
  std::string TakeEvents() {
    const std::string joined = Join(events);
    events.clear();
    energies.clear();
    return joined;
  }
  // In the expected strings "+key" is a block added and "-key" a block removed, in the order they
  // happened.
  std::string TakeAdsChanges() {
    const std::string joined = Join(ads->changes);
    ads->changes.clear();
    return joined;
  }
  bool HasTimerEntry(const char* id) { return timers->GetTimerEntry(id) != nullptr; }

  // Members are destroyed in reverse order, so the environment and the harness outlive everything
  // built on them.
  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<KorvixGames::Database::DatabaseProvider> provider;
  std::shared_ptr<KorvixGames::Database::IDatabase> database;
  std::shared_ptr<Timer::TimerSystem> timers;
  std::shared_ptr<FakeAdsService> ads;
  std::unique_ptr<PowerRainController> rain;
  std::vector<std::string> events;
  std::vector<float> energies;
};

// Sets the local time zone for one test: database times must not depend on it.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("TZ")) saved = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  // A zone that was not set before is removed again instead of being given a value. tzset makes
  // the C library take up the change.
  ~ScopedTimeZone() {
    if (saved)
      setenv("TZ", saved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved;
};

// Every listed stored state is combined with every listed clock, which gives 24 separate games. In
// a POSIX zone string the offset counts westwards, so "-3" stands for three hours east.
TEST(PowerRainStartUpTest, StoredStateRainClockAndVideosDecideHowTheGameStarts) {
  // Three hours east of UTC: read as local time, the running clock below would have ended
  // three hours ago.
  ScopedTimeZone zone("<+03>-3");
  enum class Clock { Absent, Expired, Running };
  // Not a PowerRainState value, so it can mark a preference that was never written.
  const int kNone = -1;
  const std::string charging = "CooldownUpdated(1.5/2000)";
  // The resumed rain has 20 seconds left, so its first second reports 19.
  const std::string raining = "BonusUpdated(19/30)";
  struct Case {
    std::vector<int> storedStates;  // kNone: never stored
    std::vector<Clock> clocks;
    int videos;
    std::string events;
    std::string adsChanges;
    int videosAfter;
    std::string nextSecond;
  };
  // The block is decided by the multiplier the rain had, before the videos are reset: after a
  // stored rain with two videos BonusEnded already reports 2, yet "PowerRainActive" is not
  // removed, because that rain ran at 8.
  const std::vector<Case> cases = {
      // No rain at the last close: the videos survive; the block is lifted only at multiplier 2.
      {{kNone, 1, 2}, {Clock::Absent, Clock::Expired}, 0, "BonusEnded(2) CooldownStarted", "-PowerRainActive", 0,
       charging},
      {{kNone, 1, 2}, {Clock::Absent, Clock::Expired}, 2, "BonusEnded(8) CooldownStarted", "", 2, charging},
      // A rain at the last close that is over now: its videos are spent.
      {{0}, {Clock::Absent, Clock::Expired}, 0, "BonusEnded(2) CooldownStarted", "-PowerRainActive", 0, charging},
      {{0}, {Clock::Absent, Clock::Expired}, 2, "BonusEnded(2) CooldownStarted", "", 0, charging},
      // A running rain resumes with its clock's 20 seconds, whatever state was stored.
      {{kNone, 0, 1, 2}, {Clock::Running}, 0, "BonusStarted(2)", "+PowerRainActive", 0, raining},
      {{kNone, 0, 1, 2}, {Clock::Running}, 2, "BonusStarted(8)", "+PowerRainActive", 2, raining},
  };
  for (const auto& c : cases) {
    for (const int stored : c.storedStates) {
      for (const Clock clock : c.clocks) {
        const std::string what = "stored " + std::to_string(stored) + ", clock " +
                                 std::to_string(static_cast<int>(clock)) + ", videos " + std::to_string(c.videos);
        PowerRainTestWorld game;
        // The expired clock ended almost an hour before the launch. The running one began ten
        // seconds before it and lasts 30 seconds, which leaves 20.
        if (clock == Clock::Expired) game.WriteStoredClock("2026-01-01 11:00:00", "2026-01-01 11:00:30");
        if (clock == Clock::Running) game.WriteStoredClock("2026-01-01 11:59:50", "2026-01-01 12:00:20");
        game.Launch();
        // Set between Launch and CreateController, since the controller reads both preferences
        // while it is constructed.
        if (stored != kNone) PlayerPrefs::SetInt("PowerRainState", stored);
        PlayerPrefs::SetInt("PowerRainVideosWatched", c.videos);
        game.CreateController();
        // Two to the power of videos + 1: no videos give 2 << 0 = 2, two give 2 << 2 = 8.
        EXPECT_EQ(game.rain->BonusMultiplier, 2 << c.videos) << what;

        game.StartUp();
        EXPECT_EQ(game.TakeEvents(), c.events) << what;
        EXPECT_EQ(game.TakeAdsChanges(), c.adsChanges) << what;
        EXPECT_EQ(game.rain->GetPowerRainMultiplierController().VideosWatched(), c.videosAfter) << what;
        // The default of -1 tells a stored 0 from a missing value; the count is written even when
        // it has not changed.
        EXPECT_EQ(PlayerPrefs::GetInt("PowerRainVideosWatched", -1), c.videosAfter) << what;
        const bool resumed = clock == Clock::Running;
        const PowerRainState state = resumed ? PowerRainState::Raining : PowerRainState::Cooldown;
        EXPECT_EQ(game.rain->CurrentState(), state) << what;
        // Read as the next launch reads it (written only on a change, so maybe still unset).
        EXPECT_EQ(PlayerPrefs::GetInt("PowerRainState", 1), static_cast<int>(state)) << what;
        // Without a rain the end time is the current time, which is still the launch time because
        // no frame has been stepped.
        EXPECT_EQ(game.rain->GetPowerRainEndTime(), resumed ? kLaunch.AddSeconds(20) : kLaunch) << what;

        // Charging starts from zero energy, also after a stored Ready.
        game.harness.StepSeconds(1);
        EXPECT_EQ(game.TakeEvents(), c.nextSecond) << what;
      }
    }
  }
}

TEST(PowerRainChargeTest, EnergyGathersInSinglePrecisionUntilReady) {
  struct Case {
    const char* what;
    const char* config;  // null: the shipped asset
    int secondsToReady;
    float lastEnergyBefore;
    std::string readyEvents;
  };
  // Shipped: 1333 seconds give 1999.5, just short, and the next gives 2001; the surplus is
  // reported, not cut to 2000. In the second case the tenth float sum equals the amount needed
  // exactly, which shows that reaching it is enough.
  const std::vector<Case> cases = {
      {"shipped: 1.5 per second to 2000", nullptr, 1334, 1999.5f, "CooldownUpdated(2001/2000) CooldownEnded"},
      // Ten float steps of 0.1 reach 1.0000001; ten double steps of 0.1f would not.
      {"0.1 per second to 1.0000001", R"({"EnergyAmountToEnable": 1.0000001, "EnergyGeneratedPerSec": 0.1})", 10,
       0.900000095f, "CooldownUpdated(1/1) CooldownEnded"},
  };
  for (const auto& c : cases) {
    PowerRainTestWorld game;
    if (c.config) {
      // The replacement config goes into a resources folder under the test's own directory, and it
      // must be in place before LaunchGame, because the controller reads it on construction.
      const auto resources = game.harness.ConfigPath().parent_path() / "resources";
      std::filesystem::create_directories(resources / "Configs");
      // The temporary stream is closed at the end of this statement, so the whole file is written
      // before anything reads it.
      std::ofstream(resources / "Configs" / "PowerRainConfig.json") << c.config;
      engine::Application::SetDataPath(resources);
    }
    game.LaunchGame();
    EXPECT_EQ(game.TakeEvents(), "BonusEnded(2) CooldownStarted") << c.what;

    game.harness.StepSeconds(c.secondsToReady - 1);
    // One gain for each second: a missed or doubled run of the entry would change the count.
    ASSERT_EQ(game.energies.size(), static_cast<size_t>(c.secondsToReady - 1)) << c.what;
    // Compared as floats: as text, 0.900000095 would look the same as 0.9.
    EXPECT_EQ(game.energies.back(), c.lastEnergyBefore) << c.what;
    EXPECT_EQ(game.rain->GetPowerRainState(), PowerRainState::Cooldown) << c.what;
    game.TakeEvents();

    game.harness.StepSeconds(1);
    EXPECT_EQ(game.TakeEvents(), c.readyEvents) << c.what;
    EXPECT_EQ(game.rain->CurrentState(), PowerRainState::Ready) << c.what;
    // 2 is the stored value of Ready.
    EXPECT_EQ(PlayerPrefs::GetInt("PowerRainState", -1), 2) << c.what;
    // A full charge removes its own timer entry, and the five further seconds below confirm that
    // nothing more is gathered or raised.
    EXPECT_FALSE(game.HasTimerEntry(PowerRainController::cooldownClockId)) << c.what;
    game.harness.StepSeconds(5);
    EXPECT_EQ(game.TakeEvents(), "") << c.what;
  }
}

TEST(PowerRainChargeTest, SwipesAddToTheSecondsAndReadyComesAtTheFullAmount) {
  PowerRainTestWorld game;
  game.LaunchGame();
  game.harness.StepSeconds(100);
  // 100 seconds at 1.5 each. The 1849 swipes below bring it to 1999, one short, so the last swipe
  // lands on exactly 2000.
  EXPECT_EQ(game.energies.back(), 150);
  game.TakeEvents();
  for (int i = 0; i < 1849; ++i) game.rain->UpdatePowerRainCharge();
  EXPECT_EQ(game.energies.back(), 1999);
  EXPECT_EQ(game.rain->GetPowerRainState(), PowerRainState::Cooldown);
  game.TakeEvents();
  game.rain->UpdatePowerRainCharge();
  EXPECT_EQ(game.TakeEvents(), "CooldownUpdated(2000/2000) CooldownEnded");
  EXPECT_EQ(game.rain->CurrentState(), PowerRainState::Ready);
}

// Each case brings the game into one state, lets five seconds pass, then tries a swipe and
// MakeRain. While charging, the five seconds gave 7.5, so the swipe makes 8.5. During a rain,
// MakeRain leaves the end at 30 seconds after the launch: it neither restarts nor extends it.
TEST(PowerRainControllerTest, MakeRainAndSwipesActOnlyInTheirState) {
  struct Case {
    PowerRainState state;
    std::string swipe;
    std::string makeRain;
    DateTime endAfter;  // the rain's end after MakeRain; the launch time when none runs
  };
  // Five seconds after the launch.
  const DateTime now = kLaunch.AddSeconds(5);
  const std::vector<Case> cases = {
      {PowerRainState::Cooldown, "CooldownUpdated(8.5/2000)", "", now},
      {PowerRainState::Ready, "", "BonusStarted(2)", now.AddSeconds(30)},
      {PowerRainState::Raining, "", "", kLaunch.AddSeconds(30)},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(static_cast<int>(c.state));
    PowerRainTestWorld game;
    game.LaunchGame();
    if (c.state != PowerRainState::Cooldown) game.ChargeToReady();
    if (c.state == PowerRainState::Raining) game.rain->MakeRain();
    game.harness.StepSeconds(5);
    game.TakeEvents();
    game.TakeAdsChanges();

    game.rain->UpdatePowerRainCharge();
    EXPECT_EQ(game.TakeEvents(), c.swipe) << what;

    // Capturing starts after the swipe, so a warning found here comes from MakeRain.
    engine::LogCapture log;
    game.rain->MakeRain();
    EXPECT_EQ(game.TakeEvents(), c.makeRain) << what;
    const bool ignored = c.state != PowerRainState::Ready;
    EXPECT_EQ(log.Contains(engine::LogType::Warning, "MakeRain ignored"), ignored) << what;
    EXPECT_EQ(game.TakeAdsChanges(), ignored ? "" : "+PowerRainActive") << what;
    EXPECT_EQ(game.rain->GetPowerRainEndTime(), c.endAfter) << what;
    EXPECT_EQ(game.rain->CurrentState(), ignored ? c.state : PowerRainState::Raining) << what;
  }
}

TEST(PowerRainControllerTest, RainCountsDownEverySecondThenChargingStartsAgain) {
  PowerRainTestWorld game;
  game.LaunchGame();
  game.ChargeToReady();
  game.rain->GetPowerRainMultiplierController().AddVideoWatched();
  EXPECT_EQ(game.rain->BonusMultiplier, 4);
  game.TakeEvents();

  game.rain->MakeRain();
  // 0 is Raining. It is stored when the rain starts, so a game closed during the rain finds it at
  // the next launch.
  EXPECT_EQ(PlayerPrefs::GetInt("PowerRainState", -1), 0);
  game.harness.StepSeconds(29);
  EXPECT_EQ(game.rain->GetPowerRainState(), PowerRainState::Raining);
  game.harness.StepSeconds(1);

  std::vector<std::string> expected = {"BonusStarted(4)"};
  // Thirty updates, from 29 down to and including 0. The end follows in the same second and
  // reports 2, the multiplier after the reset, though the rain began at 4.
  for (int left = 29; left >= 0; --left) expected.push_back("BonusUpdated(" + std::to_string(left) + "/30)");
  expected.insert(expected.end(), {"BonusEnded(2)", "CooldownStarted"});
  EXPECT_EQ(game.TakeEvents(), Join(expected));
  EXPECT_EQ(game.rain->CurrentState(), PowerRainState::Cooldown);
  EXPECT_EQ(game.rain->GetPowerRainMultiplierController().VideosWatched(), 0);
  // The clock is gone, so this is the current time. It is 30 seconds after the launch because
  // charging by swipes took no time.
  EXPECT_EQ(game.rain->GetPowerRainEndTime(), kLaunch.AddSeconds(30));
  EXPECT_FALSE(game.HasTimerEntry(PowerRainController::bonusClockId));

  game.harness.StepSeconds(1);
  EXPECT_EQ(game.TakeEvents(), "CooldownUpdated(1.5/2000)");
}

// The two blocks live apart: "PowerRainActive" comes with a rain and goes only at the end of a 2x
// rain, while the video block comes with a video and goes when a charge is full.
TEST(PowerRainControllerTest, InterstitialBlocksFollowRainsAndVideos) {
  PowerRainTestWorld game;
  game.LaunchGame();
  game.ChargeToReady();
  game.TakeAdsChanges();

  // A plain rain holds "PowerRainActive" while it runs.
  game.rain->MakeRain();
  EXPECT_EQ(game.ads->InterstitialBlocks(), std::vector<std::string>{"PowerRainActive"});
  game.harness.StepSeconds(30);
  EXPECT_TRUE(game.ads->InterstitialBlocks().empty());

  // Videos hold "ImprovedPowerRainMultiplier"; a fourth one leaves the multiplier at 16.
  game.ChargeToReady();
  // The videos are added after the charge is full, because the end of charging would lift their
  // block.
  auto& videos = game.rain->GetPowerRainMultiplierController();
  for (int i = 0; i < 4; ++i) videos.AddVideoWatched();
  EXPECT_EQ(videos.VideosWatched(), 3);
  EXPECT_EQ(game.rain->BonusMultiplier, 16);
  game.rain->MakeRain();
  EXPECT_EQ(game.ads->InterstitialBlocks(), (std::vector<std::string>{"ImprovedPowerRainMultiplier", "PowerRainActive"}));

  // After a rain above 2x "PowerRainActive" stays; the charge's end lifts the video block.
  game.harness.StepSeconds(30);
  EXPECT_EQ(game.rain->BonusMultiplier, 2);
  EXPECT_EQ(game.ads->InterstitialBlocks(), (std::vector<std::string>{"ImprovedPowerRainMultiplier", "PowerRainActive"}));
  game.ChargeToReady();
  EXPECT_EQ(game.ads->InterstitialBlocks(), std::vector<std::string>{"PowerRainActive"});

  // Only the end of the next plain rain lifts it.
  game.rain->MakeRain();
  game.harness.StepSeconds(30);
  EXPECT_TRUE(game.ads->InterstitialBlocks().empty());
}

TEST(PowerRainControllerTest, ALongTickRunsNothingPastAnEnd) {
  // A game-time step of 3 s (a raised time scale) owes a one-second entry three runs, also
  // after the run that removed the entry.
  struct Case {
    const char* what;
    bool raining;
    std::string events;
  };
  const std::vector<Case> cases = {
      {"charge full on the second run", false,
       "CooldownUpdated(1999.5/2000) CooldownUpdated(2001/2000) CooldownEnded"},
      {"rain over on the second run", true, "BonusUpdated(1/30) BonusUpdated(0/30) BonusEnded(2) CooldownStarted"},
  };
  for (const auto& c : cases) {
    PowerRainTestWorld game;
    game.LaunchGame();
    if (c.raining) {
      game.ChargeToReady();
      game.rain->MakeRain();
      // Two seconds are left: the first run reports 1, the second 0 and ends the rain. The third
      // may neither count below zero nor add energy to the charge that has just begun.
      game.harness.StepSeconds(28);
    } else {
      // From 1998 the first run gives 1999.5 and the second 2001, which is enough; the third must
      // add nothing.
      for (int i = 0; i < 1998; ++i) game.rain->UpdatePowerRainCharge();
    }
    game.TakeEvents();
    game.timers->Tick(3);
    EXPECT_EQ(game.TakeEvents(), c.events) << c.what;
  }
}

TEST(PowerRainPersistenceTest, ARainSurvivesARestartUntilItsClockRunsOut) {
  struct Case {
    double awaySeconds;  // closed 10 s into a 30 s rain
    std::string events;
    std::string nextSecond;
    int videosAfter;
  };
  // At closing 20 seconds are left. Away for 5 leaves 15, so the next second shows 14. Away for
  // 4.5 leaves 15.5, rounded to 16, then 15; away for 5.5 leaves 14.5, rounded to 14, then 13.
  // Away for 19.6 leaves 0.4, which rounds to 0 and counts as over.
  const std::vector<Case> cases = {
      {5, "BonusStarted(8)", "BonusUpdated(14/30)", 2},
      // The clock's remaining seconds are rounded, halves to even.
      {4.5, "BonusStarted(8)", "BonusUpdated(15/30)", 2},
      {5.5, "BonusStarted(8)", "BonusUpdated(13/30)", 2},
      // Ended while closed: it ends at once, with no second of rain counted past its end.
      {19.6, "BonusEnded(2) CooldownStarted", "CooldownUpdated(1.5/2000)", 0},
      {600, "BonusEnded(2) CooldownStarted", "CooldownUpdated(1.5/2000)", 0},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.awaySeconds);
    PowerRainTestWorld game;
    game.LaunchGame();
    game.ChargeToReady();
    game.rain->GetPowerRainMultiplierController().AddVideoWatched();
    game.rain->GetPowerRainMultiplierController().AddVideoWatched();
    game.rain->MakeRain();
    game.harness.StepSeconds(10);

    game.Restart(kLaunch.AddSeconds(10 + c.awaySeconds));
    EXPECT_EQ(game.TakeEvents(), c.events) << what;
    // A resumed rain keeps its two videos and so its multiplier of 8; a rain found to be over
    // spends them.
    EXPECT_EQ(game.rain->GetPowerRainMultiplierController().VideosWatched(), c.videosAfter) << what;
    game.harness.StepSeconds(1);
    EXPECT_EQ(game.TakeEvents(), c.nextSecond) << what;
  }
}

TEST(PowerRainPersistenceTest, ChargingStartsOverAfterARestartButVideosStay) {
  PowerRainTestWorld game;
  game.LaunchGame();
  game.ChargeToReady();
  game.rain->GetPowerRainMultiplierController().AddVideoWatched();
  game.rain->GetPowerRainMultiplierController().AddVideoWatched();

  // The game is closed while Ready, with no rain started. The stored Ready does not bring the
  // energy back, but the videos stay for the next rain.
  game.Restart(kLaunch.AddSeconds(60));
  EXPECT_EQ(game.rain->CurrentState(), PowerRainState::Cooldown);
  EXPECT_EQ(game.rain->BonusMultiplier, 8);
  game.TakeEvents();
  game.rain->UpdatePowerRainCharge();
  // A single swipe shows 1, so none of the earlier 2000 was carried over.
  EXPECT_EQ(game.TakeEvents(), "CooldownUpdated(1/2000)");
}

TEST(PowerRainControllerTest, DeviceClockMovedDuringARainGivesNoNegativeOrOverlongRain) {
  struct Case {
    const char* what;
    double shiftSeconds;  // five seconds into a 30 s rain, then the application comes back
    std::string events;
    std::string nextSecond;
  };
  // 25 seconds are left when the clock moves. An hour back would make that 3625, which is capped
  // at 30, so the next second shows 29. An hour forward, or exactly 25 seconds, leaves nothing,
  // and the rain ends.
  const std::vector<Case> cases = {
      {"set back an hour: at most the rain's length", -3600, "BonusStarted(2)", "BonusUpdated(29/30)"},
      {"set forward an hour: over at once", 3600, "BonusEnded(2) CooldownStarted", "CooldownUpdated(1.5/2000)"},
      {"away past the end: over at once", 25, "BonusEnded(2) CooldownStarted", "CooldownUpdated(1.5/2000)"},
  };
  for (const auto& c : cases) {
    PowerRainTestWorld game;
    game.LaunchGame();
    game.ChargeToReady();
    game.rain->MakeRain();
    game.harness.StepSeconds(5);
    game.TakeEvents();

    // Only the wall clock jumps. No frame runs, so the one-second entry has counted nothing of the
    // shift when the check below compares the clock.
    engine::UtcClock::SetFake(engine::UtcClock::Now().AddSeconds(c.shiftSeconds));
    game.rain->CheckPowerRainTimers();  // focus regained
    EXPECT_EQ(game.TakeEvents(), c.events) << c.what;
    game.harness.StepSeconds(1);
    EXPECT_EQ(game.TakeEvents(), c.nextSecond) << c.what;
  }
}

}  // namespace
}  // namespace Plumvale2::PowerRain
