/*
 * Plays whole launches of the app against a local consent platform and counts frames until the
 * consent flow ends. Launch sets the platform's fault, resets the static flow, starts it and loads
 * the consent scene; the tests that use it then call WaitInitialResponse and step the harness. The
 * main table crosses stored results with platform answers; the others cover early, late and
 * worker-thread answers, the privacy options and the legacy flag.
 */
#include "services/consent/cmp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/player_prefs.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/consent/consent_form_overlay.h"
#include "platform/consent/local_consent_platform.h"
#include "platform/service_fault.h"
#include "services/consent/cmp_initial_scene.h"

namespace KorvixGames::CMP {
namespace {

using platform::LocalConsentPlatform;
using Status = CMP::ConsentFormStatus;

constexpr const char* kNextScene = "AfterConsent";
constexpr const char* kConsent = "ConsentFormConsentButton";
constexpr const char* kRefuse = "ConsentFormDoNotConsentButton";
// Has to follow the text that CMPInitialScene logs when it opens the next scene.
constexpr const char* kChangingScene = "Changing Scene since CMP is finished loading";
// The frame of the player's answer, where one is given.
constexpr int kAnswerFrame = 5;
// 10 s of frames of 1/60 s.
constexpr int kTimeoutFrame = 600;

// One launch of the app as main() makes it: the consent platform, the first scene, the flow.
class Launch {
 public:
  explicit Launch(engine::TestHarness& harness, const char* fault, LocalConsentPlatform::Options options = Caller())
      : harness_(harness) {
    // The fault is set before the update is requested and the flow is reset before it starts, so
    // nothing from an earlier launch takes part.
    platform::ServiceFault::SetForTests("consent", fault);
    CMP::ResetForTests();
    platform_ = std::make_shared<LocalConsentPlatform>(options);
    CMP::InitializeCMPService(platform_, false);
    CMPInitialScene::RegisterScene(kNextScene);
    engine::SceneManager::Register(kNextScene, [](engine::Scene&) {});
    engine::SceneManager::LoadScene(CMPInitialScene::kSceneName, engine::LoadMode::Single);
  }
  ~Launch() {
    platform_->Shutdown();
    platform::ServiceFault::ResetForTests();
  }

  // Answers on the calling thread make the frame counts below repeatable; a worker's answer could
  // arrive in any frame.
  static LocalConsentPlatform::Options Caller() { return {.answerThread = LocalConsentPlatform::AnswerThread::Caller}; }

  // Steps frames, answering the form with `click` at kAnswerFrame; the first frame after which
  // the flow has finished, or nullopt.
  std::optional<int> RunUntilFinished(const char* click, int maxFrames = kTimeoutFrame + 10) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      // The click takes the place of Step in its frame, so a flow ended by the player is reported
      // at frame 5 itself.
      if (click != nullptr && frame == kAnswerFrame) {
        EXPECT_TRUE(ui_.ClickButton(click)) << click;
      } else {
        harness_.Step();
      }
      // Looked up once, after the first frame: by then the update's answer has run on the main
      // thread and a required form is on screen. A form opened later would not be noted.
      if (frame == 1) formShown = engine::GameObject::Find(platform::ConsentFormOverlay::kConsentFormName) != nullptr;
      if (CMP::IsCMPConsentFlowFinished()) return frame;
      EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), CMPInitialScene::kSceneName) << "held back at " << frame;
    }
    return std::nullopt;
  }

  // The default text tells an absent preference from an empty one.
  std::string Stored() const { return engine::PlayerPrefs::GetString(CMP::kResultPreference, "<absent>"); }
  LocalConsentPlatform& Platform() { return *platform_; }

  bool formShown = false;

 private:
  engine::TestHarness& harness_;
  std::shared_ptr<LocalConsentPlatform> platform_;
  engine::UiTestDriver ui_{&harness_};
};

class CMPTest : public ::testing::Test {
 protected:
  // The flow is static, so without this its state would leak into the next test.
  ~CMPTest() override { CMP::ResetForTests(); }
};

TEST_F(CMPTest, StoredResultAndPlatformAnswerDecideTheStoredValueTheFormAndWhenTheFlowEnds) {
  struct Case {
    const char* stored;  // nullptr: absent
    const char* fault;
    const char* click;   // nullptr: the player does nothing
    bool formShown;
    const char* storedAfter;
    int endFrame;
  };
  // The end frame shows the number of hops. Frame 1 runs the update's answer, and a standing
  // result ends there. A form step that closes by itself posts its dismissal to the main thread
  // again and ends in frame 2. A click ends in frame 5, and the time-out, 10 s at 60 frames per
  // second, in frame 600. Update errors and time-outs go through ERROR but are stored as
  // UNAVAILABLE, as no form exists then.
  const Case cases[] = {
      {nullptr, "", kConsent, true, "HAS_CONSENT", kAnswerFrame},
      {nullptr, "", kRefuse, true, "NO_CONSENT", kAnswerFrame},
      {"UNANSWERED", "not_required", nullptr, false, "HAS_CONSENT", 2},
      {"HAS_CONSENT", "", nullptr, false, "HAS_CONSENT", 1},
      {"NO_CONSENT", "", nullptr, false, "NO_CONSENT", 1},
      {nullptr, "form_unavailable", nullptr, false, "UNAVAILABLE", 1},
      {"UNAVAILABLE", "form_unavailable", nullptr, false, "UNAVAILABLE", 1},
      {"UNAVAILABLE", "", kRefuse, true, "NO_CONSENT", kAnswerFrame},
      {"ERROR", "", kConsent, true, "HAS_CONSENT", kAnswerFrame},
      {nullptr, "update_error", nullptr, false, "UNAVAILABLE", 1},
      {"HAS_CONSENT", "update_error", nullptr, false, "UNAVAILABLE", 1},
      {nullptr, "form_error", nullptr, false, "NO_CONSENT", 2},
      {"not a result", "", kConsent, true, "HAS_CONSENT", kAnswerFrame},
      {nullptr, "silent", nullptr, false, "UNAVAILABLE", kTimeoutFrame},
      {"NO_CONSENT", "silent", nullptr, false, "UNAVAILABLE", kTimeoutFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "<absent>") + " x '" + c.fault + "' x " + (c.click ? c.click : "-"));
    engine::TestHarness harness;
    if (c.stored) engine::PlayerPrefs::SetString(CMP::kResultPreference, c.stored);
    engine::LogCapture log;
    Launch launch(harness, c.fault);
    CMP::WaitInitialResponse();

    EXPECT_EQ(launch.RunUntilFinished(c.click), c.endFrame);
    EXPECT_EQ(launch.formShown, c.formShown);
    EXPECT_EQ(launch.Stored(), c.storedAfter);
    EXPECT_EQ(CMP::StatusName(CMP::ConsentFormResult()), c.storedAfter);
    EXPECT_TRUE(CMP::CMPConsentFlowFinished().IsCompleted());

    // The first scene sees it within a frame and opens the next one.
    harness.Step();
    EXPECT_TRUE(log.Contains(engine::LogType::Log, kChangingScene));
    // The scene asked for in the step above is expected to be active after one more.
    harness.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), kNextScene);
  }
}

TEST_F(CMPTest, AnUpdateAnsweredBeforeTheStoredResultIsLoadedStillCounts) {
  engine::TestHarness harness;
  engine::PlayerPrefs::SetString(CMP::kResultPreference, "HAS_CONSENT");
  Launch launch(harness, "update_error");
  harness.Step(3);  // the error has reached the main thread
  CMP::WaitInitialResponse();
  // No step is needed: the kept answer lets the coroutine run to its end inside
  // WaitInitialResponse. HAS_CONSENT is loaded, becomes ERROR and then, without a form,
  // UNAVAILABLE.
  EXPECT_TRUE(CMP::IsCMPConsentFlowFinished());
  EXPECT_EQ(launch.Stored(), "UNAVAILABLE") << "the error applies after the stored result, not under it";
}

TEST_F(CMPTest, AnAnswerAfterTheTimeOutChangesNothing) {
  engine::TestHarness harness;
  engine::LogCapture log;
  // These options replace Caller(), so the released update is answered on the platform's worker
  // and has to be waited for below.
  Launch launch(harness, "", {.holdUpdates = true});
  CMP::WaitInitialResponse();
  EXPECT_EQ(launch.RunUntilFinished(nullptr), kTimeoutFrame);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "did not answer within 10 s"));
  EXPECT_EQ(launch.Stored(), "UNAVAILABLE");

  launch.Platform().ReleaseUpdates();
  launch.Platform().WaitForUpdates();
  harness.Step(3);
  EXPECT_TRUE(launch.Platform().IsConsentFormAvailable()) << "the platform did answer";
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "answered after its time-out; the answer is ignored"));
  // The platform has a form by now; updateTimedOut alone keeps it out of use.
  EXPECT_FALSE(CMP::IsCMPAvailable());
  EXPECT_EQ(launch.Stored(), "UNAVAILABLE");
  EXPECT_EQ(engine::GameObject::Find(platform::ConsentFormOverlay::kConsentFormName), nullptr);
}

// The platform answers on its own worker; the answer reaches the main thread through the
// dispatcher (ThreadSanitizer checks the hand-over).
TEST_F(CMPTest, AnUpdateAnsweredOnAWorkerThreadFinishesTheFlowOnTheMainThread) {
  engine::TestHarness harness;
  engine::PlayerPrefs::SetString(CMP::kResultPreference, "NO_CONSENT");
  Launch launch(harness, "", {});
  CMP::WaitInitialResponse();
  // Once the worker has answered, its work is queued and a single step has to be enough.
  launch.Platform().WaitForUpdates();
  harness.Step();
  EXPECT_TRUE(CMP::IsCMPConsentFlowFinished());
  EXPECT_EQ(CMP::ConsentFormResult(), Status::NO_CONSENT);
}

TEST_F(CMPTest, ThePrivacyOptionsChangeOnlyTheStoredResult) {
  engine::TestHarness harness;
  engine::UiTestDriver ui{&harness};
  Launch launch(harness, "");
  CMP::WaitInitialResponse();
  ASSERT_EQ(launch.RunUntilFinished(kConsent), kAnswerFrame);
  ASSERT_TRUE(CMP::IsCMPAvailable());

  CMP::TryToForceShowForm();
  harness.Step();
  ASSERT_TRUE(ui.ClickButton("PrivacyOptionsDoNotConsentButton"));
  harness.Step();
  EXPECT_EQ(launch.Stored(), "NO_CONSENT");
  EXPECT_TRUE(CMP::IsCMPConsentFlowFinished());

  // Without a form the result says so.
  platform::ServiceFault::SetForTests("consent", "form_unavailable");
  // The platform is asked directly, since a second InitializeCMPService would be ignored. Its new
  // answer takes the form away, and the empty callback keeps the flow out of it.
  launch.Platform().RequestConsentInfoUpdate(false, [](auto) {});
  CMP::TryToForceShowForm();
  EXPECT_EQ(launch.Stored(), "UNAVAILABLE");
  EXPECT_TRUE(CMP::IsCMPConsentFlowFinished());
}

TEST_F(CMPTest, UnderTheLegacyFlagTheNextSceneOpensAtOnceAndThePlatformIsNotAsked) {
  engine::TestHarness harness;
  // No Launch here, as it always passes false for the legacy flag.
  CMP::ResetForTests();
  auto platform = std::make_shared<LocalConsentPlatform>();
  CMPInitialScene::RegisterScene(kNextScene);
  engine::SceneManager::Register(kNextScene, [](engine::Scene&) {});
  CMP::InitializeCMPService(platform, true);
  engine::SceneManager::LoadScene(CMPInitialScene::kSceneName, engine::LoadMode::Single);
  CMP::WaitInitialResponse();
  harness.Step(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), kNextScene);
  CMP::TryToForceShowForm();
  EXPECT_FALSE(CMP::IsCMPAvailable());
  // The flow never ends under the legacy flag; the checks below show that WaitInitialResponse and
  // TryToForceShowForm returned before calling the platform or writing the preference.
  EXPECT_FALSE(CMP::IsCMPConsentFlowFinished());
  EXPECT_TRUE(platform->Calls().Calls().empty());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(CMP::kResultPreference));
}

}  // namespace
}  // namespace KorvixGames::CMP
