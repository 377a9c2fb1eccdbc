/*
 * Exercises the key-value store against a real database file, through the fixture's open, close
 * and relaunch steps. Values are either set through the store or planted as raw rows, then read
 * back after a relaunch, so that they must have passed through the table and not just the cache.
 * Checks look at three things: the value returned, the text in the table and the error lines
 * logged. Unreadable or refused values must leave the caller's default or the old value in place.
 */
#include "storage/persistent_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "engine/json_text.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "storage/database_provider.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace KorvixGames {
namespace {

using Row = PersistentData::PersistentDataDAO;

// A record as an owner would declare it: nlohmann's hooks, the integer-keyed map member through
// the store's serializer.
struct ClosingRecord {
  engine::DateTime QuitTime;
  double Energy = 0;
  std::map<int, std::string> Seats;
};

void to_json(nlohmann::json& json, const ClosingRecord& record) {
  json = {{"QuitTime", record.QuitTime},
          {"Energy", record.Energy},
          {"Seats", PersistentDataSerializer<std::map<int, std::string>>::ToJson(record.Seats)}};
}

// All three members are required: at() throws when one is missing or when the JSON is not an
// object, which makes the whole record unreadable.
void from_json(const StoredJson& json, ClosingRecord& record) {
  json.at("QuitTime").get_to(record.QuitTime);
  json.at("Energy").get_to(record.Energy);
  record.Seats = PersistentDataSerializer<std::map<int, std::string>>::FromJson(json.at("Seats"));
}

// A record with whole numbers at two depths.
struct LevelRecord {
  int Level = 0;
  std::vector<int> Milestones;
};

// There is no to_json because the tests only plant this record as text. A missing member keeps the
// value from LevelRecord{}, so Level becomes 0 and not the Level of the default passed to
// GetValue.
void from_json(const StoredJson& json, LevelRecord& record) {
  if (json.contains("Level")) json.at("Level").get_to(record.Level);
  if (json.contains("Milestones")) json.at("Milestones").get_to(record.Milestones);
}

class PersistentDataTest : public testing::Test {
 protected:
  void SetUp() override { Open(); }
  // The store is released first, as it shares the database that Close shuts down.
  void TearDown() override {
    store.reset();
    Close();
  }

  void Open() {
    provider = Database::DatabaseProvider::Create("GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
                                                  Database::DataMigrationOptions::Ignore, false);
    store = harness.Await(PersistentData::Create(provider));
  }
  void Close() {
    // Close resets the provider, so a second call, or one after an Open that failed before the
    // provider was set, does nothing.
    if (!provider) return;
    // Shutdown is called on the concrete type, so the provider must hand out an SQLDatabase; with
    // any other type the cast gives null.
    std::dynamic_pointer_cast<Database::SQLDatabase>(provider->GetDatabase(false))->Shutdown();
    provider.reset();
  }
  // The game closed and opened again on the same file.
  void Relaunch() {
    // Dropping the store drops its cache, so whatever the next store returns was loaded from the
    // table by Create.
    store.reset();
    Close();
    harness.Restart();
    Open();
  }
  // Rows as an earlier version (or a hand edit) left them, seen by the next launch.
  void PlantRowsAndRelaunch(std::vector<Row> rows) {
    // The insert goes around the store, whose cache does not learn of these rows. The relaunch
    // makes Create read them.
    harness.Await(provider->GetDatabase(false)->InsertData(std::move(rows)));
    Relaunch();
  }
  // Asks the database and not the store, so a value that exists only in the cache does not show up
  // here.
  std::map<std::string, std::string> RowsOnDisk() {
    std::map<std::string, std::string> rows;
    for (const auto& row : harness.Await(provider->GetDatabase(false)->GetTable<Row>())) rows[row.Id] = row.Serialization;
    return rows;
  }

  // Members are destroyed in reverse order, so the store and provider go before the harness, and
  // the harness before the environment.
  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<Database::DatabaseProvider> provider;
  std::shared_ptr<PersistentData> store;
};

TEST_F(PersistentDataTest, NewInstallationGivesTheDefault) {
  EXPECT_EQ(store->GetValue("FreeGachaCount", 0), 0);
  // A second default shows that the result is the caller's own, and that the read before it did
  // not store its 0 under the key.
  EXPECT_EQ(store->GetValue("FreeGachaCount", 7), 7);
  EXPECT_FALSE(store->HasValue("FreeGachaCount"));
}

TEST_F(PersistentDataTest, WholeNumberIsStoredBareReadAtOnceAndAfterRelaunch) {
  store->SetValue("CommonGachaCount", 1);
  store->SetValue("FreeGachaCount", 3);
  store->SetValue("CommonGachaCount", 2);  // last writer wins
  EXPECT_EQ(store->GetValue("FreeGachaCount", 0), 3);
  EXPECT_TRUE(store->HasValue("FreeGachaCount"));
  // Compares the whole table: the earlier 1 for CommonGachaCount must be gone, and no other rows
  // may appear.
  EXPECT_EQ(RowsOnDisk(), (std::map<std::string, std::string>{{"CommonGachaCount", "2"}, {"FreeGachaCount", "3"}}));

  Relaunch();
  EXPECT_TRUE(store->HasValue("FreeGachaCount"));
  EXPECT_EQ(store->GetValue("FreeGachaCount", 0), 3);
  EXPECT_EQ(store->GetValue("CommonGachaCount", 0), 2);
}

TEST_F(PersistentDataTest, UnreadableTextGivesTheDefaultAndLogsTheErrorLine) {
  // These fail in different ways: "abc" is not JSON, "3 4" has text after a complete number, 3.7
  // is not whole, 5000000000 is above the int maximum of 2147483647, and null, a quoted 3 and true
  // are of other types.
  const std::vector<std::string> unreadableAsInt = {"abc", "", "null", "3.7", "5000000000", "\"3\"", "true", "3 4"};
  std::vector<Row> rows;
  for (std::size_t i = 0; i < unreadableAsInt.size(); ++i) rows.push_back({"int" + std::to_string(i), unreadableAsInt[i]});
  rows.push_back({"record", "null"});
  // Valid JSON, but a number where a string is read; numbers are not turned into text.
  rows.push_back({"text", "12"});
  // An object is the right form for an integer-keyed map, but ParseKey refuses "first" as a key.
  rows.push_back({"seats", R"({"first":"a"})"});
  PlantRowsAndRelaunch(rows);

  for (std::size_t i = 0; i < unreadableAsInt.size(); ++i) {
    SCOPED_TRACE(unreadableAsInt[i]);
    // A new capture for each text, so the count of one below belongs to this read alone.
    engine::LogCapture log;
    EXPECT_EQ(store->GetValue("int" + std::to_string(i), -1), -1);
    ASSERT_EQ(log.Count(engine::LogType::Error), 1u);
    const std::string line = log.Entries().front().message;
    EXPECT_NE(line.find(" Your serialized data cannot be read as int, your data is: \n" + unreadableAsInt[i]),
              std::string::npos)
        << line;
    EXPECT_EQ(store->GetSerialization("int" + std::to_string(i)), unreadableAsInt[i]);  // left as it was
  }

  engine::LogCapture log;
  // The members differ from those of ClosingRecord{}, so a half-read or empty record cannot pass
  // for the fallback.
  const ClosingRecord fallback{engine::DateTime(2020, 1, 1, engine::DateTimeKind::Utc), 1.5, {{1, "x"}}};
  const ClosingRecord readNull = store->GetValue("record", fallback);
  EXPECT_EQ(readNull.QuitTime, fallback.QuitTime);
  EXPECT_EQ(readNull.Seats, fallback.Seats);
  EXPECT_EQ(store->GetValue<std::string>("text", "none"), "none");
  EXPECT_TRUE((store->GetValue("seats", std::map<int, std::string>{}).empty()));
  // One error each for the record, the text and the seats.
  EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
  // The compiler's spelling of the type: "KorvixGames::{anonymous}::ClosingRecord" with GCC.
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "ClosingRecord, your data is"));
}

TEST_F(PersistentDataTest, DateTimeKeepsItsInstantAndKind) {
  struct Case {
    std::string key;
    engine::DateTime value;
    std::string text;
  };
  // A tick is 100 ns, so 1'234'500 ticks are 0.1234500 s and the trailing zeros are trimmed to
  // ".12345". A whole second has no fraction or point at all, and an unspecified kind has no
  // suffix.
  const std::vector<Case> cases = {
      {"utc", engine::DateTime(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc).AddTicks(1'234'500),
       "\"2026-01-01T12:00:00.12345Z\""},
      {"utc-whole", engine::DateTime(2025, 12, 31, 23, 59, 59, engine::DateTimeKind::Utc), "\"2025-12-31T23:59:59Z\""},
      {"unspecified", engine::DateTime(2024, 2, 29, 8, 30, 0), "\"2024-02-29T08:30:00\""},
  };
  for (const auto& c : cases) store->SetValue(c.key, c.value);
  Relaunch();
  const auto onDisk = RowsOnDisk();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(onDisk.at(c.key), c.text);
    const engine::DateTime read = store->GetValue(c.key, engine::DateTime());
    EXPECT_EQ(read.Ticks(), c.value.Ticks());
    // Equal ticks alone would not reveal a lost kind, for example a UTC time read back as
    // unspecified.
    EXPECT_EQ(read.Kind(), c.value.Kind());
  }
}

TEST_F(PersistentDataTest, IntegerKeyedMapsAndRecordsUseObjectForms) {
  // The keys cover zero, two digits and a minus sign. As member names they sort as text, and
  // reading must turn them back into numbers.
  const std::map<int, std::string> equipped = {{0, "overseer-7"}, {12, "overseer-1"}, {-1, "none"}};
  const ClosingRecord record{engine::DateTime(2026, 3, 4, 5, 6, 7, engine::DateTimeKind::Utc), 0.25, {{2, "b"}}};
  store->SetValue("EquippedOverseers", equipped);
  store->SetValue("GameStateOnClosing", record);
  Relaunch();

  const auto onDisk = RowsOnDisk();
  // Both sides are parsed before comparing, so member order and spacing in the stored text do not
  // matter.
  EXPECT_EQ(nlohmann::json::parse(onDisk.at("EquippedOverseers")),
            nlohmann::json::parse(R"({"0":"overseer-7","12":"overseer-1","-1":"none"})"));
  EXPECT_EQ(nlohmann::json::parse(onDisk.at("GameStateOnClosing")),
            nlohmann::json::parse(R"({"QuitTime":"2026-03-04T05:06:07Z","Energy":0.25,"Seats":{"2":"b"}})"));
  EXPECT_EQ(store->GetValue("EquippedOverseers", std::map<int, std::string>{}), equipped);
  const ClosingRecord read = store->GetValue("GameStateOnClosing", ClosingRecord{});
  EXPECT_EQ(read.QuitTime, record.QuitTime);
  EXPECT_EQ(read.QuitTime.Kind(), engine::DateTimeKind::Utc);
  EXPECT_EQ(read.Energy, 0.25);
  EXPECT_EQ(read.Seats, record.Seats);
}

TEST_F(PersistentDataTest, NonFiniteNumbersAreRefusedAndTheOldValueKept) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  store->SetValue("energy", 2.5);
  // The record holds a finite Energy of 1 first, so that the refused writes below have an old
  // value to preserve.
  store->SetValue("GameStateOnClosing", ClosingRecord{engine::DateTime(), 1, {}});
  engine::LogCapture log;
  // Each of the three passes makes three refused writes, which gives nine errors; the float list
  // adds the tenth.
  for (const double bad : {nan, inf, -inf}) {
    store->SetValue("energy", bad);
    store->SetValue("fresh", bad);
    store->SetValue("GameStateOnClosing", ClosingRecord{engine::DateTime(), bad, {}});
  }
  // The first element is finite, so the check has to go through the whole list to find the NaN.
  store->SetValue("floats", std::vector<float>{1.0f, std::numeric_limits<float>::quiet_NaN()});
  EXPECT_EQ(log.Count(engine::LogType::Error), 10u);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "\"energy\" was not saved"));
  EXPECT_EQ(store->GetValue("energy", 0.0), 2.5);
  EXPECT_FALSE(store->HasValue("fresh"));

  // Reading again after a relaunch shows that the refused values did not reach the table either.
  Relaunch();
  EXPECT_EQ(store->GetValue("energy", 0.0), 2.5);
  EXPECT_EQ(store->GetValue("GameStateOnClosing", ClosingRecord{}).Energy, 1);
  EXPECT_FALSE(store->HasValue("fresh"));
  EXPECT_FALSE(store->HasValue("floats"));
}

TEST_F(PersistentDataTest, WholeNumbersAtAnyDepthAreReadStrictly) {
  struct Case {
    std::string text;
    std::optional<int> value;  // nullopt: unreadable as an int
  };
  // The limits of int are accepted and their neighbours refused. 4294967296 is 2^32, which would
  // wrap to 0, and 18446744073709551616 is 2^64, one more than std::uint64_t can hold. 3.0 is
  // refused although its value is whole, because it is written as a floating-point number and
  // CheckedInteger takes none.
  const std::vector<Case> cases = {
      {"7", 7},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483647", std::numeric_limits<int>::max()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"4294967296", std::nullopt},
      {"4294967303", std::nullopt},  // 7 modulo 2^32
      {"18446744073709551616", std::nullopt},
      {"3.7", std::nullopt},
      {"3.0", std::nullopt},
      {"-0.5", std::nullopt},
      {"5e55", std::nullopt},
      {"-5e55", std::nullopt},
      {"1e999", std::nullopt},
      {"NaN", std::nullopt},
      {"-Infinity", std::nullopt},
      {"\"7\"", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
  };
  // Each text as a bare value, in a list, in a string-keyed map, and as record members.
  struct Shape {
    const char* name;
    // Plain function pointers suffice, as none of the lambdas below captures anything.
    std::string (*wrap)(const std::string&);
    std::optional<int> (*read)(const IPersistentData&, const std::string&);
  };
  const Shape shapes[] = {
      {"bare", [](const std::string& x) { return x; },
       [](const IPersistentData& s, const std::string& key) -> std::optional<int> {
         // The default -1 marks an unreadable value, which works only as long as no case expects
         // -1.
         const int read = s.GetValue(key, -1);
         return read == -1 ? std::nullopt : std::optional<int>(read);
       }},
      {"list", [](const std::string& x) { return "[1, " + x + "]"; },
       [](const IPersistentData& s, const std::string& key) -> std::optional<int> {
         // "[1, 7]" gives two elements and the 7 is returned. "[1, 3.7]" must give the empty
         // default, not a list cut short after the 1.
         const auto read = s.GetValue(key, std::vector<int>{});
         return read.size() == 2 ? std::optional<int>(read[1]) : std::nullopt;
       }},
      {"map", [](const std::string& x) { return R"({"": )" + x + "}"; },
       [](const IPersistentData& s, const std::string& key) -> std::optional<int> {
         const auto read = s.GetValue(key, std::map<std::string, int>{});
         return read.empty() ? std::nullopt : std::optional<int>(read.at(""));
       }},
      {"integer-keyed map", [](const std::string& x) { return R"({"3": )" + x + "}"; },
       [](const IPersistentData& s, const std::string& key) -> std::optional<int> {
         // The member name "3" has to come back as the integer key 3, otherwise at(3) throws.
         const auto read = s.GetValue(key, std::map<int, int>{});
         return read.empty() ? std::nullopt : std::optional<int>(read.at(3));
       }},
      {"record", [](const std::string& x) { return R"({"Level": )" + x + "}"; },
       [](const IPersistentData& s, const std::string& key) -> std::optional<int> {
         const auto read = s.GetValue(key, LevelRecord{-1, {}});
         return read.Level == -1 ? std::nullopt : std::optional<int>(read.Level);
       }},
      {"list in a record", [](const std::string& x) { return R"({"Level": 1, "Milestones": [10, )" + x + "]}"; },
       [](const IPersistentData& s, const std::string& key) -> std::optional<int> {
         // Level 1 is readable and comes before the bad milestone. Getting -1 back shows that the
         // whole record was dropped, not returned half filled.
         const auto read = s.GetValue(key, LevelRecord{-1, {}});
         return read.Level == -1 ? std::nullopt : std::optional<int>(read.Milestones.at(1));
       }},
  };
  std::vector<Row> rows;
  // Keys are shape/case: "1/3" is the list shape with the fourth case, "[1, 2147483648]". The 6
  // shapes and 19 cases make 114 rows, planted together so that one relaunch serves them all.
  for (std::size_t shape = 0; shape < std::size(shapes); ++shape)
    for (std::size_t i = 0; i < cases.size(); ++i)
      rows.push_back({std::to_string(shape) + "/" + std::to_string(i), shapes[shape].wrap(cases[i].text)});
  PlantRowsAndRelaunch(rows);

  for (std::size_t shape = 0; shape < std::size(shapes); ++shape) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const std::string key = std::to_string(shape) + "/" + std::to_string(i);
      SCOPED_TRACE(std::string(shapes[shape].name) + ": " + shapes[shape].wrap(cases[i].text));
      engine::LogCapture log;
      EXPECT_EQ(shapes[shape].read(*store, key), cases[i].value);
      // A readable value must log nothing, and an unreadable one exactly one error, however deep
      // the bad number lies.
      EXPECT_EQ(log.Count(engine::LogType::Error), cases[i].value ? 0u : 1u);
      if (!cases[i].value) {
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Your serialized data cannot be read as"));
      }
    }
  }
}

TEST_F(PersistentDataTest, TextsNestedPastTheDepthLimitAreUnreadable) {
  // A record that reads one member of a text that also holds deep arrays.
  const auto text = [](int depth) {
    // The object itself is one level, so depth - 1 arrays are added: a depth of 64 means 63 nested
    // arrays inside the object.
    return R"({"Level": 5, "x": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
  };
  PlantRowsAndRelaunch({{"limit", text(engine::JsonText::kMaxDepth)}, {"past", text(engine::JsonText::kMaxDepth + 1)}});
  engine::LogCapture log;
  EXPECT_EQ(store->GetValue("limit", LevelRecord{}).Level, 5);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  // Level 5 is valid and LevelRecord never reads "x", yet the default comes back: the limit
  // applies to the whole text, not just to the members read.
  EXPECT_EQ(store->GetValue("past", LevelRecord{-1, {}}).Level, -1);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "nest deeper than 64 levels"));
}

}  // namespace
}  // namespace KorvixGames
