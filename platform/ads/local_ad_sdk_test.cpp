/*
 * Runs LocalAdSdk through the test harness and compares the events it raises, in order, as lines
 * of text in seen. The fixture subscribes to the events of both ad kinds and to Started; the tests
 * then load, step time, show, and press the overlay's buttons through the UI driver. The step
 * lengths rest on the script defaults: 1 s for a load, 10 s for a time-out and 5 s for the
 * countdown.
 */
#include "platform/ads/local_ad_sdk.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "engine/ui_test_driver.h"
#include "platform/service_fault.h"

namespace {

using platform::AdKind;
using platform::LocalAdSdk;

const std::string kKey(86, 'k');

// The SDK with every event written down as "<event> <unit>".
class LocalAdSdkTest : public ::testing::Test {
 protected:
  // The fault setting lives outside the fixture, so without this reset a fault chosen in one test
  // would reach the SDK built in the next.
  void TearDown() override { platform::ServiceFault::ResetForTests(); }

  // The listeners capture this fixture. Each test keeps the SDK in a local variable, so it is gone
  // before the fixture and seen are.
  std::unique_ptr<LocalAdSdk> Make(bool development = true) {
    auto sdk = std::make_unique<LocalAdSdk>(development);
    Watch(*sdk, AdKind::Interstitial, "i ");
    Watch(*sdk, AdKind::Rewarded, "r ");
    sdk->Started().Add([this](const platform::AdSdkConfiguration& c) {
      seen.push_back(std::string("started consentApplies=") + (c.consentApplies ? "1" : "0"));
    });
    return sdk;
  }
  // The prefix tells the two event sets apart, so an event raised on the wrong kind fails the
  // comparison. It is captured by value because the listeners outlive this call.
  void Watch(LocalAdSdk& sdk, AdKind kind, std::string p) {
    auto& e = sdk.Events(kind);
    e.Loaded.Add([this, p](const std::string& u) { seen.push_back(p + "loaded " + u); });
    e.LoadFailed.Add([this, p](const std::string& u, const platform::AdSdkError& error) {
      seen.push_back(p + "load failed " + u + " " + std::to_string(error.code));
    });
    e.Displayed.Add([this, p](const std::string& u, const platform::AdSdkInfo&) { seen.push_back(p + "displayed " + u); });
    e.DisplayFailed.Add([this, p](const std::string& u, const platform::AdSdkError& error, const platform::AdSdkInfo&) {
      seen.push_back(p + "display failed " + u + " " + std::to_string(error.code));
    });
    e.Clicked.Add([this, p](const std::string& u, const platform::AdSdkInfo&) { seen.push_back(p + "clicked " + u); });
    e.ReceivedReward.Add([this, p](const std::string& u, const platform::AdSdkInfo&) { seen.push_back(p + "reward " + u); });
    e.Hidden.Add([this, p](const std::string& u, const platform::AdSdkInfo&) { seen.push_back(p + "hidden " + u); });
    e.RevenuePaid.Add([this, p](const std::string& u, const platform::AdSdkInfo& info) {
      // A stream prints the revenue as 0.0125, where std::to_string would pad it to 0.012500.
      std::ostringstream text;
      text << p << "revenue " << u << " " << info.networkName << " " << info.revenue << " " << info.placement;
      seen.push_back(text.str());
    });
  }

  engine::LogCapture log;
  // Declared before ui, which is built with its address.
  engine::TestHarness harness;
  engine::UiTestDriver ui{&harness};
  std::vector<std::string> seen;
};

TEST_F(LocalAdSdkTest, LoadsEndAfterTheirDelayWithTheScriptedOutcome) {
  auto sdk = Make();
  // The three loads of "a" use these up in order, and the later load of "b" falls back to the
  // default outcome, Fill.
  sdk->script.nextLoads = {LocalAdSdk::LoadOutcome::NoFill, LocalAdSdk::LoadOutcome::NetworkError,
                           LocalAdSdk::LoadOutcome::Timeout};
  sdk->Load(AdKind::Interstitial, "a");
  // 0.9 s is just short of the 1 s load, and the next 0.2 s carries it past.
  harness.StepSeconds(0.9);
  EXPECT_TRUE(seen.empty());
  harness.StepSeconds(0.2);
  sdk->Load(AdKind::Interstitial, "a");
  harness.StepSeconds(1.1);
  sdk->Load(AdKind::Interstitial, "a");
  // The time-out needs 10 s, so after 9.5 s there are still only the two earlier failures. Another
  // 0.6 s brings the third.
  harness.StepSeconds(9.5);
  EXPECT_EQ(seen.size(), 2u);
  harness.StepSeconds(0.6);
  sdk->Load(AdKind::Rewarded, "b");
  sdk->Load(AdKind::Rewarded, "b");  // joins the load under way
  harness.StepSeconds(1.1);
  EXPECT_EQ(seen, (std::vector<std::string>{"i load failed a 204", "i load failed a -1009", "i load failed a -1001",
                                            "r loaded b"}));
  EXPECT_TRUE(sdk->IsReady(AdKind::Rewarded, "b"));
  // The kinds keep separate units, so the same id can be ready as one kind and unknown as the
  // other.
  EXPECT_FALSE(sdk->IsReady(AdKind::Interstitial, "b"));
}

TEST_F(LocalAdSdkTest, FaultSettingSelectsTheFailure) {
  // Has to come before Make, because the constructor reads the fault.
  platform::ServiceFault::SetForTests("ads", "no_fill");
  auto sdk = Make();
  sdk->Load(AdKind::Rewarded, "b");
  harness.StepSeconds(1.1);
  EXPECT_EQ(seen, (std::vector<std::string>{"r load failed b 204"}));
}

TEST_F(LocalAdSdkTest, InterstitialClosesOnlyAfterItsCountdown) {
  auto sdk = Make();
  sdk->Load(AdKind::Interstitial, "a");
  harness.StepSeconds(1.1);
  sdk->Show(AdKind::Interstitial, "a", "close_upgrade_screen");
  // Focus is dropped inside Show itself, so no step is needed before this check.
  EXPECT_FALSE(harness.GetRuntime().HasFocus());
  harness.Step();
  EXPECT_EQ(ui.ReadText("AdSdkCountdownText"), "Ad ends in 5 s");
  // The close button is inactive while the countdown runs, so the press finds nothing to click.
  EXPECT_FALSE(ui.ClickButton("AdSdkCloseButton"));
  harness.StepSeconds(5.1);
  EXPECT_EQ(ui.ReadText("AdSdkCountdownText"), "You may close the ad");
  EXPECT_TRUE(ui.ClickButton("AdSdkCloseButton"));
  harness.Step();
  EXPECT_TRUE(harness.GetRuntime().HasFocus());
  EXPECT_FALSE(sdk->Overlay());
  EXPECT_EQ(seen, (std::vector<std::string>{"i loaded a", "i revenue a LocalAdNetwork 0.0125 close_upgrade_screen",
                                            "i hidden a"}));
  // Showing the ad spent it, and closing does not load another.
  EXPECT_FALSE(sdk->IsReady(AdKind::Interstitial, "a"));
}

// One way of ending a rewarded ad: how long it is watched, the scripted order of reward and
// hiding, and the events expected after the click.
struct RewardedCase {
  const char* name;
  double watchSeconds;
  bool rewardBeforeHidden;
  std::vector<std::string> ending;
};

class LocalAdSdkRewardedTest : public LocalAdSdkTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(LocalAdSdkRewardedTest, RewardedEndings) {
  auto sdk = Make();
  sdk->script.rewardBeforeHidden = GetParam().rewardBeforeHidden;
  sdk->Load(AdKind::Rewarded, "b");
  harness.StepSeconds(1.1);
  // Drops "r loaded b", so the comparison starts with the show.
  seen.clear();
  sdk->Show(AdKind::Rewarded, "b", "power_rain");
  harness.Step();
  EXPECT_TRUE(ui.ClickButton("AdSdkClickButton"));
  // 5.1 s outlasts the countdown and earns the reward. 2.0 s leaves about 3 s on it, when a
  // rewarded ad can already be closed but earns nothing.
  harness.StepSeconds(GetParam().watchSeconds);
  EXPECT_TRUE(ui.ClickButton("AdSdkCloseButton"));
  harness.Step();
  std::vector<std::string> expected = {"r displayed b", "r revenue b LocalAdNetwork 0.0125 power_rain", "r clicked b"};
  expected.insert(expected.end(), GetParam().ending.begin(), GetParam().ending.end());
  EXPECT_EQ(seen, expected);
}

// The first two cases differ only in rewardBeforeHidden, which swaps the last two events. The
// lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Endings, LocalAdSdkRewardedTest,
    ::testing::Values(RewardedCase{"Watched", 5.1, true, {"r reward b", "r hidden b"}},
                      RewardedCase{"RewardAfterHidden", 5.1, false, {"r hidden b", "r reward b"}},
                      RewardedCase{"ClosedEarly", 2.0, true, {"r hidden b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalAdSdkTest, ShowWithoutAReadyAdOrWithDisplayFaultFails) {
  auto sdk = Make();
  // Nothing is loaded yet, so this fails at once with -24.
  sdk->Show(AdKind::Rewarded, "b", "x");
  // The display fault leaves loading alone: the ad still loads, and only the second show fails,
  // with -23.
  sdk->script.displayFails = true;
  sdk->Load(AdKind::Rewarded, "b");
  harness.StepSeconds(1.1);
  sdk->Show(AdKind::Rewarded, "b", "x");
  EXPECT_EQ(seen, (std::vector<std::string>{"r display failed b -24", "r loaded b", "r display failed b -23"}));
  EXPECT_FALSE(sdk->Overlay());
  // Both failures return before Show takes focus away.
  EXPECT_TRUE(harness.GetRuntime().HasFocus());
}

TEST_F(LocalAdSdkTest, ConsentShownOnTheOverlay) {
  auto sdk = Make();
  sdk->SetHasUserConsent(false);
  // Either this or the missing consent would be enough to make the ad limited.
  sdk->SetDoNotSell(true);
  sdk->Load(AdKind::Rewarded, "b");
  harness.StepSeconds(1.1);
  sdk->Show(AdKind::Rewarded, "b", "x");
  harness.Step();
  EXPECT_EQ(ui.ReadText("AdSdkConsentText"), "Ads: limited");
}

TEST_F(LocalAdSdkTest, KeyIsCheckedAndNeverWritten) {
  // 4 + 82 characters give the required 86, with both cases and both permitted punctuation marks
  // among them.
  const std::string secret = "Ab-_" + std::string(82, 'Z');
  {
    auto sdk = Make(false);
    sdk->SetSdkKey(secret);
    sdk->InitializeSdk();
    // Started waits for a later frame, so it cannot be seen straight after InitializeSdk.
    harness.Step(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"started consentApplies=1"}));
    for (const auto& call : sdk->Calls().Calls()) EXPECT_EQ(call.dump().find(secret), std::string::npos);
    // The log on disk is searched as well as the calls held in memory.
    std::ifstream file(sdk->Calls().Folder() / "calls.jsonl");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().find(secret), std::string::npos);
  }
  seen.clear();
  {
    auto production = Make(false);
    production->SetSdkKey("short");
    production->InitializeSdk();
    harness.Step(2);
    EXPECT_TRUE(seen.empty());
  }
  // No key is set here at all. The empty key is malformed, yet a development build starts and
  // leaves the warning checked below.
  auto development = Make(true);
  development->InitializeSdk();
  harness.Step(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"started consentApplies=1"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "ad_sdk_key"));
  // The capture belongs to the fixture, so this covers messages from all three SDK objects in the
  // test.
  for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(secret), std::string::npos);
}

}  // namespace
