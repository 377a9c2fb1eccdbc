/*
 * Checks the preferences store from the outside, by what its getters return, what lies on disk and
 * what gets logged. The first fixture runs without a runtime in a temporary folder, where each
 * change goes to the writer at once, so a reset and a fresh read show what a relaunch would find.
 * The second runs with a harness whose frames are stepped by hand, which makes visible when
 * changes are handed over and which are lost. Values, config path and write counter are static
 * state of the process, so tests reset the store or compare against an earlier count.
 */
#include "engine/player_prefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "engine/application.h"
#include "engine/json_text.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"
#include "engine/test_harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the X characters in place, so the pattern has to be a mutable string and
  // holds the real folder name afterwards. The store is reset after the config path is set, and
  // the first preferences call of a test then loads from this folder.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "player_prefs_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Application::ResetForTests();
    Application::SetConfigPath(dir_ / "config");
    Application::SetPersistentDataPath(dir_ / "data");
    PlayerPrefs::ResetForTests();
  }
  // The store is reset first because that waits for the writer; a write still under way could
  // otherwise land in the folder while it is being removed.
  void TearDown() override {
    PlayerPrefs::ResetForTests();
    Application::ResetForTests();
    fs::remove_all(dir_);
  }

  // What the next run would see.
  static void Reload() { PlayerPrefs::ResetForTests(); }
  fs::path PrefsFile() const { return dir_ / "config" / "prefs.json"; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before a following Reload() and read. An existing file is replaced.
  static void WriteRaw(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

// No Save() is called: without a runtime each change is handed over at once, and Reload() waits
// for the writer. The defaults passed when reading, such as 7 and "x", differ from every stored
// value, so a lost key cannot pass as a kept one.
TEST_F(PlayerPrefsTest, ValuesSurviveAReloadWithoutSave) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const int ints[] = {0, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  // The edges of float: negative zero, the largest finite value, the smallest denormal and both
  // infinities, for which JSON has no number.
  const float floats[] = {0.1f, -0.0f, 3.4028235e38f, 1e-45f, kInf, -kInf};
  const std::string strings[] = {"", "plain", "ünïcødé ✓", "quote \" and \\ and\nnewline"};
  for (std::size_t i = 0; i < std::size(ints); ++i) PlayerPrefs::SetInt("int" + std::to_string(i), ints[i]);
  for (std::size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]);
  for (std::size_t i = 0; i < std::size(strings); ++i) PlayerPrefs::SetString("str" + std::to_string(i), strings[i]);
  // Kept out of the array because NaN is unequal to itself, so the EXPECT_EQ in the loop would
  // fail even for a correct result.
  PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetString("key with spaces/and.dots", "v");

  Reload();
  for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i), 7), ints[i]);
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    const float got = PlayerPrefs::GetFloat("float" + std::to_string(i), 7.0f);
    EXPECT_EQ(got, floats[i]) << i;
    // -0.0f == 0.0f holds, so only the sign bit shows whether negative zero came back as it was.
    EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
  }
  for (std::size_t i = 0; i < std::size(strings); ++i) EXPECT_EQ(PlayerPrefs::GetString("str" + std::to_string(i), "x"), strings[i]);
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 7.0f)));
  EXPECT_EQ(PlayerPrefs::GetString("key with spaces/and.dots"), "v");
  EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.json"));
}

// If the second set were skipped because 1 and 1.0 compare equal, the key would stay an int after
// the reload: GetInt would give 1 and GetFloat its default.
TEST_F(PlayerPrefsTest, ChangingTheTypeOfAKeyIsKept) {
  PlayerPrefs::SetInt("k", 1);
  PlayerPrefs::SetFloat("k", 1.0f);  // equal as JSON numbers, yet a different type
  Reload();
  EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
}

TEST_F(PlayerPrefsTest, ReadingAsAnotherTypeGivesTheDefault) {
  // The file is written before any preferences call, since the first one loads it. 10000000000 is
  // a whole number beyond a 32-bit int, and neither GetInt nor GetFloat may return it cut down or
  // converted.
  WriteRaw(PrefsFile(), R"({"i": 5, "f": 2.5, "s": "text", "b": true, "big": 10000000000, "o": {"x": 1}})");
  struct Case { const char* key; bool intDefault; bool floatDefault; bool stringDefault; };
  const Case cases[] = {
      {"i", false, true, true},   {"f", true, false, true},   {"s", true, true, false},
      {"b", true, true, true},    {"big", true, true, true},  {"o", true, true, true},
      {"missing", true, true, true},
  };
  // A true flag means the getter has to fall back. The defaults -9 and "dflt" occur nowhere in the
  // file, so getting one back proves the fallback: for "i", GetInt gives 5 while the other two
  // give their defaults.
  for (const auto& c : cases) {
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -9) == -9, c.intDefault) << c.key;
    EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -9.0f) == -9.0f, c.floatDefault) << c.key;
    EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt") == "dflt", c.stringDefault) << c.key;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("i"), 5);
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 2.5f);
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  // Entries this code cannot read are still kept when the file is rewritten.
  PlayerPrefs::SetInt("new", 1);
  Reload();
  EXPECT_TRUE(PlayerPrefs::HasKey("o"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
}

// Deletions have to reach the file as well as memory, so each check comes after a reload. Deleting
// an unknown key must leave the others alone.
TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllPersist) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetString("b", "two");
  PlayerPrefs::SetFloat("c", 3.0f);
  PlayerPrefs::DeleteKey("a");
  PlayerPrefs::DeleteKey("never there");
  Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::DeleteAll();
  Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  // Emptying the store must not stop later writes.
  PlayerPrefs::SetInt("after", 4);
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 4);
}

TEST_F(PlayerPrefsTest, UnreadableFileIsSetAsideAndPrefsStartEmpty) {
  // In turn: an object cut short, an empty file, two valid JSON texts that are not objects, and
  // bytes that are not JSON.
  const std::string contents[] = {"{\"a\": 1,", "", "[1, 2]", "\"just a string\"", "\x89PNG\r\n"};
  for (std::size_t i = 0; i < std::size(contents); ++i) {
    SCOPED_TRACE(i);
    WriteRaw(PrefsFile(), contents[i]);
    Reload();
    // Reload() only forgets; the file is read by the HasKey() call below, so the capture is in
    // place before the error is logged.
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_GE(log.Count(LogType::Error), 1u);
    // The folder is not cleared between rounds, so the copies pile up: round 0 gives
    // prefs.json.corrupt, round 1 prefs.json.corrupt.1 and round 4 prefs.json.corrupt.4.
    const fs::path copy = i == 0 ? PrefsFile().string() + ".corrupt" : PrefsFile().string() + ".corrupt." + std::to_string(i);
    ASSERT_TRUE(fs::exists(copy)) << copy;
    EXPECT_EQ(Read(copy), contents[i]);
    PlayerPrefs::SetInt("a", 1);
    // Besides proving that the new file is readable, this waits for the writer, so the next
    // round's raw file is not replaced by a late write.
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  }
  // The first copy was not overwritten by the later ones.
  EXPECT_EQ(Read(PrefsFile().string() + ".corrupt"), contents[0]);
}

TEST_F(PlayerPrefsTest, FileNestedPastTheDepthLimitIsSetAsideAndPrefsWorkOn) {
  // {"x": [[...]], "a": 1} nested `depth` levels in all.
  const auto nested = [](int depth) {
    // The outer object is one level, hence depth - 1 brackets: nested(3) gives {"x": [[]], "a":
    // 1}.
    return R"({"x": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + R"(, "a": 1})";
  };
  struct Case {
    int depth;
    bool setAside;
  };
  // The limit itself still loads, one level more does not, and the last case lies far beyond it.
  const Case cases[] = {{JsonText::kMaxDepth, false}, {JsonText::kMaxDepth + 1, true}, {10'000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    // Removes the .corrupt copy of the round before, which would otherwise satisfy or break the
    // exists() check below.
    fs::remove_all(dir_ / "config");
    WriteRaw(PrefsFile(), nested(c.depth));
    Reload();
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::HasKey("a"), !c.setAside);
    EXPECT_EQ(fs::exists(PrefsFile().string() + ".corrupt"), c.setAside);
    EXPECT_EQ(log.Contains(LogType::Error, "nests arrays and objects deeper than 64 levels"), c.setAside);
    // A change rewrites the whole file; it must neither crash nor keep the deep value.
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Save();
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    // At the permitted depth "x" must survive the rewrite; when the file was set aside it must be
    // gone.
    EXPECT_EQ(PlayerPrefs::HasKey("x"), !c.setAside);
  }
}

// One bad value and one bad key, hence two errors: 0xff never occurs in UTF-8, and 0xc3 is a lead
// byte with nothing after it. Had either been kept in memory, it would be part of every later
// rewrite of the whole file.
TEST_F(PlayerPrefsTest, InvalidUtf8IsRefusedWithoutSpoilingLaterWrites) {
  LogCapture log;
  PlayerPrefs::SetString("bad", "\xff\xfe");
  PlayerPrefs::SetInt("\xc3", 1);
  EXPECT_EQ(log.Count(LogType::Error), 2u);
  EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
  PlayerPrefs::SetString("good", "ok");
  Reload();
  EXPECT_EQ(PlayerPrefs::GetString("good"), "ok");
}

// Twenty changes without a runtime are each handed over at once, and replacing a file atomically
// involves a temporary one. Save() waits for the writer, so the listing is not taken in the middle
// of a replacement.
TEST_F(PlayerPrefsTest, WritesLeaveOnlyThePrefsFile) {
  for (int i = 0; i < 20; ++i) PlayerPrefs::SetInt("k" + std::to_string(i), i);
  PlayerPrefs::Save();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_ / "config")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
}

// With a runtime, changes made on the main thread are written behind the frames.
class PlayerPrefsWriteBehindTest : public ::testing::Test {
 protected:
  fs::path PrefsFile() const { return harness_.ConfigPath() / "prefs.json"; }
  // The preferences file as it is on disk now, without waiting for anything.
  nlohmann::json OnDisk() const {
    // A missing file counts as an empty object, so value() falls back to its default. Broken
    // content makes parse throw, which fails the test.
    std::ifstream in(PrefsFile(), std::ios::binary);
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in);
  }

  // Google Test builds a new fixture for each test, so each one gets its own harness.
  TestHarness harness_;
};

TEST_F(PlayerPrefsWriteBehindTest, AFramesChangesAreOneWriteAtItsEnd) {
  // The counter runs for the whole process, so only the difference from this value means anything.
  const std::uint64_t before = PlayerPrefs::WritesForTests();
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetString("b", "two");
  PlayerPrefs::SetFloat("c", 3.0f);
  PlayerPrefs::DeleteKey("b");
  // Waits without handing over the frame's changes, so an early write would have been counted by
  // now. Save() here would force the very write that must not have happened yet.
  PlayerPrefs::WaitForWritesForTests();
  EXPECT_EQ(PlayerPrefs::WritesForTests(), before);
  EXPECT_FALSE(fs::exists(PrefsFile()));
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);  // read back at once all the same

  harness_.Step();
  PlayerPrefs::WaitForWritesForTests();
  EXPECT_EQ(PlayerPrefs::WritesForTests(), before + 1);
  // "b" was set and deleted within the same frame, so the single write holds only the outcome.
  EXPECT_EQ(OnDisk(), nlohmann::json::parse(R"({"a": 1, "c": 3.0})"));

  harness_.Step(3);  // frames without changes write nothing
  PlayerPrefs::WaitForWritesForTests();
  EXPECT_EQ(PlayerPrefs::WritesForTests(), before + 1);
}

// Step() ends the frame and hands over "kept". "lost" is set after that and is still pending when
// the reset drops it.
TEST_F(PlayerPrefsWriteBehindTest, AKillLosesOnlyTheChangesOfTheFrameUnderWay) {
  PlayerPrefs::SetInt("kept", 1);
  harness_.Step();
  PlayerPrefs::SetInt("lost", 2);
  PlayerPrefs::ResetForTests();  // killed before this frame ended
  EXPECT_EQ(PlayerPrefs::GetInt("kept", -1), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

// No frame is stepped here, so a value can reach the disk only through the call under test.
// OnDisk() does not wait, so finding the value also proves that the call returned after the write.
TEST_F(PlayerPrefsWriteBehindTest, FocusLossQuitAndSaveWriteBeforeReturning) {
  auto& runtime = harness_.GetRuntime();
  PlayerPrefs::SetInt("focus", 1);
  runtime.SetFocus(false);
  EXPECT_EQ(OnDisk().value("focus", 0), 1);
  runtime.SetFocus(true);

  PlayerPrefs::SetInt("save", 2);
  PlayerPrefs::Save();
  EXPECT_EQ(OnDisk().value("save", 0), 2);

  PlayerPrefs::SetInt("quit", 3);
  runtime.Quit();
  EXPECT_EQ(OnDisk().value("quit", 0), 3);
}

TEST_F(PlayerPrefsWriteBehindTest, AFailedWriteIsLoggedOffTheMainThreadAndRetriedOnSave) {
  // Set before the folder is made, so that loading finds no file rather than a folder. An error
  // from loading would spoil the count of one below.
  PlayerPrefs::SetInt("a", 1);
  // Then a folder where the file should be: every replacement of it fails.
  fs::create_directories(PrefsFile() / "in the way");
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> loggedFrom;
  // The hook runs on whichever thread logs, here the writer, so the list needs a lock.
  std::mutex mutex;
  const auto hook = Log::AddHook([&](LogType type, const std::string&) {
    std::lock_guard lock(mutex);
    if (type == LogType::Error) loggedFrom.push_back(std::this_thread::get_id());
  });
  harness_.Step();
  PlayerPrefs::WaitForWritesForTests();
  // Five more frames without a change; a retry at each frame end would bring the error count to
  // six.
  harness_.Step(5);  // not retried at every frame end
  PlayerPrefs::WaitForWritesForTests();
  // The hook refers to locals, so it has to go before they do. With it removed, the list is read
  // below without the lock.
  Log::RemoveHook(hook);
  ASSERT_EQ(loggedFrom.size(), 1u);
  EXPECT_NE(loggedFrom[0], mainThread);
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);

  // With the obstacle gone, Save() has to write the change that failed earlier, although nothing
  // was set since.
  fs::remove_all(PrefsFile());
  PlayerPrefs::Save();
  EXPECT_EQ(OnDisk().value("a", 0), 1);
}

}  // namespace
}  // namespace engine
