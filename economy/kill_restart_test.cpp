// The game killed (SIGKILL, no quit or focus save) at chosen moments of a scripted session and
// opened again on the same files. The session runs in a child process that builds its own world
// after the fork; it tells its state at the kill through a pipe once the database has served
// every request queued so far, and is killed by the parent, which opens the file and then starts
// the game again in a second child.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <any>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/branch.h"
#include "economy/economy_startup_test_world.h"
#include "storage/test_environment.h"
#include "economy/game_state_on_closing.h"
#include "economy/save_checkpoint.h"
#include "engine/log.h"
#include "engine/test_harness.h"
#include "engine/utc_clock.h"
#include "foundation/game_services.h"
#include "foundation/threading_utility.h"
#include "storage/async_database_request.h"
#include "storage/one_request_scope.h"
#include "storage/sql_database.h"

namespace GameEconomy {
namespace {

using plumtest::BadNumbersInFile;
using plumtest::EconomyStartupServices;
using plumtest::PanelPlayer;
using plumtest::SavedProgress;
using Plumvale2::OffGameTimer::GameStateOnClosing;

const engine::DateTime kFirstLaunch(2026, 3, 1, 9, 0, 0, engine::DateTimeKind::Utc);
constexpr const char* kOverseer = "basket_bea";  // collects money and fruit on its tier
constexpr int kMaxFrames = 1200;                  // 5 minutes of the second session

nlohmann::json ToJson(const SavedProgress& p) {
  return {{"balances", p.balances}, {"levels", p.levels}, {"held", p.held}, {"fruits", p.fruits}};
}
SavedProgress ProgressFrom(const nlohmann::json& json) {
  SavedProgress p;
  json.at("balances").get_to(p.balances);
  json.at("levels").get_to(p.levels);
  json.at("held").get_to(p.held);
  json.at("fruits").get_to(p.fruits);
  return p;
}

// Money and stocks: the wallet's soft currency and the money held on the branches.
double MoneyAndStocks(const SavedProgress& p) {
  double total = p.balances.at(GameEconomyController::SCCredit);
  for (const auto& [branch, held] : p.held) total += held;
  return total;
}

// Fruit in the wallet and on the branches, per fruit.
std::map<std::string, int> FruitTotals(const SavedProgress& p) {
  std::map<std::string, int> totals;
  for (const auto& [credit, value] : p.balances)
    if (credit.rfind("Fruit_", 0) == 0) totals[credit] += static_cast<int>(value);
  for (const auto& [producer, count] : p.fruits) totals[producer.substr(producer.find("_Fruit_") + 1)] += count;
  return totals;
}

// Waits (blocking the main thread) until the database has served every request queued before.
void Drain(KorvixGames::Database::IDatabase& database) {
  std::promise<void> served;
  auto done = served.get_future();
  database.EnqueueRequest(std::make_shared<KorvixGames::Database::AsyncDatabaseRequest>(
      [](KorvixGames::Database::DatabaseSession&, bool, std::any&) { return true; }, std::nullopt,
      [&served](KorvixGames::Database::AsyncDatabaseRequest&) { served.set_value(); }));
  // The test environment holds the workers while the test body runs; this wait is one of the
  // fixed points at which they work, as the harness's own waits are.
  KorvixGames::Database::SQLDatabase::HoldRequests(false);
  done.wait();
  KorvixGames::Database::SQLDatabase::HoldRequests(true);
}

// The scripted player of the second session, one frame at a time.
class Session {
 public:
  enum class Action { None, GrantTokens, LevelUpOverseer, GrowTree, BuyCollectorLevel, BuyLevel };

  explicit Session(engine::TestHarness& harness) : harness(harness) {}

  // A first session of 30 s, a quit, a minute away, and the start of the second session up to a
  // loaded economy (the checkpoint not started yet).
  void PlayUpToTheSecondStart() {
    Launch();
    checkpoint->Start();
    if (!player.GrowTree()) throw std::runtime_error("the first branch could not be bought");
    for (int frame = 0; frame < 120; ++frame) {
      if (frame % 4 == 0)
        for (const auto& branch : game.economy->GetActiveBranches()) player.BuyLevel(*branch);
      harness.Step();
      player.SwipeAll();
    }
    checkpoint.reset();
    harness.Restart();
    game.Close();
    KorvixGames::ThreadingUtility::ResetForTests();
    harness.AdvanceWallClock(engine::TimeSpan::FromSeconds(60));
    player.views.clear();
    Launch();
  }

  void StartCheckpoint() {
    checkpoint->Start();
    player.ShowTree();
    NoteCheckpoint();
  }

  // What the next frame's purchase will be; decided from the state before the frame.
  Action Next() const {
    if (frame == 8) return Action::GrantTokens;
    if (overseerLevels < 2 && game.overseers->OverseerLevelUpService()->CanLevelUp(kOverseer))
      return Action::LevelUpOverseer;
    if (growths < 1 && player.Money() >= game.economy->GetTreeUpgradeCost()) return Action::GrowTree;
    if (frame % 40 == 20 && collectorLevels < 3 &&
        player.Money() >= game.economy->TouchCollectController()->GetUpgradeCost())
      return Action::BuyCollectorLevel;
    if (frame % 6 == 0)
      for (const auto& branch : game.economy->GetActiveBranches())
        if (player.Money() >= branch->GetUpgradeCost()) return Action::BuyLevel;
    return Action::None;
  }

  // A purchase, then a frame with a swipe of every branch.
  void Frame() {
    switch (Next()) {
      case Action::GrantTokens: {
        // A reward: the tokens go with the balances, as a payout does.
        KorvixGames::Database::OneRequestScope together;
        game.overseers->AddOverseerToken(kOverseer, 3);
        game.wallet->SaveCredits();
        game.overseers->OverseerTreeAllocation()->EquipOverseer(kOverseer, 0);
        break;
      }
      case Action::LevelUpOverseer:
        if (!game.overseers->OverseerLevelUpService()->LevelUp(kOverseer)) throw std::runtime_error("no level-up");
        ++overseerLevels;
        lastOverseerLevel = frame;
        break;
      case Action::GrowTree:
        if (!player.GrowTree()) throw std::runtime_error("no growth");
        ++growths;
        lastGrowth = frame;
        break;
      case Action::BuyCollectorLevel:
        if (!player.BuyCollectorLevel()) throw std::runtime_error("no collector level");
        ++collectorLevels;
        lastCollectorLevel = frame;
        break;
      case Action::BuyLevel:
        for (const auto& branch : game.economy->GetActiveBranches())
          if (player.BuyLevel(*branch)) break;
        ++levels;
        lastLevel = frame;
        break;
      case Action::None:
        break;
    }
    const double apples = game.wallet->GetCreditValue("Fruit_Apple");
    harness.Step();
    player.SwipeAll();
    if (game.wallet->GetCreditValue("Fruit_Apple") > apples) {
      ++drops;
      lastDrop = frame;
    }
    ++frame;
    NoteCheckpoint();
  }

  // The database stops taking writes: what the frames from now on queue never reaches the file.
  void HoldTheFile() {
    Drain(*game.counting->database->inner);
    if (sqlite3_open(game.DatabasePath().c_str(), &holder) != SQLITE_OK ||
        sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error("the file could not be held");
    held = true;
    committed = Committed();
  }

  // The state at the kill and what the file holds of it.
  nlohmann::json Report() {
    if (!held) {
      Drain(*game.counting->database->inner);
      committed = Committed();
    }
    nlohmann::json branches = nlohmann::json::array();
    for (const auto& branch : game.economy->GetActiveBranches())
      branches.push_back({{"profit", branch->GetBranchProfit()}, {"cycle", branch->TimeRate()}});
    return {{"kill", engine::UtcClock::Now()}, {"committed", committed}, {"branches", branches}};
  }

  int frame = 0;
  int levels = 0, growths = 0, collectorLevels = 0, overseerLevels = 0, drops = 0, checkpoints = 0;
  int lastLevel = -100, lastGrowth = -100, lastCollectorLevel = -100, lastOverseerLevel = -100, lastDrop = -100,
      lastCheckpoint = -100;

 private:
  void Launch() {
    game.StartServices(engine::UtcClock::Now());
    game.StartEconomy();
    // Every save of the wallet is a moment the file can be left at.
    game.wallet->CreditsSavingEvent().Add([this] {
      if (game.economy && game.economy->MotherTree()) lastSave = SavedProgress::InMemory(game);
    });
    checkpoint = std::make_unique<SaveCheckpoint>(game.relay, game.sessionEnd, game.wallet);
  }

  void NoteCheckpoint() {
    const std::string record =
        game.persistentData->GetSerialization(GameStateOnClosing::GAME_STATE_ON_CLOSING_PERSISTENCE_KEY).value_or("");
    if (record == lastRecord) return;
    lastRecord = record;
    ++checkpoints;
    lastCheckpoint = frame;
  }

  // What the file holds now: the last save of the wallet, the state now (money and stocks), and
  // the time the last stored record was taken at.
  nlohmann::json Committed() {
    if (!lastSave) throw std::runtime_error("nothing was saved");
    const auto record = nlohmann::json::parse(
        game.persistentData->GetSerialization(GameStateOnClosing::GAME_STATE_ON_CLOSING_PERSISTENCE_KEY).value_or(""));
    return {{"save", ToJson(*lastSave)},
            {"now", ToJson(SavedProgress::InMemory(game))},
            {"checkpoint", record.at("QuitTime")}};
  }

  engine::TestHarness& harness;
  EconomyStartupServices game{harness};
  PanelPlayer player{game};
  std::unique_ptr<SaveCheckpoint> checkpoint;
  std::optional<SavedProgress> lastSave;
  std::string lastRecord;
  nlohmann::json committed;
  sqlite3* holder = nullptr;
  bool held = false;
};

struct KillPoint {
  std::string name;
  // After the start of the second session (frame 0) and after each frame: whether to kill now.
  std::function<bool(const Session&)> now;
  // Taken before a frame: that frame's writes never reach the file.
  bool loseTheNextFrame = false;
  bool beforeTheCheckpointStarts = false;
};

// A child that runs `body` with the write end of a pipe; a failure is written as {"error": ...}.
struct Child {
  pid_t pid = -1;
  int out = -1;
};

void WriteLine(int fd, const nlohmann::json& json) {
  const std::string line = json.dump() + "\n";
  for (std::size_t done = 0; done < line.size();) {
    const ssize_t written = ::write(fd, line.data() + done, line.size() - done);
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

Child Fork(const std::function<void(int)>& body) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("no pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("no fork");
  if (pid == 0) {
    ::close(fds[0]);
    try {
      body(fds[1]);
    } catch (const std::exception& error) {
      WriteLine(fds[1], {{"error", error.what()}});
    } catch (...) {
      WriteLine(fds[1], {{"error", "unknown failure"}});
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

nlohmann::json ReadLine(const Child& child) {
  std::string line;
  char c = 0;
  while (::read(child.out, &c, 1) == 1 && c != '\n') line += c;
  ::close(child.out);
  if (line.empty()) return {{"error", "the child ended without a word"}};
  return nlohmann::json::parse(line);
}

std::string IntegrityOf(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return "cannot open";
  std::string result;
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  while (sqlite3_step(check) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  sqlite3_close(db);
  return result;
}

// The session up to the kill point, in a child: its report, or an error.
nlohmann::json PlayAndKill(engine::TestHarness& harness, const KillPoint& point) {
  const Child child = Fork([&](int out) {
    Session session(harness);
    session.PlayUpToTheSecondStart();
    if (!point.beforeTheCheckpointStarts) {
      session.StartCheckpoint();
      while (!point.now(session)) {
        if (session.frame >= kMaxFrames) throw std::runtime_error("the kill point never came");
        session.Frame();
      }
      // The predicate looked at the frame to come: it is played with the file held.
      if (point.loseTheNextFrame) {
        session.HoldTheFile();
        session.Frame();
      }
    }
    WriteLine(out, session.Report());
    for (;;) ::pause();
  });
  const nlohmann::json report = ReadLine(child);
  ::kill(child.pid, SIGKILL);
  ::waitpid(child.pid, nullptr, 0);
  return report;
}

// The game started again at the kill's wall time, in a child: what it loaded.
nlohmann::json Restart(engine::TestHarness& harness, engine::DateTime kill) {
  const Child child = Fork([&](int out) {
    harness.Restart();
    harness.AdvanceWallClock(kill - engine::UtcClock::Now());
    EconomyStartupServices game(harness);
    harness.SetWallClockFrozen(true);
    game.StartServices(kill);
    game.StartEconomy();
    harness.SetWallClockFrozen(false);
    const SavedProgress restored = SavedProgress::InMemory(game);
    std::vector<std::string> bad;
    for (const auto& [credit, value] : restored.balances)
      if (!(std::isfinite(value) && value >= 0)) bad.push_back(credit);
    for (const auto& [branch, held] : restored.held)
      if (!(std::isfinite(held) && held >= 0)) bad.push_back(branch);
    WriteLine(out, {{"restored", ToJson(restored)},
                    {"offlineMoney", game.collector->OfflineCollectedMoney()},
                    {"offlineFruits", game.collector->OfflineCollectedFruits()},
                    {"bad", bad}});
  });
  const nlohmann::json report = ReadLine(child);
  ::waitpid(child.pid, nullptr, 0);
  return report;
}

TEST(KillRestartTest, AKillKeepsEachPaidChangeWithItsPriceAndCountsAtMostTheTimeSinceTheLastCheckpointAgain) {
  const std::vector<KillPoint> points = {
      {"as the economy finished loading, before the checkpoint started", [](const Session&) { return true; }, false,
       true},
      {"right after the checkpoint that starts the session", [](const Session&) { return true; }},
      {"a second after a branch level", [](const Session& s) { return s.levels >= 4 && s.frame == s.lastLevel + 5; }},
      {"a second after the tree grew", [](const Session& s) { return s.growths >= 1 && s.frame == s.lastGrowth + 5; }},
      {"a second after the touch collector's level",
       [](const Session& s) { return s.collectorLevels >= 1 && s.frame == s.lastCollectorLevel + 5; }},
      {"a second after a fruit reached the wallet", [](const Session& s) { return s.drops >= 2 && s.frame == s.lastDrop + 5; }},
      {"a second after the overseer levelled up",
       [](const Session& s) { return s.overseerLevels >= 1 && s.frame == s.lastOverseerLevel + 5; }},
      {"a frame before a checkpoint",
       [](const Session& s) { return s.checkpoints >= 4 && s.frame == s.lastCheckpoint + 39; }},
      {"in the frame of a level bought, whose writes are lost",
       [](const Session& s) { return s.levels >= 6 && s.Next() == Session::Action::BuyLevel; }, true},
      {"in the frame of the overseer's level-up, whose writes are lost",
       [](const Session& s) { return s.Next() == Session::Action::LevelUpOverseer; }, true},
  };

  engine::Log::SetStderrEnabled(false);
  for (const auto& point : points) {
    SCOPED_TRACE(point.name);
    ServiceLocator::GameServices::Clear();
    KorvixGames::ThreadingUtility::ResetForTests();
    // Made before the fork and left alone here: each child builds its world on it.
    plumtest::TestEnvironment env;
    engine::TestHarness harness({.frameTime = 0.25, .start = kFirstLaunch});
    const std::string file = (harness.PersistentDataPath() / "GameDatabase.db").string();

    const nlohmann::json killed = PlayAndKill(harness, point);
    ASSERT_FALSE(killed.contains("error")) << killed.dump();
    EXPECT_EQ(IntegrityOf(file), "ok");
    EXPECT_EQ(BadNumbersInFile(file), std::vector<std::string>{});

    const auto kill = killed.at("kill").get<engine::DateTime>();
    const nlohmann::json back = Restart(harness, kill);
    ASSERT_FALSE(back.contains("error")) << back.dump();
    EXPECT_EQ(back.at("bad"), nlohmann::json::array()) << "nothing NaN, infinite or negative after the restart";

    const SavedProgress saved = ProgressFrom(killed.at("committed").at("save"));
    const SavedProgress atKill = ProgressFrom(killed.at("committed").at("now"));
    const SavedProgress restored = ProgressFrom(back.at("restored"));

    // No level, growth or overseer level without its price, and none refunded: the file is the
    // last save of the wallet, levels and balances alike; the balances have gained only what the
    // overseer collected for the time away.
    EXPECT_EQ(restored.levels, saved.levels);
    const auto offlineFruits = back.at("offlineFruits").get<std::map<std::string, int>>();
    for (const auto& [credit, value] : saved.balances) {
      SCOPED_TRACE(credit);
      double gained = 0;
      if (credit == GameEconomyController::SCCredit) gained = back.at("offlineMoney").get<double>();
      if (const auto fruit = offlineFruits.find(credit); fruit != offlineFruits.end()) gained = fruit->second;
      EXPECT_NEAR(restored.balances.at(credit), value + gained, 1e-9 * std::max(1.0, value));
    }
    // No fruit lost.
    const auto fruitBefore = FruitTotals(saved);
    for (const auto& [fruit, total] : FruitTotals(restored)) EXPECT_GE(total, fruitBefore.at(fruit)) << fruit;

    // Money and stocks: at most what they were at the kill plus the pay of the time since the
    // last checkpoint (whole cycles, and the one under way with the one the stored clock's whole
    // seconds can add).
    const double sinceCheckpoint = (kill - killed.at("committed").at("checkpoint").get<engine::DateTime>()).TotalSeconds();
    double pay = 0, cycleOfEach = 0;
    for (const auto& branch : killed.at("branches")) {
      const double profit = branch.at("profit").get<double>();
      pay += profit * (std::floor(sinceCheckpoint / branch.at("cycle").get<double>()) + 2);
      cycleOfEach += profit;
    }
    EXPECT_GE(sinceCheckpoint, 0);
    // Once the checkpoint runs, that is never more than its interval (and a lost frame).
    if (!point.beforeTheCheckpointStarts) {
      EXPECT_LE(sinceCheckpoint, SaveCheckpoint::kIntervalSeconds + 0.25);
    }
    EXPECT_LE(MoneyAndStocks(restored), MoneyAndStocks(atKill) + pay);
    // And nothing of it lost but the cycle under way.
    EXPECT_GE(MoneyAndStocks(restored), MoneyAndStocks(atKill) - cycleOfEach);
  }
  ServiceLocator::GameServices::Clear();
  KorvixGames::ThreadingUtility::ResetForTests();
  engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace GameEconomy
