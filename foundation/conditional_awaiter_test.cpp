/*
 * Covers three small foundation pieces: the harness runs the awaited tasks to their end, while the
 * deep link service is called directly and needs no harness.
 */
#include "foundation/conditional_awaiter.h"

#include <gtest/gtest.h>

#include "engine/async_operation.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/time.h"
#include "foundation/async_operation_awaiter.h"
#include "foundation/deep_link_service.h"

namespace KorvixGames {
namespace {

// The shared pointer is taken by value, so the coroutine frame keeps the awaiter, and the task
// inside it, alive while suspended.
engine::Task<void> AwaitCondition(std::shared_ptr<ConditionalAwaiter> awaiter) { co_await *awaiter; }

TEST(ConditionalAwaiterTest, ChecksAtTheGivenInterval) {
  engine::TestHarness harness({.frameTime = 0.01});
  ConditionalAwaiter already([] { return true; }, 100);
  EXPECT_TRUE(already.IsCompleted());

  int checks = 0;
  const double start = engine::Time::UnscaledTime();
  // The check runs at about 0, 0.1, 0.2 and 0.3 s; 0.25 is first passed at 0.3, hence the four
  // checks and the end time expected below.
  auto later = std::make_shared<ConditionalAwaiter>(
      [&checks, start] {
        ++checks;
        return engine::Time::UnscaledTime() - start >= 0.25;
      },
      100);
  auto task = AwaitCondition(later);
  harness.Await(task);
  EXPECT_EQ(checks, 4);  // at once, then the third retry holds
  EXPECT_NEAR(engine::Time::UnscaledTime() - start, 0.3, 0.02);
}

TEST(AsyncOperationAwaiterTest, CompletesWithTheOperationAndFailsWithIt) {
  engine::TestHarness harness;
  engine::SceneManager::Register("Empty", [](engine::Scene&) {});
  harness.Await(Await(engine::SceneManager::LoadScene("Empty")));
  // Starting the failing load does not throw here; the error comes out when the harness awaits the
  // task.
  auto failing = Await(engine::SceneManager::LoadScene("NoSuchScene"));
  EXPECT_THROW(harness.Await(failing), std::runtime_error);
}

TEST(DeepLinkServiceTest, ReportsEachActivation) {
  DeepLinkService service;
  std::vector<std::string> seen;
  service.OnDeepLinkUpdated().Add([&seen](const std::string& link) { seen.push_back(link); });
  service.OnDeepLinkActivated("plumvale2://shop");
  service.OnDeepLinkActivated(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"plumvale2://shop", ""}));
  EXPECT_EQ(service.Link(), "");
}

}  // namespace
}  // namespace KorvixGames
