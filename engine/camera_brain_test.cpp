/*
 * Checks which virtual camera the brain picks and how it moves the real one there. The fixture
 * builds a camera object with a brain and records the activation events as text; each test adds
 * virtual cameras, steps frames through the harness and reads the camera's Transform and size.
 * Changes made between steps take effect at the next one, so a Step comes before the checks on the
 * view.
 */
#include "engine/camera_brain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/test_harness.h"
#include "engine/virtual_camera.h"

namespace engine {
namespace {

class CameraBrainTest : public ::testing::Test {
 protected:
  // The harness member is constructed before this body runs, so the objects made here already have
  // it in place.
  CameraBrainTest() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    camera = go->AddComponent<Camera>();
    brain = go->AddComponent<CameraBrain>();
    brain->OnCameraActivated.Add([this](VirtualCamera* in, VirtualCamera* out) {
      // Written as incoming<-outgoing, with "none" for a null on either side, so one vector
      // comparison checks both the order and the number of events.
      activations.push_back(Name(in) + "<-" + Name(out));
    });
  }

  static std::string Name(VirtualCamera* v) { return v ? v->gameObject()->Name() : "none"; }

  // The component is switched on as it is added, before its priority is set, so among equal
  // priorities the order of the Make calls decides the tie.
  VirtualCamera* Make(const char* name, int priority, Vector3 position, float size = 5) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    auto* v = go->AddComponent<VirtualCamera>();
    v->SetPriority(priority);
    v->SetOrthographicSize(size);
    return v;
  }

  float CameraX() const { return camera->gameObject()->GetTransform().Position().x; }

  TestHarness harness;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  std::vector<std::string> activations;
};

TEST_F(CameraBrainTest, HighestPriorityIsLiveAndTiesGoToTheLatest) {
  // With no blend time each change is a cut, so a single step shows the final x.
  brain->SetBlendTime(0);
  VirtualCamera* low = Make("Low", 10, {1, 0, -10});
  VirtualCamera* high = Make("High", 20, {2, 0, -10});
  VirtualCamera* tie = Make("Tie", 20, {3, 0, -10});
  harness.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), tie);
  EXPECT_FLOAT_EQ(CameraX(), 3);

  // The steps share the same three cameras, and each starts from the state the one before left.
  // The action is a plain function pointer, which a capturing lambda can't convert to, so the
  // cameras come in as arguments.
  struct StepCase {
    const char* what;
    void (*act)(VirtualCamera* low, VirtualCamera* high, VirtualCamera* tie);
    const char* live;
    float x;
  };
  const StepCase steps[] = {
      {"the tie switched off", [](auto*, auto*, VirtualCamera* t) { t->SetEnabled(false); }, "High", 2},
      {"switched on again: latest of the tie", [](auto*, auto*, VirtualCamera* t) { t->SetEnabled(true); }, "Tie", 3},
      {"re-enabling High makes it the latest", [](auto*, VirtualCamera* h, auto*) {
         // Off and on again within one frame: the brain never sees the gap, but High gets a newer
         // activation order than Tie and wins at 20 against 20.
         h->gameObject()->SetActive(false);
         h->gameObject()->SetActive(true);
       }, "High", 2},
      {"a raised priority wins", [](VirtualCamera* l, auto*, auto*) { l->SetPriority(30); }, "Low", 1},
      {"all off: the camera stays", [](VirtualCamera* l, VirtualCamera* h, VirtualCamera* t) {
         // Three cameras go off before one step, yet the brain sees a single change, none<-Low,
         // and the camera keeps Low's x of 1.
         l->SetEnabled(false);
         h->SetEnabled(false);
         t->SetEnabled(false);
       }, "none", 1},
  };
  for (const StepCase& s : steps) {
    s.act(low, high, tie);
    harness.Step();
    EXPECT_EQ(Name(brain->ActiveVirtualCamera()), s.live) << s.what;
    EXPECT_FLOAT_EQ(CameraX(), s.x) << s.what;
    EXPECT_FALSE(brain->IsBlending()) << s.what;
  }
  // One entry for the first step and one for each of the five cases; a frame without a change
  // would add nothing.
  EXPECT_EQ(activations, (std::vector<std::string>{"Tie<-none", "High<-Tie", "Tie<-High", "High<-Tie", "Low<-High",
                                                   "none<-Low"}));
}

TEST_F(CameraBrainTest, ChangeBlendsPositionAndSizeWithEaseInOut) {
  brain->SetBlendTime(1);
  Make("Start", 10, {0, 0, -10}, 5);
  harness.Step();
  EXPECT_FALSE(brain->IsBlending());  // the first view is a cut
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5);

  VirtualCamera* next = Make("Next", 20, {10, 4, -10}, 9);
  harness.Step();  // the change is seen: the blend starts where the camera stands
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_EQ(brain->ActiveVirtualCamera(), next);
  EXPECT_FLOAT_EQ(CameraX(), 0);

  struct Case {
    int framesSoFar;  // frames of 1/60 s since the blend started
    float eased;      // 3t² - 2t³
  };
  // The curve at t = 0.25, 0.5 and 0.75: for 0.25 it is 0.1875 - 0.03125 = 0.15625, which puts x
  // at 1.5625 and the size at 5.625.
  const Case cases[] = {{15, 0.15625f}, {30, 0.5f}, {45, 0.84375f}};
  int stepped = 0;
  for (const Case& c : cases) {
    // Steps just the difference, 15 frames each time. The frame that saw the change added no time,
    // so the count starts at 0 after it.
    harness.Step(c.framesSoFar - stepped);
    stepped = c.framesSoFar;
    EXPECT_TRUE(brain->IsBlending()) << c.framesSoFar;
    EXPECT_NEAR(brain->BlendProgress(), c.framesSoFar / 60.0f, 1e-4f);
    EXPECT_NEAR(CameraX(), 10 * c.eased, 1e-3f) << c.framesSoFar;
    EXPECT_NEAR(camera->gameObject()->GetTransform().Position().y, 4 * c.eased, 1e-3f);
    EXPECT_NEAR(camera->OrthographicSize(), 5 + 4 * c.eased, 1e-3f);
  }
  // The last 15 frames bring the sum to one second, where the blend ends and the view is set
  // without a lerp.
  harness.Step(60 - stepped);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_FLOAT_EQ(CameraX(), 10);
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 9);
  EXPECT_EQ(activations, (std::vector<std::string>{"Start<-none", "Next<-Start"}));
}

TEST_F(CameraBrainTest, ChangeDuringABlendStartsFromWhereTheCameraIs) {
  brain->SetBlendTime(1);
  VirtualCamera* a = Make("A", 10, {0, 0, -10});
  harness.Step();
  VirtualCamera* b = Make("B", 20, {10, 0, -10});
  // One frame to notice the change, then 30 frames of 1/60 s: t = 0.5, where the eased share is
  // 0.5 as well.
  harness.Step(31);  // halfway: x = 5
  ASSERT_NEAR(CameraX(), 5, 1e-3f);
  b->SetEnabled(false);  // back to A, blending from x = 5
  harness.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_NEAR(CameraX(), 5, 1e-3f);
  // Half of a fresh one-second blend from x = 5 to A at 0. Had the old blend merely been reversed,
  // x would not be 2.5 here.
  harness.Step(30);
  EXPECT_NEAR(CameraX(), 2.5f, 1e-3f);
}

TEST_F(CameraBrainTest, FollowTracksTheTargetAtTheVirtualCamerasDepth) {
  brain->SetBlendTime(0);
  VirtualCamera* v = Make("Follower", 10, {0, 0, -10});
  GameObject* target = GameObject::Create("Target");
  target->GetTransform().SetPosition({3, 7, 0});
  v->SetFollow(target);
  v->SetFollowOffset({0, 1});
  harness.Step();
  // Target (3, 7) plus offset (0, 1) gives (3, 8), and z stays the virtual camera's -10 rather
  // than the target's 0.
  EXPECT_EQ(camera->gameObject()->GetTransform().Position(), (Vector3{3, 8, -10}));
  target->GetTransform().SetPosition({4, 7, 0});
  harness.Step();
  EXPECT_EQ(camera->gameObject()->GetTransform().Position(), (Vector3{4, 8, -10}));
}

}  // namespace
}  // namespace engine
