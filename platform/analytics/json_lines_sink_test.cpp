/*
 * Runs the sink against real files under the harness's data path and reads them back as parsed
 * JSON. Lines carry numbers, so order, gaps and losses show up in them. Since the writer is a
 * thread of its own, a file is read only after something that waits for it: Flush, WaitUntilIdle
 * or the sink's destructor. The last test drives the sink through JsonLinesSinkPump and the
 * engine's callbacks instead of flushing it directly.
 */
#include "platform/analytics/json_lines_sink.h"

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/runtime.h"
#include "engine/test_harness.h"
#include "platform/analytics/json_lines_sink_pump.h"
#include "platform/analytics/json_lines_test_support.h"

namespace platform {
namespace {

using testing::ReadJsonLines;

nlohmann::ordered_json Line(int n) { return {{"call", "LogEvent"}, {"n", n}}; }

// Lines without "n", such as the sink's own count of dropped lines, are skipped.
std::vector<int> Numbers(const std::vector<nlohmann::json>& lines) {
  std::vector<int> numbers;
  for (const auto& line : lines)
    if (line.contains("n")) numbers.push_back(line["n"].get<int>());
  return numbers;
}

class JsonLinesSinkTest : public ::testing::Test {
 protected:
  // Declared before `file`, whose initializer calls it.
  engine::TestHarness harness;
  std::filesystem::path file = harness.PersistentDataPath() / "platform" / "test" / "events.jsonl";
};

TEST_F(JsonLinesSinkTest, WritesStayInMemoryUntilAFlushThenReachTheFileInOrder) {
  JsonLinesSink sink(file);
  for (int n = 0; n < 20; ++n) sink.Write(Line(n));
  // Twenty short lines stay far under kWakeBytes (65536), so the writer is not woken, and this
  // returns without a write.
  sink.WaitUntilIdle();
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing asked the writer to write";

  sink.Flush();
  std::vector<int> expected;
  for (int n = 0; n < 20; ++n) expected.push_back(n);
  EXPECT_EQ(Numbers(ReadJsonLines(file)), expected);
}

TEST_F(JsonLinesSinkTest, AFileAtItsCapIsRotatedOnceAndTheNewestLinesAreKept) {
  constexpr std::size_t kCap = 1000;
  {
    JsonLinesSink sink(file, kCap);
    // About 50 bytes a line, flushed in small batches as frames would.
    for (int n = 0; n < 200; ++n) {
      sink.Write({{"call", "LogEvent"}, {"n", n}, {"pad", std::string(30, 'x')}});
      // At most seven lines wait between flushes. A line with a three-digit n takes 67 bytes with
      // its newline, so no more than 469 bytes wait, under the 1000-byte buffer limit, and none is
      // dropped.
      if (n % 7 == 0) sink.Flush();
    }
  }
  ASSERT_TRUE(std::filesystem::exists(file));
  ASSERT_TRUE(std::filesystem::exists(file.string() + ".1"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".2"));
  EXPECT_LE(std::filesystem::file_size(file), kCap);
  EXPECT_LE(std::filesystem::file_size(file.string() + ".1"), kCap);

  // The two files together hold an unbroken run of the newest lines, oldest first.
  auto kept = Numbers(ReadJsonLines(file.string() + ".1"));
  const auto current = Numbers(ReadJsonLines(file));
  kept.insert(kept.end(), current.begin(), current.end());
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back(), 199);
  for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i], kept[i - 1] + 1);
}

TEST_F(JsonLinesSinkTest, ARunAppendsToTheLinesOfEarlierRuns) {
  {
    // The scope ends this sink, and so joins its writer and closes the file, before the second one
    // opens it.
    JsonLinesSink first(file);
    first.Write(Line(1));
  }
  {
    JsonLinesSink second(file);
    second.Write(Line(2));
  }
  EXPECT_EQ(Numbers(ReadJsonLines(file)), (std::vector<int>{1, 2})) << "the destructor writes what is buffered";
}

TEST_F(JsonLinesSinkTest, LinesFromManyThreadsAreAllWrittenEachThreadInItsOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  JsonLinesSink sink(file);
  {
    // Leaving the scope joins the jthreads, so each line has been accepted before the Flush below
    // takes its target.
    std::vector<std::jthread> writers;
    for (int t = 0; t < kThreads; ++t) {
      writers.emplace_back([&sink, t] {
        for (int i = 0; i < kPerThread; ++i) {
          sink.Write({{"t", t}, {"i", i}});
          if (i % 50 == 0) sink.RequestFlush();
        }
      });
    }
  }
  sink.Flush();
  std::vector<int> next(kThreads, 0);
  for (const auto& line : ReadJsonLines(file)) {
    const int t = line["t"];
    // Lines of different threads may interleave; next[t] holds the i expected next from thread t.
    EXPECT_EQ(line["i"].get<int>(), next[t]) << "thread " << t;
    next[t] = line["i"].get<int>() + 1;
  }
  EXPECT_EQ(next, std::vector<int>(kThreads, kPerThread));
}

TEST_F(JsonLinesSinkTest, LinesBeyondAFullBufferAreCountedNeverLostSilently) {
  constexpr std::size_t kCap = 2000;
  constexpr int kLines = 30;  // about 3000 bytes: more than the buffer, less than both files
  {
    JsonLinesSink sink(file, kCap);
    // If the writer has not run yet, n = 0 to 17 fill 1898 bytes, and the next line's 105 bytes
    // would make 2003, over the cap, so it is dropped. A drop also wakes the writer, which may
    // make room for later lines; the number dropped depends on timing, so only the sum is checked.
    for (int n = 0; n < kLines; ++n) sink.Write({{"call", "LogEvent"}, {"n", n}, {"pad", std::string(70, 'x')}});
  }
  auto lines = ReadJsonLines(file.string() + ".1");
  const auto current = ReadJsonLines(file);
  lines.insert(lines.end(), current.begin(), current.end());
  std::size_t written = 0;
  std::size_t dropped = 0;
  for (const auto& line : lines) {
    if (line["call"] == "LogEvent") ++written;
    if (line["call"] == "LinesDropped") dropped += line["count"].get<std::size_t>();
  }
  EXPECT_EQ(written + dropped, static_cast<std::size_t>(kLines));
}

TEST_F(JsonLinesSinkTest, AFileThatCannotBeWrittenIsToldOnceAsAWarning) {
  // A regular file where the folder should be.
  std::filesystem::create_directories(harness.PersistentDataPath());
  std::ofstream(harness.PersistentDataPath() / "blocked") << "x";
  engine::LogCapture log;
  {
    JsonLinesSink sink(harness.PersistentDataPath() / "blocked" / "events.jsonl");
    // Flushing after each line makes three failing batches in a row, which one warning must cover.
    // Flush still returns, because the writer counts lines it gave up as dealt with.
    for (int n = 0; n < 3; ++n) {
      sink.Write(Line(n));
      sink.Flush();
    }
  }
  int warnings = 0;
  for (const auto& entry : log.Entries()) warnings += entry.message.find("cannot write") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 1);
  // An error would reach the crash-report log, whose sink may be this one.
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(JsonLinesSinkTest, ThePumpAsksForAFlushEachFrameAndFlushesOnFocusLossAndQuit) {
  auto sink = std::make_shared<JsonLinesSink>(file);
  engine::GameObject::Create("Pump")->AddComponent<JsonLinesSinkPump>()->Add(sink);

  sink->Write(Line(1));
  harness.Step();
  // The frame only asks for the flush. The request is set before Step returns, so this cannot
  // return ahead of the write.
  sink->WaitUntilIdle();
  EXPECT_EQ(Numbers(ReadJsonLines(file)), (std::vector<int>{1})) << "a frame";

  sink->Write(Line(2));
  harness.GetRuntime().SetFocus(false);
  EXPECT_EQ(Numbers(ReadJsonLines(file)), (std::vector<int>{1, 2})) << "focus loss, before it returns";

  harness.GetRuntime().SetFocus(true);
  sink->Write(Line(3));
  harness.Quit();
  EXPECT_EQ(Numbers(ReadJsonLines(file)), (std::vector<int>{1, 2, 3})) << "quit, before it returns";
}

}  // namespace
}  // namespace platform
