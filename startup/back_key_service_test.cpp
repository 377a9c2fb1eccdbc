/*
 * Checks the back-key stack with injected Escape presses and with direct calls, while handlers
 * write their names into one shared list that shows what ran and in which order. The fixture's
 * service already holds a handler named "root", so the expected counts include it. Whether a call
 * runs anything depends on the lock left by the previous one, so the tests step time between calls
 * to land before or after its end.
 */
#include "startup/back_key_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log_capture.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/time.h"
#include "foundation/game_services.h"
#include "startup/back_key_register_component.h"
#include "storage/test_environment.h"

namespace Plumvale2 {
namespace {

using ::testing::ElementsAre;

class BackKeyServiceTest : public ::testing::Test {
 protected:
  // One test sets the time scale to 0. Restoring it here works even when a failed assertion or an
  // exception ends that test early.
  ~BackKeyServiceTest() override { engine::Time::SetTimeScale(1); }

  // Each call makes a handler with an identity of its own, even for a repeated name. A test that
  // wants to unregister one must keep the action it registered.
  BackKeyAction Recorder(std::string name) {
    return BackKeyAction([this, name] { runs.push_back(name); });
  }
  // The key goes down in one frame and comes up `hold` seconds later.
  void Press(double hold = 0.1) {
    // The step after each injected event lets the component see it in an update, so one press
    // makes two calls to the service.
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    harness.Step();
    harness.StepSeconds(hold);
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    harness.Step();
  }

  // The order matters: the service's constructor creates a game object, which needs the harness,
  // and its root handler writes to `runs`. Destruction runs in reverse, so the service goes first.
  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  std::vector<std::string> runs;
  BackKeyService service{Recorder("root")};
};

TEST_F(BackKeyServiceTest, OnePressCallsTwiceAndTheLockDecidesTheSecondCall) {
  struct Case {
    const char* what;
    float topDelay;  // < 0: only the root entry
    double hold;
    std::vector<std::string> expected;
  };
  // With the root's lock of 0.5 s, a release after 0.2 s finds the key locked and runs nothing,
  // while one after 0.6 s runs the handler again.
  const Case cases[] = {
      {"root only, released within the lock", -1, 0.2, {"root"}},
      {"root only, held past the lock", -1, 0.6, {"root", "root"}},
      {"the top entry runs, not the root", 0.5f, 0.2, {"top"}},
      {"a delay of 0 lets the release run it again", 0, 0.2, {"top", "top"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runs.clear();
    BackKeyAction top = Recorder("top");
    if (c.topDelay >= 0) service.RegisterEvent(top, c.topDelay);
    Press(c.hold);
    EXPECT_EQ(runs, c.expected);
    service.UnregisterEvent(top);
    harness.StepSeconds(1);  // let the lock run out before the next case
  }
}

TEST_F(BackKeyServiceTest, UnregisterRemovesTheFirstEqualEntryFromTheBottom) {
  struct Owner {
    std::vector<std::string>* runs;
    void Close() { runs->push_back("owner"); }
  };
  struct Popup : Owner {};
  Popup popup{{&runs}};
  const BackKeyAction bound = BackKeyAction::Bind(&popup, &Owner::Close);
  service.RegisterEvent(bound, 0);
  service.RegisterEvent(Recorder("middle"), 0);
  service.RegisterEvent(BackKeyAction::Bind(&popup, &Popup::Close), 1);  // an equal binding, made again
  // From the bottom the stack is now root, owner with delay 0, middle, owner with delay 1.
  ASSERT_EQ(service.Count(), 4u);

  service.UnregisterEvent(BackKeyAction::Bind(&popup, &Owner::Close));  // takes the older one, delay 0
  EXPECT_EQ(service.Count(), 3u);
  // Runs the top entry, which writes "owner" and locks the key for 1 s. Had the newer binding been
  // removed, "middle" would run here and leave the key free.
  service.ExecuteBackKey();
  EXPECT_FALSE(service.CanExecute());  // the remaining entry is the one with delay 1
  service.UnregisterEvent(bound);
  service.UnregisterEvent(Recorder("middle"));  // another identity: nothing happens
  EXPECT_EQ(service.Count(), 2u);
  // 1.1 s is past the lock of 1 s, so the next call runs "middle", now on top of the root.
  harness.StepSeconds(1.1);
  service.ExecuteBackKey();
  EXPECT_THAT(runs, ElementsAre("owner", "middle"));
}

TEST_F(BackKeyServiceTest, TheLockStartsBeforeTheActionAndRunsInRealTime) {
  std::vector<bool> lockedInside;
  service.RegisterEvent(BackKeyAction([&] {
                          lockedInside.push_back(!service.CanExecute());
                          throw std::runtime_error("handler failed");
                        }),
                        0.5f);
  engine::Time::SetTimeScale(0);  // a paused game does not stretch the lock
  EXPECT_THROW(service.ExecuteBackKey(), std::runtime_error);
  EXPECT_THAT(lockedInside, ElementsAre(true));
  service.ExecuteBackKey();  // locked: nothing runs
  // 0.4 s is still inside the lock of 0.5 s; the further 0.2 s makes 0.6 s and ends it.
  harness.StepSeconds(0.4);
  EXPECT_FALSE(service.CanExecute());
  harness.StepSeconds(0.2);
  EXPECT_TRUE(service.CanExecute());
  EXPECT_THROW(service.ExecuteBackKey(), std::runtime_error);
  // One entry for each of the two calls that threw; the locked call between them added none.
  EXPECT_EQ(lockedInside.size(), 2u);
}

TEST_F(BackKeyServiceTest, TheKeyReachesTheServiceAfterASingleLoad) {
  engine::SceneManager::Register("GameScene", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("GameScene", engine::LoadMode::Single);
  harness.Step();
  Press();
  EXPECT_THAT(runs, ElementsAre("root"));
}

TEST_F(BackKeyServiceTest, RegisterComponentHoldsAnEntryWhileItLives) {
  // The empty deleter is needed because the service is a member of the fixture: the locator's
  // pointer must not delete it.
  ServiceLocator::GameServices::RegisterService<IBackKeyService>(
      std::shared_ptr<IBackKeyService>(&service, [](IBackKeyService*) {}));
  auto* go = engine::GameObject::Create("Panel");
  auto* reg = go->AddComponent<BackKeyRegisterComponent>(0.5f);
  reg->backKeyEvents.Add([this] { runs.push_back("panel"); });
  // The component registers in its Start, which runs in this step and raises the count from 1 to
  // 2.
  harness.Step();
  EXPECT_EQ(service.Count(), 2u);
  Press();
  engine::Object::Destroy(go);
  harness.Step();
  EXPECT_EQ(service.Count(), 1u);
  // The panel's handler locked the key for 0.5 s; without this wait the next press could be
  // swallowed before it reached the root.
  harness.StepSeconds(0.5);
  Press();
  EXPECT_THAT(runs, ElementsAre("panel", "root"));
}

}  // namespace
}  // namespace Plumvale2
