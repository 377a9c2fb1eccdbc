// The database layer (a worker thread per database, requests queued from the main thread and
// completed back on it) against raw sqlite3 calls on the main thread doing the same work: the
// same rows, the same SQL, the same transactions, one file each in the same folder. Neither side
// sets a pragma, so both run SQLite's defaults (the label shows them); the connection is opened
// with the layer's flags and busy time-out. Throughput is rows per second of wall time, from the
// request to its completion seen on the main thread, with no frame pacing in between.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/scheduler.h"
#include "engine/task.h"
#include "foundation/threading_utility.h"
#include "storage/i_database.h"
#include "storage/sql_database.h"
#include "storage/sqlite_connection.h"
#include "storage/table_mapper.h"

namespace {

// Shaped as a branch's progress row.
struct ProgressRow {
  std::string Id;
  bool IsActive = false;
  float TimeRate = 0;
  int MilestoneLevel = 0;
  int UpgradeLevel = 0;
  double ProducedProfit = 0;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &ProgressRow::Id), Column("IsActive", &ProgressRow::IsActive),
                 Column("TimeRate", &ProgressRow::TimeRate), Column("MilestoneLevel", &ProgressRow::MilestoneLevel),
                 Column("UpgradeLevel", &ProgressRow::UpgradeLevel),
                 Column("ProducedProfit", &ProgressRow::ProducedProfit));
  }
};

// The statements the layer builds for ProgressRow, written out for the raw side.
constexpr const char* kCreateSql =
    "create table if not exists \"ProgressRow\"(\"Id\" varchar primary key not null, \"IsActive\" integer, "
    "\"TimeRate\" float, \"MilestoneLevel\" integer, \"UpgradeLevel\" integer, \"ProducedProfit\" float)";
constexpr const char* kInsertSql =
    "insert or replace into \"ProgressRow\"(\"Id\", \"IsActive\", \"TimeRate\", \"MilestoneLevel\", "
    "\"UpgradeLevel\", \"ProducedProfit\") values (?, ?, ?, ?, ?, ?)";
constexpr const char* kSelectSql = "select * from \"ProgressRow\"";

// Each round changes every value, so every insert really replaces its row.
std::vector<ProgressRow> MakeRows(int count, int round) {
  std::vector<ProgressRow> rows;
  rows.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    rows.push_back(ProgressRow{"branch_" + std::to_string(i), (i + round) % 2 == 0, 10.0f + static_cast<float>(round % 7),
                               round % 13, 100 + round, 1.5e9 * (i + 1) + round});
  }
  return rows;
}

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path(std::filesystem::temp_directory_path() /
             ("plumvale2-db-bench-" + std::to_string(::getpid()) + "-" + name)) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string File() const { return (path / "Bench.db").string(); }

  const std::filesystem::path path;
};

// The game's layer; the main thread waits by running its task phase, as frames would.
class LayerSide {
 public:
  explicit LayerSide(const std::string& file) {
    engine::Scheduler::Main().BindToCurrentThread();
    KorvixGames::ThreadingUtility::ResetForTests();
    database = KorvixGames::Database::SQLDatabase::Open("BenchDatabase", file);
    // The table is made by the first request, outside the measured time.
    Wait(database->InsertData(std::vector<ProgressRow>{}));
  }
  ~LayerSide() {
    database->Shutdown();
    engine::Scheduler::Main().Reset();
    KorvixGames::ThreadingUtility::ResetForTests();
  }
  LayerSide(const LayerSide&) = delete;
  LayerSide& operator=(const LayerSide&) = delete;

  void WriteInOneRequest(const std::vector<ProgressRow>& rows) { Wait(database->InsertData(rows)); }

  // Queued one after another without waiting, as the game saves rows; the last one done means
  // all are, since requests run in order.
  void WriteRequestPerRow(const std::vector<ProgressRow>& rows) {
    std::vector<engine::Task<void>> writes;
    writes.reserve(rows.size());
    for (const auto& row : rows) writes.push_back(database->InsertData(row));
    for (auto& write : writes) Wait(std::move(write));
  }

  std::vector<ProgressRow> ReadAll() { return Wait(database->GetTable<ProgressRow>()); }

 private:
  template <typename T>
  static T Wait(engine::Task<T> task) {
    while (!task.IsCompleted()) engine::Scheduler::Main().RunFramePhase();
    engine::Scheduler::Main().RunFramePhase();
    if constexpr (std::is_void_v<T>) {
      task.Result();
    } else {
      return task.Result();
    }
  }

  std::shared_ptr<KorvixGames::Database::SQLDatabase> database;
};

// The layer's SQL and row mapping called on the main thread, without its worker: tells the
// mapping's cost from the queue's.
class MapperSide {
 public:
  using Mapper = KorvixGames::Database::TableMapper<ProgressRow>;

  explicit MapperSide(const std::string& file) : connection(file) { Mapper::CreateTable(connection); }

  void WriteInOneRequest(const std::vector<ProgressRow>& rows) {
    connection.Execute("begin transaction");
    Mapper::Insert(connection, rows);
    connection.Execute("commit");
  }

  void WriteRequestPerRow(const std::vector<ProgressRow>& rows) {
    for (const auto& row : rows) WriteInOneRequest({row});
  }

  std::vector<ProgressRow> ReadAll() { return Mapper::SelectAll(connection); }

 private:
  KorvixGames::Database::SqliteConnection connection;
};

// sqlite3 called directly on the main thread.
class RawSide {
 public:
  explicit RawSide(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      Fail("open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, KorvixGames::Database::SqliteConnection::kBusyTimeoutMs);
    Execute(kCreateSql);
  }
  ~RawSide() { sqlite3_close_v2(db); }
  RawSide(const RawSide&) = delete;
  RawSide& operator=(const RawSide&) = delete;

  void WriteInOneRequest(const std::vector<ProgressRow>& rows) {
    Execute("begin transaction");
    sqlite3_stmt* statement = Prepare(kInsertSql);
    for (const auto& row : rows) Insert(statement, row);
    sqlite3_finalize(statement);
    Execute("commit");
  }

  void WriteRequestPerRow(const std::vector<ProgressRow>& rows) {
    for (const auto& row : rows) {
      Execute("begin transaction");
      sqlite3_stmt* statement = Prepare(kInsertSql);
      Insert(statement, row);
      sqlite3_finalize(statement);
      Execute("commit");
    }
  }

  std::vector<ProgressRow> ReadAll() {
    sqlite3_stmt* statement = Prepare(kSelectSql);
    std::vector<ProgressRow> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      auto& row = rows.emplace_back();
      const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      row.Id.assign(id, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
      row.IsActive = sqlite3_column_int64(statement, 1) != 0;
      row.TimeRate = static_cast<float>(sqlite3_column_double(statement, 2));
      row.MilestoneLevel = static_cast<int>(sqlite3_column_int64(statement, 3));
      row.UpgradeLevel = static_cast<int>(sqlite3_column_int64(statement, 4));
      row.ProducedProfit = sqlite3_column_double(statement, 5);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) Fail("select");
    return rows;
  }

  // The settings both sides run with, for the report.
  std::string Pragmas() {
    return "journal_mode=" + PragmaText("pragma journal_mode") + " synchronous=" + PragmaText("pragma synchronous");
  }

 private:
  void Insert(sqlite3_stmt* statement, const ProgressRow& row) {
    sqlite3_bind_text(statement, 1, row.Id.data(), static_cast<int>(row.Id.size()), SQLITE_STATIC);
    sqlite3_bind_int64(statement, 2, row.IsActive ? 1 : 0);
    sqlite3_bind_double(statement, 3, static_cast<double>(row.TimeRate));
    sqlite3_bind_int64(statement, 4, row.MilestoneLevel);
    sqlite3_bind_int64(statement, 5, row.UpgradeLevel);
    sqlite3_bind_double(statement, 6, row.ProducedProfit);
    if (sqlite3_step(statement) != SQLITE_DONE) Fail("insert");
    sqlite3_reset(statement);
  }

  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) Fail("prepare");
    return statement;
  }

  void Execute(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
  }

  std::string PragmaText(const char* sql) {
    sqlite3_stmt* statement = Prepare(sql);
    std::string text;
    if (sqlite3_step(statement) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return text;
  }

  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("raw sqlite3 " + what + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
  }

  sqlite3* db = nullptr;
};

template <typename Side>
void Describe(benchmark::State& state, Side& side, int rows) {
  state.SetItemsProcessed(state.iterations() * rows);
  if constexpr (std::is_same_v<Side, RawSide>) state.SetLabel(side.Pragmas());
}

template <typename Side>
void BM_WriteInOneRequest(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ScratchFolder folder(std::string(__func__) + typeid(Side).name() + std::to_string(count));
  Side side(folder.File());
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto rows = MakeRows(count, ++round);
    state.ResumeTiming();
    side.WriteInOneRequest(rows);
  }
  Describe(state, side, count);
}

template <typename Side>
void BM_WriteRequestPerRow(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ScratchFolder folder(std::string(__func__) + typeid(Side).name() + std::to_string(count));
  Side side(folder.File());
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto rows = MakeRows(count, ++round);
    state.ResumeTiming();
    side.WriteRequestPerRow(rows);
  }
  Describe(state, side, count);
}

template <typename Side>
void BM_ReadTable(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ScratchFolder folder(std::string(__func__) + typeid(Side).name() + std::to_string(count));
  Side side(folder.File());
  side.WriteInOneRequest(MakeRows(count, 1));
  for (auto _ : state) {
    const auto rows = side.ReadAll();
    if (static_cast<int>(rows.size()) != count) {
      state.SkipWithError("the table does not hold the rows written");
      break;
    }
    benchmark::DoNotOptimize(rows.data());
  }
  Describe(state, side, count);
}

// 30 rows is about a grown tree's branch rows; 1000 shows the cost per row.
BENCHMARK_TEMPLATE(BM_WriteInOneRequest, LayerSide)->ArgName("rows")->Arg(30)->Arg(1000)->UseRealTime();
BENCHMARK_TEMPLATE(BM_WriteInOneRequest, RawSide)->ArgName("rows")->Arg(30)->Arg(1000)->UseRealTime();
BENCHMARK_TEMPLATE(BM_WriteRequestPerRow, LayerSide)->ArgName("rows")->Arg(30)->UseRealTime();
BENCHMARK_TEMPLATE(BM_WriteRequestPerRow, RawSide)->ArgName("rows")->Arg(30)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ReadTable, LayerSide)->ArgName("rows")->Arg(30)->Arg(1000)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ReadTable, RawSide)->ArgName("rows")->Arg(30)->Arg(1000)->UseRealTime();
BENCHMARK_TEMPLATE(BM_WriteInOneRequest, MapperSide)->ArgName("rows")->Arg(30)->Arg(1000)->UseRealTime();
BENCHMARK_TEMPLATE(BM_ReadTable, MapperSide)->ArgName("rows")->Arg(30)->Arg(1000)->UseRealTime();

}  // namespace
