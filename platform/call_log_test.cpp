/*
 * Runs two logs for the same service one after the other in a temporary folder and checks that
 * memory and file hold the second one's calls alone.
 */
#include "platform/call_log.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/application.h"

namespace platform {
namespace {

TEST(CallLogTest, KeepsEveryCallInMemoryAndAsJsonLinesOfThisRun) {
  char folder[] = "/tmp/plum_call_log_XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  // The log takes its folder from this path in its constructor, so the path is set first.
  engine::Application::SetPersistentDataPath(folder);
  {
    // The block closes the first log's file before the second opens the same path and truncates
    // it.
    CallLog old("review");
    old.Record("RequestReview");
  }
  CallLog log("review");
  log.Record("RequestReview", {{"outcome", "ok"}});
  log.Record("LaunchReview");

  ASSERT_EQ(log.Calls().size(), 2u);
  EXPECT_EQ(log.Calls()[0], (nlohmann::json{{"call", "RequestReview"}, {"outcome", "ok"}}));
  std::ifstream file(log.Folder() / "calls.jsonl");
  std::string first, second, third;
  std::getline(file, first);
  std::getline(file, second);
  EXPECT_EQ(nlohmann::json::parse(first)["outcome"], "ok");
  EXPECT_EQ(nlohmann::json::parse(second)["call"], "LaunchReview");
  EXPECT_FALSE(std::getline(file, third)) << "a new run starts the record afresh";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
