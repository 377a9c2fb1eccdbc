/*
 * Checks the console through the real log as well as through Add: which entries survive, how long
 * a selection lasts, and whether threads logging together lose anything. Small capacities let a
 * few messages push old ones out.
 */
#include "qa/debug_console.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace QAToolsPanel {
namespace {

TEST(DebugConsoleTest, KeepsTheLatestEntriesOfTheLogUpToItsCapacity) {
  DebugConsole console(3);
  for (int i = 1; i <= 5; ++i) engine::Log::Info("line " + std::to_string(i));
  engine::Log::Warning("careful");
  const auto entries = console.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].message, "line 4");
  EXPECT_EQ(entries[2].message, "careful");
  EXPECT_EQ(entries[2].type, engine::LogType::Warning);
  EXPECT_LT(entries[0].id, entries[1].id);
  EXPECT_EQ(console.Text({engine::LogType::Log}), "line 4\nline 5");
}

TEST(DebugConsoleTest, ASelectionLastsWhileTheRingHoldsTheEntry) {
  DebugConsole console(2);
  console.Add(engine::LogType::Error, "first");
  const auto id = console.Entries().front().id;
  EXPECT_TRUE(console.Select(id));
  EXPECT_EQ(console.Selected()->message, "first");
  EXPECT_FALSE(console.Select(id + 100));
  console.Add(engine::LogType::Log, "second");
  // With room for two, the third entry pushes out "first", the selected one.
  console.Add(engine::LogType::Log, "third");
  EXPECT_FALSE(console.Selected().has_value()) << "the selected entry left the ring";
}

// Run under ThreadSanitizer too: the log hook is called from every thread that logs.
TEST(DebugConsoleTest, ThreadsLoggingAtOnceLoseNothingWithinTheCapacity) {
  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  engine::Log::SetStderrEnabled(false);
  {
    // The capacity is exactly the 4 × 200 = 800 messages sent, so one lost or extra message shows
    // in the count or the ids. The block destroys the console, and its hook, before stderr output
    // is switched on again.
    DebugConsole console(kThreads * kLines);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([t] {
        for (int i = 0; i < kLines; ++i) engine::Log::Info("t" + std::to_string(t) + " " + std::to_string(i));
      });
    for (auto& thread : threads) thread.join();
    const auto entries = console.Entries();
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(kThreads * kLines));
    for (std::size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].id, entries[i].id);
  }
  engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace QAToolsPanel
