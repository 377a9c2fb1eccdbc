/*
 * Checks how long the coroutine host lives: repeated requests give the same host, a single-mode
 * load destroys it together with its running routine, and a later request makes another in the new
 * scene. It also covers the two other ways the current host changes, a queued destroy and a host
 * placed by hand.
 */
#include "startup/coroutine_manager.h"

#include <gtest/gtest.h>

#include <stop_token>

#include "engine/awaitables.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/task.h"
#include "engine/test_harness.h"

namespace Plumvale2 {
namespace {

// The loop has no exit of its own, so the count shows whether the routine is still being resumed.
engine::Task<void> CountEverySecond(int* ticks, std::stop_token token) {
  for (;;) {
    co_await engine::Delay(1.0, engine::TimeKind::Scaled, token);
    ++*ticks;
  }
}

TEST(CoroutineManagerTest, HostLivesWithItsSceneAndIsMadeAgainAfterASingleLoad) {
  engine::TestHarness harness;
  engine::SceneManager::Register("First", [](engine::Scene&) {});
  engine::SceneManager::Register("Second", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("First");
  harness.Step();

  CoroutineManager* host = CoroutineManager::Instance();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(CoroutineManager::Instance(), host) << "one host while it lives";
  EXPECT_EQ(host->gameObject()->GetScene()->Name(), "First");
  EXPECT_FALSE(host->gameObject()->IsKeptAcrossLoads());
  int ticks = 0;
  host->Routines().Start([&ticks](std::stop_token token) { return CountEverySecond(&ticks, token); });
  harness.StepSeconds(2.5);
  // 2.5 s contain two full waits of 1 s; the third is cut off by the load below.
  EXPECT_EQ(ticks, 2);

  // A handle can be tested after its target is gone, where the plain pointer `host` would dangle.
  const engine::Handle<CoroutineManager> old = host;
  engine::SceneManager::LoadScene("Second");
  harness.Step();
  EXPECT_FALSE(old) << "the single load took the host";
  harness.StepSeconds(2);
  EXPECT_EQ(ticks, 2) << "and its routines";

  CoroutineManager* next = CoroutineManager::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->gameObject()->GetScene()->Name(), "Second");
}

TEST(CoroutineManagerTest, AHostBeingDestroyedIsReplacedAndASceneHostIsTheCurrentOne) {
  engine::TestHarness harness;
  CoroutineManager* first = CoroutineManager::Instance();
  engine::Object::Destroy(first->gameObject());
  // No frame has run since the destroy was queued, so the first host still exists and the two
  // addresses cannot coincide by reuse.
  CoroutineManager* second = CoroutineManager::Instance();
  EXPECT_NE(second, first) << "a host whose destroy is queued gives no routines a home";

  auto* placed = engine::GameObject::Create("PlacedByABuilder")->AddComponent<CoroutineManager>();
  EXPECT_EQ(CoroutineManager::Instance(), placed);
}

}  // namespace
}  // namespace Plumvale2
