#include "ads/ads.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ads_dao.h"
#include "ads/ads_mediator_world.h"
#include "ads/analytics_events.h"
#include "engine/player_prefs.h"
#include "engine/time.h"

namespace {

using KorvixGames::MaxMediator::Ads;
using platform::AdKind;
using platform::LocalAdSdk;

// The stand-in, with shows that throw when told to.
class ThrowingSdk final : public platform::IAdSdk {
 public:
  explicit ThrowingSdk(std::shared_ptr<LocalAdSdk> inner) : inner(std::move(inner)) {}
  void SetCreativeDebuggerEnabled(bool enabled) override { inner->SetCreativeDebuggerEnabled(enabled); }
  void SetSdkKey(const std::string& key) override { inner->SetSdkKey(key); }
  void InitializeSdk() override { inner->InitializeSdk(); }
  engine::Event<const platform::AdSdkConfiguration&>& Started() override { return inner->Started(); }
  void SetHasUserConsent(bool consent) override { inner->SetHasUserConsent(consent); }
  void SetDoNotSell(bool doNotSell) override { inner->SetDoNotSell(doNotSell); }
  void SetIsAgeRestrictedUser(bool restricted) override { inner->SetIsAgeRestrictedUser(restricted); }
  bool IsReady(AdKind kind, const std::string& unit) const override { return inner->IsReady(kind, unit); }
  void Load(AdKind kind, const std::string& unit) override { inner->Load(kind, unit); }
  void Show(AdKind kind, const std::string& unit, const std::string& placement) override {
    // Throws before the inner SDK hears of the show, so no overlay opens and no display event
    // follows; the mediator has only the exception to go by.
    if (throwOnShow) throw std::runtime_error("show broke");
    inner->Show(kind, unit, placement);
  }
  platform::AdSdkEvents& Events(AdKind kind) override { return inner->Events(kind); }
  engine::RoutineHost& Host() override { return inner->Host(); }

  std::shared_ptr<LocalAdSdk> inner;
  bool throwOnShow = true;
};

class AdsTest : public ::testing::Test {
 protected:
  // The last impression id is static and outlives a mediator. Without clearing it, a click could
  // carry the id of an earlier test.
  void SetUp() override { KorvixGames::MaxMediator::AnalyticsEvents::impressionId.clear(); }
  // Shows an interstitial and closes it; whether it was shown and how often the callback ran.
  std::pair<bool, int> Interstitial(const std::string& placement, bool bypass = false) {
    int called = 0;
    const bool shown = w.ads->ShowInterstitial(placement, [&called] { ++called; }, bypass);
    // Harmless when the show was refused: with no overlay open, CloseAd() only steps the harness
    // once.
    w.CloseAd();
    w.world.harness.StepSeconds(1.1);  // the next ad loads
    return {shown, called};
  }
  // Counts the events sent for shows that were asked for but did not happen.
  int Lost() const { return static_cast<int>(w.world.analytics->Named("kx_ads_lost_impression").size()); }

  plumtest::AdsMediatorWorld w;
};

// Only one mediator may be initialised at a time, and that state is static. The two failed
// constructions must not claim it, or the Start() after them would throw.
TEST_F(AdsTest, ConstructionChecks) {
  auto noInterstitial = plumtest::TestBuildConfig();
  noInterstitial.MaxInterstitialUnitIdAndroid.clear();
  try {
    w.Make(false, true, noInterstitial);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "MaxMediator InterstitialUnitId missing in Build Config.");
  }
  auto noRewarded = plumtest::TestBuildConfig();
  noRewarded.MaxRewardedUnitIdAndroid.clear();
  try {
    w.Make(false, true, noRewarded);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "MaxMediator RewardedUnitId missing in Build Config.");
  }
  w.NewSdk();
  w.Start();
  ASSERT_TRUE(Ads::IsInitialized());
  try {
    w.Make();
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Ads was already initialized");
  }
  // Dispose() has to give up the static state by itself: the second Start() builds its mediator
  // while w.ads still holds the disposed one, and assigns it only afterwards.
  w.ads->Dispose();
  EXPECT_FALSE(Ads::IsInitialized());
  w.NewSdk();
  EXPECT_NO_THROW(w.Start());
  EXPECT_TRUE(w.ads->HasInterstitialAvailable());
}

struct ConsentCase {
  const char* name;
  bool cmp;
  bool gdpr;
  bool consentApplies;
  std::vector<std::string> calls;
};

class AdsConsentTest : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AdsConsentTest, FlagsAtSdkStart) {
  w.NewSdk();
  w.sdk->script.consentApplies = GetParam().consentApplies;
  w.Start(GetParam().cmp, GetParam().gdpr);
  std::vector<std::string> flags;
  for (const auto& call : w.sdk->Calls().Calls()) {
    const std::string name = call["call"];
    if (name == "SetHasUserConsent") flags.push_back(std::string("consent ") + (call["consent"] ? "1" : "0"));
    if (name == "SetDoNotSell") flags.push_back(std::string("doNotSell ") + (call["doNotSell"] ? "1" : "0"));
    if (name == "SetIsAgeRestrictedUser") flags.push_back(std::string("age ") + (call["restricted"] ? "1" : "0"));
  }
  EXPECT_EQ(flags, GetParam().calls);
}

// With cmp true the mediator sets no flag at all. Otherwise doNotSell is the opposite of consent
// and the age flag stays 0. In the last case gdpr is false, yet consent is sent as 1 because the
// SDK reports that the consent rules do not apply.
INSTANTIATE_TEST_SUITE_P(
    Flags, AdsConsentTest,
    ::testing::Values(ConsentCase{"PlatformInCharge", true, false, true, {}},
                      ConsentCase{"Agreed", false, true, true, {"consent 1", "doNotSell 0", "age 0"}},
                      ConsentCase{"NotAgreed", false, false, true, {"consent 0", "doNotSell 1", "age 0"}},
                      ConsentCase{"RulesDoNotApply", false, false, false, {"consent 1", "doNotSell 0", "age 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, LaterConsentAppliedOnceStarted) {
  w.ads = w.Make(false, false);
  // Called before any harness step, so the SDK has not started yet. The answer must be kept and
  // must win over the false given at construction.
  w.ads->SetUserConsent(true);
  w.world.harness.StepSeconds(1.2);
  EXPECT_TRUE(w.sdk->HasUserConsent());
}

TEST_F(AdsTest, InterstitialPacing) {
  w.Start();
  // The first is not held by any cooldown.
  EXPECT_EQ(Interstitial("a"), std::make_pair(true, 1));
  // The helper already used 1.1 s, so "b" comes about 29 s after "a", well inside the 60 s
  // cooldown. It is refused, but its callback still runs once, so a caller waiting on it can go
  // on.
  w.world.harness.StepSeconds(30 - 2.2);
  EXPECT_EQ(Interstitial("b"), std::make_pair(false, 1));
  EXPECT_EQ(Lost(), 1);
  // Together with the 1.1 s spent inside the refused call this brings "c" just past 60 s after
  // "a". A refused show must not restart the cooldown, or "c" would fail.
  w.world.harness.StepSeconds(30);
  EXPECT_EQ(Interstitial("c"), std::make_pair(true, 1));
  // Bypass ignores the cooldown.
  EXPECT_EQ(Interstitial("d", true), std::make_pair(true, 1));

  // A rewarded video watched to its reward holds interstitials for 180 s.
  w.world.harness.StepSeconds(62);
  bool paid = false;
  w.ads->ShowRewarded("power_rain", [&paid](bool rewarded) { paid = rewarded; });
  w.CloseAd();
  ASSERT_TRUE(paid);
  // "e" comes about 120 s after the reward: the ordinary 60 s are over, so only the longer hold
  // can refuse it. Another 61 s later "f" is past 180 s and is shown.
  w.world.harness.StepSeconds(120);
  EXPECT_EQ(Interstitial("e"), std::make_pair(false, 1));
  w.world.harness.StepSeconds(60);
  EXPECT_EQ(Interstitial("f"), std::make_pair(true, 1));
}

TEST_F(AdsTest, CooldownsFollowTheTimeScale) {
  w.Start();
  EXPECT_TRUE(Interstitial("a").first);
  engine::Time::SetTimeScale(0.5);
  // The harness steps real seconds, so at half speed 70 of them are only 35 s of game time and "b"
  // is still held. A cooldown on real time would let it through. The next 30 s at full speed bring
  // the total to about 66 s.
  w.world.harness.StepSeconds(70);
  EXPECT_FALSE(Interstitial("b").first);
  engine::Time::SetTimeScale(1);
  w.world.harness.StepSeconds(30);
  EXPECT_TRUE(Interstitial("c").first);
}

TEST_F(AdsTest, BadRemoteCooldownTakesTheDefault) {
  // The negative cooldown must be replaced and not merely raised to zero, which would leave
  // interstitials without any pacing.
  w.remote->values["AdAvailabilityConfig"] = R"({"InterstitialCooldown": -5, "InterstitialCooldownAfterRewardedWatched": 1})";
  w.Start();
  EXPECT_EQ(w.ads->Interstitial()->CooldownTime(), 60.0f);
}

TEST_F(AdsTest, LoadBackOffDoublesToSixtyFourAndResets) {
  w.NewSdk();
  w.sdk->script.loadOutcome = LocalAdSdk::LoadOutcome::NoFill;
  // Loads answer without delay, so the gaps between failures are the waiting times alone.
  w.sdk->script.loadSeconds = 0;
  std::vector<double> failedAt;
  // Subscribed before the mediator is built, so that the first failure is recorded as well.
  w.sdk->Events(AdKind::Interstitial).LoadFailed.Add([&failedAt](const std::string&, const platform::AdSdkError&) {
    failedAt.push_back(engine::Time::TimeSinceStart());
  });
  w.ads = w.Make();
  // The first failure comes at the start and the next ones after 2, 6, 14, 30, 62, 126 and 190 s:
  // eight failures with seven gaps. The extra second leaves room for frame steps, and the next
  // retry is still far off.
  w.world.harness.StepSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
  ASSERT_EQ(failedAt.size(), 8u);
  std::vector<int> gaps;
  // Adding 0.5 before the cast rounds to the nearest second, which absorbs the frame by which a
  // retry may come late.
  for (std::size_t i = 1; i < failedAt.size(); ++i) gaps.push_back(static_cast<int>(failedAt[i] - failedAt[i - 1] + 0.5));
  EXPECT_EQ(gaps, (std::vector<int>{2, 4, 8, 16, 32, 64, 64}));
  // One fill resets the next failure to 2 s.
  // The rewarded unit fails and retries alongside: one fill for each.
  w.sdk->script.nextLoads = {LocalAdSdk::LoadOutcome::Fill, LocalAdSdk::LoadOutcome::Fill};
  // The pending retry is at most 64 s away, so this reaches it for both units.
  w.world.harness.StepSeconds(64.5);
  ASSERT_TRUE(w.ads->HasInterstitialAvailable());
  EXPECT_EQ(w.ads->Interstitial()->RetryAttempt(), 0);
  failedAt.clear();
  EXPECT_TRUE(Interstitial("x", true).first);  // the reload after it fails
  // The helper's 1.1 s already include the first failure of the reload. This step reaches the
  // retry 2 s after it but not the following one, which would come 4 s later, so exactly two
  // failures are recorded.
  w.world.harness.StepSeconds(2.05);
  ASSERT_EQ(failedAt.size(), 2u);
  EXPECT_EQ(static_cast<int>(failedAt[1] - failedAt[0] + 0.5), 2);
}

TEST_F(AdsTest, SoundsPausedDuringEveryAdAndResumedAfter) {
  w.Start();
  w.audio->musicEnabled = false;
  EXPECT_TRUE(Interstitial("a").first);
  // The music state is stored as each show begins: 0 for the first ad and 1 for the second. The
  // default of -1 tells a stored 0 from a missing value.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("PreviousBgmState", -1), 0);
  w.audio->musicEnabled = true;
  w.ads->ShowRewarded("x", nullptr);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("PreviousBgmState", -1), 1);
  w.CloseAd();
  // One pause and one resume for each ad. The resume call is made after the first ad too, although
  // music was disabled then.
  EXPECT_EQ(w.audio->calls, (std::vector<std::string>{"off", "on", "off", "on"}));
}

TEST_F(AdsTest, StoredSoundStateAtConstruction) {
  for (const int stored : {1, 0}) {
    w.audio->calls.clear();
    engine::PlayerPrefs::SetInt("PreviousBgmState", stored);
    w.ads = w.Make();
    // A stored 1 makes the constructor turn the music on; a stored 0 makes no call. No ad is shown
    // here, so any call comes from construction.
    EXPECT_EQ(w.audio->calls, stored == 1 ? std::vector<std::string>{"on"} : std::vector<std::string>{});
    // Released before the next round, because building a second mediator while one is initialised
    // throws.
    w.ads.reset();
    w.NewSdk();
  }
}

TEST_F(AdsTest, AvailabilityBeforeInitialisationLogsOnce) {
  // Made without Start(), so no time passes and the SDK has not started.
  w.ads = w.Make();
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(w.ads->HasInterstitialAvailable());
    EXPECT_FALSE(w.ads->HasRewardedAvailable());
  }
  // Ten polls across both kinds share one log line; availability is asked so often that a line for
  // each would flood the log.
  EXPECT_EQ(w.ErrorLines(Ads::kInitializationError), 1);
  int called = 0;
  EXPECT_FALSE(w.ads->ShowInterstitial("a", [&called] { ++called; }, false));
  EXPECT_EQ(called, 1);
  std::vector<bool> answers;
  // The two kinds differ here: an early interstitial just returns false, while an early rewarded
  // show throws. Its callback is still answered false, so a caller that catches the exception must
  // not answer again.
  EXPECT_THROW(w.ads->ShowRewarded("r", [&answers](bool r) { answers.push_back(r); }), std::logic_error);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(w.ErrorLines("Exception upon calling to show INTERSTITIAL ad: Trying to access"), 1);
  EXPECT_EQ(w.ErrorLines("Exception upon calling to show REWARDED ad: Trying to access"), 1);
}

// Each case: what happens once a rewarded ad is on screen, and what each caller is answered.
struct RewardedCase {
  const char* name;
  std::function<void(plumtest::AdsMediatorWorld&)> during;
  std::vector<bool> first;
};

class AdsRewardedTest : public AdsTest, public ::testing::WithParamInterface<RewardedCase> {};

// Runs each ending with a second request made during the show. That request must not replace the
// first one's callback, and the ending must not answer the second one again.
TEST_P(AdsRewardedTest, EachShowAnsweredOnceAndSoundsRestored) {
  w.Start();
  std::vector<bool> first;
  std::vector<bool> second;
  w.ads->ShowRewarded("power_rain", [&first](bool r) { first.push_back(r); });
  // A second request during the show is refused at once and joins nothing.
  w.ads->ShowRewarded("welcome_back", [&second](bool r) { second.push_back(r); });
  EXPECT_EQ(second, std::vector<bool>{false});
  GetParam().during(w);
  // Lets a reward that comes after the close arrive, and gives a wrong second answer time to show
  // up before the counts are compared.
  w.world.harness.StepSeconds(2);
  EXPECT_EQ(first, GetParam().first);
  EXPECT_EQ(second, std::vector<bool>{false});
  // Checked for being empty first, since back() on an empty vector is undefined.
  ASSERT_FALSE(w.audio->calls.empty());
  EXPECT_EQ(w.audio->calls.back(), "on");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, AdsRewardedTest,
    ::testing::Values(
        RewardedCase{"Watched", [](auto& w) { w.CloseAd(); }, {true}},
        RewardedCase{"RewardWithinASecondAfterHidden",
                     [](auto& w) {
                       // Reverses the SDK's order: the ad is hidden first and the reward follows.
                       // Answering false as soon as the ad is hidden would cheat the player of the
                       // reward.
                       w.sdk->script.rewardBeforeHidden = false;
                       w.CloseAd();
                     },
                     {true}},
        RewardedCase{"RewardedTwiceByTheSdk",
                     [](auto& w) {
                       w.CloseAd();
                       // The close has already paid. A repeated reward event must find no callback
                       // left to answer.
                       w.sdk->Events(AdKind::Rewarded).ReceivedReward.Invoke("reward-unit", platform::AdSdkInfo{});
                     },
                     {true}},
        RewardedCase{"DisplayFailed",
                     [](auto& w) {
                       // Raised by hand in the middle of the show, so the failure arrives as an
                       // event and not from within the Show call.
                       w.sdk->Events(AdKind::Rewarded)
                           .DisplayFailed.Invoke("reward-unit", platform::AdSdkError{-1, "x"}, platform::AdSdkInfo{});
                     },
                     {false}},
        RewardedCase{"Disposed", [](auto& w) { w.ads->Dispose(); }, {false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, RewardedClosedBeforeItsCountdownEarnsNothing) {
  w.NewSdk();
  w.sdk->script.countdownSeconds = 5;
  w.Start();
  std::vector<bool> answers;
  w.ads->ShowRewarded("power_rain", [&answers](bool r) { answers.push_back(r); });
  w.world.harness.StepSeconds(2);
  // Closed 2 s into a 5 s countdown, so no reward is earned. The steps after it give the mediator
  // time to settle on false.
  w.CloseAd();
  w.world.harness.StepSeconds(1.5);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(w.audio->calls.back(), "on");
  // Nothing is left pending for the next show.
  w.world.harness.StepSeconds(1.2);
  w.ads->ShowRewarded("power_rain", [&answers](bool r) { answers.push_back(r); });
  // This time the 5 s countdown has run out before the close, so the same vector gains a true.
  w.world.harness.StepSeconds(5.1);
  w.CloseAd();
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(AdsTest, RewardedWithoutAReadyAdAnswersFalseAtOnce) {
  w.NewSdk();
  w.sdk->script.loadOutcome = LocalAdSdk::LoadOutcome::NoFill;
  w.Start();
  std::vector<bool> answers;
  w.ads->ShowRewarded("power_rain", [&answers](bool r) { answers.push_back(r); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  // The sound is paused even though nothing can be shown, so the refusal path has to resume it as
  // well.
  EXPECT_EQ(w.audio->calls, (std::vector<std::string>{"off", "on"}));
  EXPECT_EQ(Lost(), 1);
  EXPECT_FALSE(w.ads->Rewarded()->IsShowing());
}

TEST_F(AdsTest, InterstitialDisplayFailureAndDisposeAnswerTheCallbackOnce) {
  w.Start();
  w.sdk->script.displayFails = true;
  int called = 0;
  // The display fails within the show call itself, so the return value, the callback and the sound
  // are all settled by the time it returns.
  EXPECT_FALSE(w.ads->ShowInterstitial("a", [&called] { ++called; }, false));
  EXPECT_EQ(called, 1);
  EXPECT_EQ(w.audio->calls, (std::vector<std::string>{"off", "on"}));
  w.sdk->script.displayFails = false;
  w.world.harness.StepSeconds(1.1);
  // Bypassing keeps the cooldown out of this step, so the show depends only on the ad loaded
  // during the 1.1 s before.
  EXPECT_TRUE(w.ads->ShowInterstitial("b", [&called] { ++called; }, true));
  w.ads->Dispose();
  // The overlay is still open after Dispose(), which has already answered. Closing it must not
  // answer again: two shows give two calls in all.
  w.CloseAd();
  EXPECT_EQ(called, 2);
  EXPECT_EQ(w.audio->calls.back(), "on");
}

TEST_F(AdsTest, SdkExceptionsDuringAShowAnswerFalseOnceAndRestoreSounds) {
  w.NewSdk();
  w.wrapper = std::make_shared<ThrowingSdk>(w.sdk);
  w.Start();
  int interstitialCalls = 0;
  // The exception stays inside the mediator: the caller sees false, one callback and one error
  // line for each kind.
  EXPECT_FALSE(w.ads->ShowInterstitial("a", [&interstitialCalls] { ++interstitialCalls; }, false));
  std::vector<bool> answers;
  w.ads->ShowRewarded("r", [&answers](bool r) { answers.push_back(r); });
  w.world.harness.StepSeconds(2);
  EXPECT_EQ(interstitialCalls, 1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(w.audio->calls, (std::vector<std::string>{"off", "on", "off", "on"}));
  EXPECT_EQ(w.ErrorLines("show broke"), 2);
  // A show flag left set after the exception would make later shows be refused as if an ad were
  // still on screen.
  EXPECT_FALSE(w.ads->Rewarded()->IsShowing());
  EXPECT_FALSE(w.ads->Interstitial()->IsShowing());
}

// A scripted session against the events it must send, in order.
TEST_F(AdsTest, AnalyticsOfAScriptedSession) {
  auto& analytics = *w.world.analytics;
  w.NewSdk();
  // The first load is the rewarded unit's and the second the interstitial's, as the first two
  // expected events show. Swapping the load order would swap the outcomes.
  w.sdk->script.nextLoads = {LocalAdSdk::LoadOutcome::Fill, LocalAdSdk::LoadOutcome::NoFill};
  w.Start();
  w.world.harness.StepSeconds(3);  // the interstitial's retry fills
  w.ads->ShowRewarded("power_rain", nullptr);
  // A click before any impression event of the run has come back carries no id.
  w.sdk->Events(AdKind::Rewarded).Clicked.Invoke("reward-unit", platform::AdSdkInfo{});
  // The rewarded impression event waits for a stored total from the database. These steps let it
  // go out, which is why it follows the click in the expected list.
  w.world.harness.Step(3);
  w.CloseAd();
  w.world.harness.StepSeconds(1.1);
  // Bypassing is needed because the rewarded video and the first interstitial would otherwise hold
  // these shows.
  Interstitial("close_upgrade_screen", true);
  // Orders are counted for each kind of ad: the first interstitial starts at 1 again after the
  // rewarded one. This one is second in the session and for the user, but first at its own
  // placement.
  Interstitial("close_rank_up_screen", true);
  w.world.harness.Step(3);

  std::vector<std::string> seen;
  for (const auto& call : analytics.calls) {
    std::string line = call.name;
    for (const auto& p : call.parameters) {
      const std::string key = p.parameterKey;
      if (key == "kadtype" || key == "kcache_completed" || key == "kadlocation" || key == "kadsession_order" ||
          key == "kadsession_loc_order" || key == "kaduser_order" || key == "complete" || key == "ad_format")
        line += " " + p.ToString();
      // The id is compared for the click alone, where it must be empty. Other parameters are left
      // out, so the list pins down the order of events and the counters only.
      if (key == "kimpression_id" && call.name == "kx_ads_impression_clicked") line += " " + p.ToString();
    }
    seen.push_back(line);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "kx_ads_cache_completed kadtype=incentivizedInterstitial kcache_completed=1",
                      "kx_ads_cache_completed kadtype=interstitial kcache_completed=0",
                      "kx_ads_cache_completed kadtype=interstitial kcache_completed=1",
                      "kx_ad_impression_revenue ad_format=incentivizedInterstitial",
                      "ad_impression ad_format=incentivizedInterstitial",
                      "LogAdImpression",
                      "kx_ads_impression_clicked kimpression_id=",
                      "kx_ads_impression kadtype=incentivizedInterstitial kadlocation=power_rain kadsession_order=1 "
                      "kadsession_loc_order=1 kaduser_order=1",
                      "kx_ads_impression_completed complete=1",
                      "kx_ads_impression_completed complete=0",
                      "kx_ads_cache_completed kadtype=incentivizedInterstitial kcache_completed=1",
                      "kx_ad_impression_revenue ad_format=interstitial",
                      "ad_impression ad_format=interstitial",
                      "LogAdImpression",
                      "kx_ads_impression kadtype=interstitial kadlocation=close_upgrade_screen kadsession_order=1 "
                      "kadsession_loc_order=1 kaduser_order=1",
                      "kx_ads_cache_completed kadtype=interstitial kcache_completed=1",
                      // The stored total is known by now: the impression event goes out at once.
                      "kx_ads_impression kadtype=interstitial kadlocation=close_rank_up_screen kadsession_order=2 "
                      "kadsession_loc_order=1 kaduser_order=2",
                      "kx_ad_impression_revenue ad_format=interstitial",
                      "ad_impression ad_format=interstitial",
                      "LogAdImpression",
                      "kx_ads_cache_completed kadtype=interstitial kcache_completed=1",
                  }));
}

}  // namespace
