/*
 * Drives the local consent platform through whole runs: an update, a form, a button press and the
 * question whether ads may be requested. The fixture supplies an engine with a UI driver, so
 * overlays are found and clicked by object name and a step of the harness ends the frame. Answers
 * collects what the form operations report, and the call log shows the order of events. The cases
 * cover the faults, the answer kept between runs, an unreadable state file and the thread an
 * update answers on.
 */
#include "platform/consent/local_consent_platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_object.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/consent/consent_form_overlay.h"
#include "platform/service_fault.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using Error = std::optional<ConsentFormError>;

// Every answer a form operation gave, in order.
struct Answers {
  std::vector<Error> got;
  IConsentPlatform::Answer Collect() {
    // The callback keeps a pointer to this object, so an Answers must outlive the form it was
    // passed to.
    return [this](Error error) { got.push_back(std::move(error)); };
  }
};

std::vector<std::string> CallNames(const CallLog& log) {
  std::vector<std::string> names;
  for (const auto& call : log.Calls()) names.push_back(call.at("call").get<std::string>());
  return names;
}

class LocalConsentPlatformTest : public ::testing::Test {
 protected:
  // Fault settings are shared by the whole process; without the reset they would reach the next
  // test.
  ~LocalConsentPlatformTest() override { ServiceFault::ResetForTests(); }

  // Asks for the update and waits for its worker to answer.
  static Error Update(LocalConsentPlatform& platform) {
    Error answer;
    bool answered = false;
    platform.RequestConsentInfoUpdate(false, [&](Error error) {
      answer = std::move(error);
      answered = true;
    });
    // Joins the worker, so the locals captured by reference are complete when read below and are
    // not touched after the return.
    platform.WaitForUpdates();
    EXPECT_TRUE(answered);
    return answer;
  }

  static bool Shown(const char* overlay) { return engine::GameObject::Find(overlay) != nullptr; }

  // Returns void because ASSERT_TRUE needs that. The step lets the frame end, which is when a
  // chosen overlay is taken down.
  void Click(const char* button) {
    ASSERT_TRUE(ui.ClickButton(button)) << button;
    harness.Step();
  }

  engine::TestHarness harness;
  // Points at the harness, so it is declared after it and destroyed before it.
  engine::UiTestDriver ui{&harness};
};

TEST_F(LocalConsentPlatformTest, EachFaultShapesTheUpdateAndTheForm) {
  struct Case {
    const char* fault;
    std::optional<int> updateError;
    bool available;
    std::optional<int> formError;  // of LoadAndShowConsentFormIfRequired
    bool formShown;
    bool adsAfterwards;  // before any answer
  };
  // In the "not_required" row the update succeeds and a form is available, yet none is shown: the
  // form operation reports dismissal at once without an error, and ads are allowed with no answer
  // given. "silent" is left to the thread test below, because Update expects an answer.
  const Case cases[] = {
      {"", std::nullopt, true, std::nullopt, true, false},
      {"not_required", std::nullopt, true, std::nullopt, false, true},
      {"form_unavailable", std::nullopt, false, LocalConsentPlatform::kErrorFormUnavailable, false, false},
      {"update_error", LocalConsentPlatform::kErrorNetwork, false, LocalConsentPlatform::kErrorFormUnavailable, false, false},
      {"form_error", std::nullopt, true, LocalConsentPlatform::kErrorFormLoad, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ServiceFault::SetForTests("consent", c.fault);
    LocalConsentPlatform platform;
    EXPECT_FALSE(platform.IsConsentFormAvailable()) << "nothing is known before an update";
    const Error update = Update(platform);
    EXPECT_EQ(update ? std::optional<int>(update->code) : std::nullopt, c.updateError);
    EXPECT_EQ(platform.IsConsentFormAvailable(), c.available);

    Answers form;
    platform.LoadAndShowConsentFormIfRequired(form.Collect());
    harness.Step();
    EXPECT_EQ(Shown(ConsentFormOverlay::kConsentFormName), c.formShown);
    if (c.formShown) {
      EXPECT_TRUE(form.got.empty()) << "the form is up until the player answers";
      Click("ConsentFormDoNotConsentButton");
      EXPECT_FALSE(Shown(ConsentFormOverlay::kConsentFormName));
    }
    // An ASSERT, since the next line indexes the first answer. The size also shows that dismissal
    // was reported exactly once, with or without an overlay.
    ASSERT_EQ(form.got.size(), 1u);
    EXPECT_EQ(form.got[0] ? std::optional<int>(form.got[0]->code) : std::nullopt, c.formError);
    EXPECT_EQ(platform.CanRequestAds(), c.adsAfterwards);
    // A case that answers the form leaves a state.json behind, which would make the next platform
    // start as answered.
    std::filesystem::remove_all(platform.Calls().Folder());
  }
}

TEST_F(LocalConsentPlatformTest, TheAnswerIsKeptAndThePrivacyOptionsChangeIt) {
  {
    LocalConsentPlatform firstRun;
    EXPECT_FALSE(Update(firstRun));
    Answers form;
    firstRun.LoadAndShowConsentFormIfRequired(form.Collect());
    harness.Step();
    EXPECT_EQ(ui.ReadText("ConsentFormTitle"), "Your privacy choices");
    EXPECT_THAT(*ui.ReadText("ConsentFormBody"), ::testing::HasSubstr("personalised ads"));
    Click("ConsentFormConsentButton");
    EXPECT_THAT(form.got, ElementsAre(std::nullopt));
    EXPECT_TRUE(firstRun.CanRequestAds());
  }
  // The first platform is gone by now, so the next one can know the answer only from state.json.
  harness.Restart();

  LocalConsentPlatform nextRun;
  // Asked before an update on purpose: true here comes from the loaded file alone.
  EXPECT_TRUE(nextRun.CanRequestAds()) << "kept from the last run";
  EXPECT_FALSE(Update(nextRun));
  Answers form;
  nextRun.LoadAndShowConsentFormIfRequired(form.Collect());
  harness.Step();
  EXPECT_FALSE(Shown(ConsentFormOverlay::kConsentFormName)) << "answered already";
  EXPECT_THAT(form.got, ElementsAre(std::nullopt));

  struct Step {
    const char* button;
    const char* shownChoice;
    bool adsAfterwards;
  };
  // Each step starts from the choice the one before left. The stored consent is shown and then
  // refused; the second step shows the refusal and closes without changing it; the third still
  // shows the refusal and then consents.
  const Step steps[] = {
      {"PrivacyOptionsDoNotConsentButton", "Current choice: consent given", false},
      {"PrivacyOptionsCloseButton", "Current choice: no consent", false},
      {"PrivacyOptionsConsentButton", "Current choice: no consent", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.button);
    Answers options;
    nextRun.ShowPrivacyOptionsForm(options.Collect());
    harness.Step();
    EXPECT_EQ(ui.ReadText("PrivacyOptionsChoice"), step.shownChoice);
    Answers second;
    // Asked on the main thread while the first form is up, so the refusal arrives within the call
    // and no step is needed.
    nextRun.ShowPrivacyOptionsForm(second.Collect());
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_EQ(second.got[0]->code, LocalConsentPlatform::kErrorFormShowing) << "one form at a time";
    Click(step.button);
    EXPECT_FALSE(Shown(ConsentFormOverlay::kPrivacyOptionsName));
    EXPECT_THAT(options.got, ElementsAre(std::nullopt));
    EXPECT_EQ(nextRun.CanRequestAds(), step.adsAfterwards);
  }
  // Each step logs two requests but one FormDismissed, because the second request was refused and
  // never had an overlay.
  EXPECT_THAT(CallNames(nextRun.Calls()),
              ElementsAre("CanRequestAds", "RequestConsentInfoUpdate", "UpdateAnswered", "LoadAndShowConsentFormIfRequired",
                          "ShowPrivacyOptionsForm", "ShowPrivacyOptionsForm", "FormDismissed", "CanRequestAds",
                          "ShowPrivacyOptionsForm", "ShowPrivacyOptionsForm", "FormDismissed", "CanRequestAds",
                          "ShowPrivacyOptionsForm", "ShowPrivacyOptionsForm", "FormDismissed", "CanRequestAds"));
  std::ifstream file(nextRun.Calls().Folder() / "calls.jsonl");
  std::string first;
  std::getline(file, first);
  // The first run began with RequestConsentInfoUpdate, so this line also shows that its record was
  // replaced.
  EXPECT_EQ(first, R"({"call":"CanRequestAds"})");
}

TEST_F(LocalConsentPlatformTest, UnreadableStateIsMovedAsideAndTheFormIsRequiredAgain) {
  const auto state = harness.PersistentDataPath() / "platform" / "consent" / "state.json";
  std::filesystem::create_directories(state.parent_path());
  // Valid JSON with a string where a bool is expected, so it is the type check that fails, not the
  // parser. The temporary stream closes at the end of the statement, before the platform reads the
  // file.
  std::ofstream(state) << R"({"answered": "yes"})";
  // Set up before the platform, whose constructor reads the state and logs the error.
  engine::LogCapture log;
  LocalConsentPlatform platform;
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "state.json could not be read (the consent platform's state)"));
  EXPECT_TRUE(std::filesystem::exists(state.string() + ".corrupt"));
  EXPECT_FALSE(Update(platform));
  Answers form;
  platform.LoadAndShowConsentFormIfRequired(form.Collect());
  harness.Step();
  EXPECT_TRUE(Shown(ConsentFormOverlay::kConsentFormName));
}

// Four platforms in turn: a held update that is released, a held one that is shut down, a silent
// one, and one that answers on the calling thread.
TEST_F(LocalConsentPlatformTest, TheUpdateAnswersOnAWorkerOnlyWhenReleasedAndNeverAfterShutdown) {
  const std::thread::id main = std::this_thread::get_id();
  {
    LocalConsentPlatform platform({.holdUpdates = true});
    std::optional<std::thread::id> answeredOn;
    platform.RequestConsentInfoUpdate(false, [&](Error) { answeredOn = std::this_thread::get_id(); });
    platform.ReleaseUpdates();
    // The join makes the worker's write to answeredOn visible here, so the test needs no lock of
    // its own.
    platform.WaitForUpdates();
    ASSERT_TRUE(answeredOn);
    EXPECT_NE(*answeredOn, main);
  }
  {
    LocalConsentPlatform platform({.holdUpdates = true});
    bool answered = false;
    platform.RequestConsentInfoUpdate(false, [&](Error) { answered = true; });
    // Never released, so the worker is still waiting or has yet to start when the stop is
    // requested; Shutdown joins it before the flag is read.
    platform.Shutdown();
    EXPECT_FALSE(answered) << "a held update that is shut down never answers";
  }
  {
    ServiceFault::SetForTests("consent", "silent");
    LocalConsentPlatform platform;
    bool answered = false;
    platform.RequestConsentInfoUpdate(false, [&](Error) { answered = true; });
    // Returns at once, because a silent update starts no worker.
    platform.WaitForUpdates();
    EXPECT_FALSE(answered);
    EXPECT_FALSE(platform.IsConsentFormAvailable());
    // The last platform would otherwise go silent as well.
    ServiceFault::SetForTests("consent", std::nullopt);
  }
  LocalConsentPlatform inline_({.answerThread = LocalConsentPlatform::AnswerThread::Caller});
  std::optional<std::thread::id> answeredOn;
  inline_.RequestConsentInfoUpdate(true, [&](Error) { answeredOn = std::this_thread::get_id(); });
  // No wait comes first: in Caller mode the answer is given before the request returns.
  EXPECT_EQ(answeredOn, main);
  EXPECT_EQ(inline_.Calls().Calls().front().at("tag_for_under_age_of_consent"), true);
}

}  // namespace
}  // namespace platform
