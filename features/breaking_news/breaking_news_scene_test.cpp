// The "BreakingNews" scene played as the game plays it: through the service, with the shipped
// cut-scenes and strings, reading the balloons and pressing what a player presses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/finger_test_driver.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log_capture.h"
#include "engine/scene.h"
#include "features/breaking_news/breaking_news_camera.h"
#include "features/breaking_news/breaking_news_service.h"
#include "features/breaking_news/breaking_news_skip_button.h"
#include "features/breaking_news/breaking_news_test_world.h"
#include "features/breaking_news/intro_cutscene.h"
#include "features/breaking_news/timeline_controller.h"

namespace BreakingNews {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using plumtest::BreakingNewsTestWorld;

// Looks the key up with at(), so a key missing from the English table throws instead of comparing
// as an empty line.
std::string En(const std::string& key) { return plumtest::ShippedStrings::Table("en").at(key); }

// Counts in the animator's whole call journal, so the result is a running total: a test that
// expects 1 after a second line proves that no further trigger was set.
int Triggers(const engine::Animator& animator, const std::string& trigger) {
  return static_cast<int>(std::count(animator.Calls().begin(), animator.Calls().end(),
                                     engine::AnimatorCall{"SetTrigger", trigger, ""}));
}
// Dereferences the found object unchecked, so call it only while the news scene is open and has
// that actor's balloon. The reference must not be used after the scene closes.
engine::Animator& BalloonOf(const std::string& actor) {
  return *engine::GameObject::Find(actor + "Balloon")->GetComponent<engine::Animator>();
}

// The service gets no economy and an empty locations table, so news opens here only through
// ShowBreakingNews. The world is declared before the service because the service is built from its
// loader. The members are public since the case lambdas reach them through a
// BreakingNewsSceneTest&, which protected access from a test's derived class would not allow.
class BreakingNewsSceneTest : public ::testing::Test {
 public:
  BreakingNewsSceneTest() : service(nullptr, world.loader, BreakingNewsLocationsConfig{}) {}

  // A failed ASSERT returns from this helper only; the calling test is marked failed but goes on.
  void Open(const std::string& name) {
    service.ShowBreakingNews(BreakingNewsTestWorld::Shipped(name));
    ASSERT_TRUE(world.StepUntil([&] { return world.NewsOpen(); }, 5));
    world.harness.Step();  // its components start
  }
  void WaitForSkipButton() {
    // The button's object may not exist yet, or may exist while still hidden, so the wait checks
    // both.
    ASSERT_TRUE(world.StepUntil([] {
      auto* button = engine::GameObject::Find("BreakingNewsSkipButton");
      return button != nullptr && button->ActiveInHierarchy();
    }));
  }
  // Gives one value per end event, in sending order, so comparing with ElementsAre of a single
  // value also checks that the end was reported exactly once.
  std::vector<std::string> Ends(const char* parameter) const {
    std::vector<std::string> values;
    for (const auto* e : world.analytics->Named("breaking_news_end")) values.push_back(e->parameters.at(parameter));
    return values;
  }

  BreakingNewsTestWorld world;
  BreakingNewsService service;
};

TEST_F(BreakingNewsSceneTest, TheSameActorGoesOnAtOnceAndAnotherActorsLineClosesTheBalloon) {
  // One shot with three lines is enough: the first two share an actor and the third changes it,
  // which gives both transitions in a single run. Each line stays for 1 s after it is typed.
  service.ShowBreakingNews(BreakingNewsTestWorld::FromJson(R"({
    "Timeline": {"Markers": [{"Time": 0.5, "Signal": "PauseTimeLine"}, {"Time": 1, "Signal": "EndTimeline"}],
                 "Activations": [{"Track": "StudioShot", "Clips": [{"Start": 0, "Duration": 2}]},
                                 {"Track": "FieldShot", "Clips": [{"Start": 0, "Duration": 2}]}]},
    "Shots": [{"Dialogues": [{"Sentence": "news_t1_s0_01", "ActorTag": "Anchor", "Delay": 1},
                             {"Sentence": "news_t1_s0_02", "ActorTag": "Anchor", "Delay": 1},
                             {"Sentence": "news_t1_s0_03", "ActorTag": "Reporter", "Delay": 1}]}]})"));
  // The balloon equals the full sentence only once typing is done, so this waits for the last
  // character.
  ASSERT_TRUE(world.StepUntil([&] { return world.Balloon("Anchor") == En("news_t1_s0_01"); }));
  engine::Animator& anchor = BalloonOf("Anchor");
  EXPECT_EQ(Triggers(anchor, "In"), 1);
  EXPECT_EQ(anchor.CurrentStateName(), "speech_idle");

  // The line stays for its delay, then the same actor's next line types at once in the open balloon.
  ASSERT_TRUE(world.StepUntil([&] { return world.Balloon("Anchor") == ""; }));
  int frames = 0;
  // The increment sits in the condition so that it counts how often the wait looks; it is never 0
  // there, so the result depends on the balloon alone.
  ASSERT_TRUE(world.StepUntil([&] { return ++frames && !world.Balloon("Anchor")->empty(); }));
  EXPECT_LE(frames, 3) << "no 2 s pause before the second line";
  EXPECT_EQ(Triggers(anchor, "In"), 1) << "no second In";
  ASSERT_TRUE(world.StepUntil([&] { return world.Balloon("Anchor") == En("news_t1_s0_02"); }));

  // The reporter's line closes the anchor's idle balloon and opens the reporter's.
  ASSERT_TRUE(world.StepUntil([&] { return Triggers(BalloonOf("Reporter"), "In") == 1; }));
  // Checked without another step after the reporter's In is seen, so the anchor's Out must have
  // been set by that same frame. The hidden state is reached later, hence the wait that follows.
  EXPECT_EQ(Triggers(anchor, "Out"), 1);
  ASSERT_TRUE(world.StepUntil([&] { return anchor.CurrentStateName() == "speech_hidden"; }, 60));
  ASSERT_TRUE(world.StepUntil([&] { return world.Balloon("Reporter") == En("news_t1_s0_03"); }));
  EXPECT_TRUE(world.StepUntil([&] { return !world.NewsOpen(); }));
}

// Each case leaves the same news in its own way and is then held to the same checks. A skip
// expects "1" and no pause; the timeline's own end expects "0" and a single pause of 60.
TEST_F(BreakingNewsSceneTest, ASkipReportsOneEndAndPausesNoInterstitialsAnEndDoesBoth) {
  struct Case {
    const char* what;
    std::function<void(BreakingNewsSceneTest&)> leave;
    const char* skip;
    std::vector<int> pauses;
  };
  // A scene with one object, there to be laid over the news so that the current scene is no longer
  // the one to unload.
  engine::SceneManager::Register("OverTheNews", [](engine::Scene& scene) { scene.CreateObject("OverTheNewsRoot"); });
  const std::vector<Case> cases = {
      {"the skip button",
       [](BreakingNewsSceneTest& t) {
         t.WaitForSkipButton();
         ASSERT_TRUE(t.world.ui.ClickButton("BreakingNewsSkipButton"));
       },
       "1", {}},
      {"the back key",
       [](BreakingNewsSceneTest& t) {
         t.WaitForSkipButton();
         t.world.PressBack();
       },
       "1", {}},
      {"the back key, with another scene opened over the news",
       [](BreakingNewsSceneTest& t) {
         t.WaitForSkipButton();
         t.world.loader->LoadScene("OverTheNews", engine::LoadMode::Additive);
         t.world.harness.Step();
         ASSERT_EQ(t.world.loader->GetCurrentScene(), "OverTheNews");
         t.world.PressBack();
         // The news has to be gone before the covering scene is unloaded; otherwise the check that
         // the covering scene survived the skip would prove nothing.
         ASSERT_TRUE(t.world.StepUntil([&] { return !t.world.NewsOpen(); }));
         EXPECT_TRUE(engine::SceneManager::IsLoaded("OverTheNews")) << "the skip unloads the news by name";
         t.world.loader->UnloadScene("OverTheNews");
       },
       "1", {}},
      {"the end of the timeline", [](BreakingNewsSceneTest&) {}, "0", {60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The journals belong to the world, which all the cases share; without clearing them, the
    // exact comparisons below would also see the events and pauses of earlier cases.
    world.analytics->events.clear();
    world.ads->pauses.clear();
    Open("Tier1_Stage1");
    c.leave(*this);
    ASSERT_TRUE(world.StepUntil([&] { return !world.NewsOpen(); }));
    // Extra time after the scene has closed, so that a late second end event or pause would be
    // recorded before the checks.
    world.harness.StepSeconds(3);
    EXPECT_THAT(Ends("skip"), ElementsAre(c.skip));
    EXPECT_THAT(Ends("breaking_news_name"), ElementsAre("Tier1_Stage1"));
    EXPECT_EQ(world.ads->pauses, c.pauses);
    EXPECT_EQ(world.analytics->screens.back(), "Main_Screen");
    world.harness.StepSeconds(1);  // the back key's lock
  }
}

TEST_F(BreakingNewsSceneTest, TwoRequestsAtOnceAreToldOneAfterTheOther) {
  service.ShowBreakingNews(BreakingNewsTestWorld::Shipped("Tier1_Stage1"));
  service.ShowBreakingNews(BreakingNewsTestWorld::Shipped("RankUp"));
  // The first request is already being served, so only the second one waits in the queue.
  EXPECT_EQ(service.QueuedCount(), 1u);
  int mostAtOnce = 0;
  const auto newsScenes = [] {
    const auto open = engine::SceneManager::OpenScenes();
    return static_cast<int>(std::count_if(open.begin(), open.end(), [](auto* s) { return s->Name() == "BreakingNews"; }));
  };
  // The number of open news scenes is sampled at every look, so even a short overlap would raise
  // the maximum to 2. The wait needs two end events and a closed news, since the first news also
  // closes before the second is told.
  ASSERT_TRUE(world.StepUntil([&] {
    mostAtOnce = std::max(mostAtOnce, newsScenes());
    return world.analytics->Named("breaking_news_end").size() == 2 && !world.NewsOpen();
  }, 6000));
  EXPECT_EQ(mostAtOnce, 1);
  std::vector<std::string> started;
  for (const auto* e : world.analytics->Named("breaking_news_start")) started.push_back(e->parameters.at("breaking_news_name"));
  EXPECT_THAT(started, ElementsAre("Tier1_Stage1", "RankUp"));
  EXPECT_THAT(Ends("skip"), ElementsAre("0", "0"));
  EXPECT_EQ(service.QueuedCount(), 0u);
}

// Runs with two different ambiences, so that restoring a fixed one instead of the one in force
// when the news began would fail a case.
TEST_F(BreakingNewsSceneTest, AfterASkipTheAmbienceOfTheNewsStartIsBack) {
  struct Case {
    const char* what;
    std::optional<Plumvale2::Audio::AmbienceConfig> before;
    std::string bgm, sfx;
  };
  const std::vector<Case> cases = {
      {"in a rain", Plumvale2::Audio::AmbienceConfig::Rain(), "bgm_rain_loop", "sfx_ambience_rain_loop"},
      {"in the garden", Plumvale2::Audio::AmbienceConfig::Gameplay(), "bgm_gameplay_loop", "sfx_ambience_birds_loop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world.ambience->SetAmbience(c.before);
    Open("Tier1_Stage1");
    WaitForSkipButton();
    EXPECT_EQ(world.ambience->CurrentBGM(), "") << "the news has its own music";
    EXPECT_EQ(world.audio->journal.back(), "bgm bgm_news_loop after bgm_news_intro");
    world.PressBack();
    ASSERT_TRUE(world.StepUntil([&] { return !world.NewsOpen(); }));
    EXPECT_EQ(world.ambience->CurrentBGM(), c.bgm);
    EXPECT_EQ(world.ambience->CurrentSFX(), c.sfx);
    // The last three journal entries pin the order as well as the content: for the rain case "stop
    // bgm", then "bgm bgm_rain_loop", then "sound sfx_ambience_rain_loop looped".
    EXPECT_THAT(std::vector<std::string>(world.audio->journal.end() - 3, world.audio->journal.end()),
                ElementsAre("stop bgm", "bgm " + c.bgm, "sound " + c.sfx + " looped"));
    world.harness.StepSeconds(1);
  }
}

TEST_F(BreakingNewsSceneTest, AfterANewsTheBackKeyWorksOnTheGameAgain) {
  Open("Tier1_Stage1");
  WaitForSkipButton();
  world.PressBack();
  ASSERT_TRUE(world.StepUntil([&] { return !world.NewsOpen(); }));
  // The press that skipped the news must not reach the game's own back handler as well, so its
  // count is still 0.
  EXPECT_EQ(world.rootBackKeys, 0);
  world.harness.StepSeconds(1);
  world.PressBack();
  EXPECT_EQ(world.rootBackKeys, 1);

  // The same after a news that ended by itself.
  Open("RankUp");
  // Waiting for the button first makes sure the skip was really on offer, so the later press shows
  // that a news ending by itself gives the back key up too.
  WaitForSkipButton();
  ASSERT_TRUE(world.StepUntil([&] { return !world.NewsOpen(); }, 6000));
  world.PressBack();
  EXPECT_EQ(world.rootBackKeys, 2);
}

TEST_F(BreakingNewsSceneTest, ClicksCountEachTouchOnceWhenItGoesDown) {
  Open("Tier1_Stage1");
  engine::FingerTestDriver::Tap(world.harness, {980, 1800});
  engine::FingerTestDriver::Tap(world.harness, {980, 1800});  // a double tap: two touches
  // A third press on the same spot at once, held for many frames: its tap count stays 2 while held.
  engine::Input::InjectPointerDown(0, {980, 1800});
  // Two taps and one hold make 3. Counting on every held frame would add about 40, and counting by
  // tap count would go wrong because the hold repeats the earlier spot. The skip goes through the
  // back key, so it adds no touch.
  world.harness.Step(40);
  engine::Input::InjectPointerUp(0, {980, 1800});
  world.harness.Step();
  WaitForSkipButton();
  world.PressBack();
  ASSERT_TRUE(world.StepUntil([&] { return !world.NewsOpen(); }));
  EXPECT_THAT(Ends("clicks"), ElementsAre("3"));
}

TEST_F(BreakingNewsSceneTest, APauseWithNoShotLeftLogsAndOffersTheSkipAtOnce) {
  // Built in code with no shots at all: the pause marker at 0.1 has nothing to tell, and the end
  // marker at 0.2 lies behind it.
  auto config = std::make_shared<TimelineConfig>();
  config->Name = "Stalled";
  auto asset = std::make_shared<engine::TimelineAsset>("Stalled");
  asset->AddMarkerTrack().AddMarker(0.1, "PauseTimeLine").AddMarker(0.2, "EndTimeline");
  config->Timeline = asset;
  // The capture has to exist before the news is shown, or the error could be logged before anyone
  // listens.
  engine::LogCapture log;
  service.ShowBreakingNews(config);
  ASSERT_TRUE(world.StepUntil([&] { return log.Contains(engine::LogType::Error, TimelineController::kPausedWithoutShots); }));
  // No step is taken between seeing the error and these checks, so the button must already be
  // active and registered in the frame that logged it.
  auto* button = engine::GameObject::Find("BreakingNewsSkipButton");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->ActiveInHierarchy());
  EXPECT_TRUE(button->GetComponent<BreakingNewsSkipButton>()->IsRegisteredWithBackKey()) << "in the same frame";
  // Five seconds are far beyond the end marker at 0.2, so a timeline that was still running would
  // have closed the news by now.
  world.harness.StepSeconds(5);
  EXPECT_TRUE(world.NewsOpen()) << "the timeline stays paused";
  world.PressBack();
  ASSERT_TRUE(world.StepUntil([&] { return !world.NewsOpen(); }));
  EXPECT_THAT(Ends("skip"), ElementsAre("1"));
}

TEST_F(BreakingNewsSceneTest, ASkipDuringALinesDelayLeavesNoDialogueEndForTheNextNews) {
  Open("Tier1_Stage1");
  ASSERT_TRUE(world.StepUntil([&] { return world.Balloon("Anchor") == En("news_t1_s1_01"); }));
  world.harness.StepSeconds(0.3);  // inside the line's 1 s
  world.PressBack();
  ASSERT_TRUE(world.StepUntil([&] { return !world.NewsOpen(); }));
  Open("Tier1_Stage0");
  // About 0.7 s of the skipped line's delay was left, so 2 s are enough for a leftover timer to
  // fire and raise the count.
  world.harness.StepSeconds(2);
  EXPECT_EQ(world.dialogueEnds, 0);
  // The next news tells its first shot as it should.
  ASSERT_TRUE(world.StepUntil([&] { return world.Balloon("Anchor") == En("news_t1_s0_01"); }));
}

TEST_F(BreakingNewsSceneTest, TheNewsCameraRendersOnlyWhileANewsIsOn) {
  // Built in the scene that is active before the news opens, so the camera outlives the news and
  // its mask can still be read after the scene has closed.
  engine::GameObject& cameraObject = BuildNewsCamera(*engine::SceneManager::GetActiveScene());
  auto* camera = cameraObject.GetComponent<BreakingNewsCamera>();
  EXPECT_EQ(camera->CullingMask(), 0u);
  Open("Tier1_Stage1");
  world.harness.Step();
  EXPECT_EQ(camera->CullingMask(), 1u);
  WaitForSkipButton();
  world.PressBack();
  ASSERT_TRUE(world.StepUntil([&] { return !world.NewsOpen(); }));
  EXPECT_EQ(camera->CullingMask(), 0u);
}

// A new player's tree reaches the second tier: the news opens and is watched to its end,
// tapping through the text as players do.
TEST(BreakingNewsScenarioTest, AStageTransitionOpensItsNewsWhichPlaysToItsEnd) {
  BreakingNewsTestWorld world;
  auto economy = std::make_shared<plumtest::TierOnlyEconomy>();
  int viewCallbacks = 0;
  economy->finished = [&] { ++viewCallbacks; };  // set before the service joins
  BreakingNewsService service(economy, world.loader);
  // The table reports one error per entry it leaves out, so an empty list means that no shipped
  // entry was dropped.
  EXPECT_THAT(service.LocationsConfig().Errors, IsEmpty());

  economy->SetTier("Tier2", 1);  // growth inside a stage: no news
  economy->finished();
  world.harness.Step(3);
  EXPECT_FALSE(world.NewsOpen());
  // The callback set before the service joined must still run, so the service may add to it but
  // not replace it.
  EXPECT_EQ(viewCallbacks, 1);

  economy->SetTier("Tier2", 0);
  economy->finished();
  EXPECT_EQ(viewCallbacks, 2);
  ASSERT_TRUE(world.StepUntil([&] { return world.NewsOpen(); }, 5));
  EXPECT_THAT(world.ui.ReadText("BreakingNewsTitle"), ::testing::Optional(std::string("BREAKING NEWS")));

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Anchor", En("news_t2_s0_01")}, {"Reporter", En("news_t2_s0_02")}, {"Anchor", En("news_t2_s0_03")}};
  std::vector<std::pair<std::string, std::string>> read;
  int taps = 0;
  // The condition doubles as the player: at each look it reads both balloons, taps while a line is
  // short and notes finished lines, until the news has closed.
  ASSERT_TRUE(world.StepUntil([&] {
    for (const char* actor : {"Anchor", "Reporter"}) {
      const auto text = world.Balloon(actor);
      if (!text || text->empty()) continue;
      // Fewer than 8 bytes is taken as a line still being typed, and at most 3 taps are made. The
      // text was read before the tap, so the completed line is picked up at a later look.
      if (text->size() < 8 && taps < 3) {
        // Still typing: a tap shows the whole line.
        engine::FingerTestDriver::Tap(world.harness, {540, 300});
        ++taps;
      }
      // Half-typed text matches no expected pair and is passed over. A finished line stays up for
      // many frames, so it is added only when it differs from the last one noted.
      if ((read.empty() || read.back().second != *text) &&
          std::find(expected.begin(), expected.end(), std::make_pair(std::string(actor), *text)) != expected.end())
        read.emplace_back(actor, *text);
    }
    return !world.NewsOpen();
  }, 6000));
  EXPECT_EQ(read, expected);
  EXPECT_THAT(world.analytics->Named("breaking_news_start"), ::testing::SizeIs(1));
  ASSERT_THAT(world.analytics->Named("breaking_news_end"), ::testing::SizeIs(1));
  const auto& end = world.analytics->Named("breaking_news_end")[0]->parameters;
  EXPECT_EQ(end.at("breaking_news_name"), "Tier2_Stage0");
  // The taps that hurry the text are touches like others, so the reported clicks must equal the
  // taps made above.
  EXPECT_EQ(end.at("clicks"), std::to_string(taps));
  EXPECT_EQ(end.at("skip"), "0");
  EXPECT_EQ(world.ads->pauses, std::vector<int>{60});
  EXPECT_EQ(world.ambience->CurrentBGM(), "bgm_gameplay_loop");
  // This world tells a single news, so the whole list is compared: one report on entering and one
  // on leaving.
  EXPECT_THAT(world.analytics->screens, ElementsAre("BreakingNews_Screen", "Main_Screen"));
}

TEST(BreakingNewsScenarioTest, APortuguesePlayerReadsThePortugueseLines) {
  BreakingNewsTestWorld world("pt");
  BreakingNewsService service(nullptr, world.loader, BreakingNewsLocationsConfig{});
  service.ShowBreakingNews(BreakingNewsTestWorld::Shipped("Tier1_Stage1"));
  const auto pt = plumtest::ShippedStrings::Table("pt");
  ASSERT_TRUE(world.StepUntil([&] { return world.Balloon("Anchor") == pt.at("news_t1_s1_01"); }));
  EXPECT_EQ(world.ui.ReadText("BreakingNewsTitle"), pt.at("breaking_news_title"));
  ASSERT_TRUE(world.StepUntil([] {
    auto* button = engine::GameObject::Find("BreakingNewsSkipButton");
    return button != nullptr && button->ActiveInHierarchy();
  }));
  // Compared with a literal, unlike the title, so a skip label left in English in the Portuguese
  // table would fail here.
  EXPECT_EQ(world.ui.ReadText("BreakingNewsSkipLabel"), "Pular");
}

TEST(BreakingNewsScenarioTest, TheFirstMatchingEntryIsToldAndAPairWithoutOneShowsNothing) {
  BreakingNewsTestWorld world;
  auto economy = std::make_shared<plumtest::TierOnlyEconomy>();
  // Both entries match Tier1 stage 1, but the first names the timeline Tier1_Stage2, so the name
  // in the start event tells which entry was chosen. Tier1 is given 3 stages, so stage 1 is valid
  // and neither entry is left out.
  BreakingNewsService service(economy, world.loader,
                              BreakingNewsLocationsConfig::FromJson(nlohmann::ordered_json::parse(R"({"LocationEntries": [
      {"$type": "BreakingNewsTreeUpgradeLocationEntry", "Location": "GrowTree", "Tier": "Tier1", "Stage": 1,
       "TimelineConfig": "Configs/BreakingNews/Timelines/Tier1_Stage2"},
      {"$type": "BreakingNewsTreeUpgradeLocationEntry", "Location": "GrowTree", "Tier": "Tier1", "Stage": 1,
       "TimelineConfig": "Configs/BreakingNews/Timelines/Tier1_Stage1"}]})"),
                                                                    {{"Tier1", 3}}, TimelineRules::News()));
  // Stage 2 has no entry. A timeline called Tier1_Stage2 is in the table, but the match goes by
  // the entry's Stage, so nothing opens.
  economy->SetTier("Tier1", 2);
  economy->finished();
  world.harness.Step(3);
  EXPECT_FALSE(world.NewsOpen());
  economy->SetTier("Tier1", 1);
  economy->finished();
  ASSERT_TRUE(world.StepUntil([&] { return world.NewsOpen(); }, 5));
  // The start event is sent from the root's Start, so the opened scene needs a further step before
  // it is looked for.
  world.harness.Step();
  ASSERT_THAT(world.analytics->Named("breaking_news_start"), ::testing::SizeIs(1));
  EXPECT_EQ(world.analytics->Named("breaking_news_start")[0]->parameters.at("breaking_news_name"), "Tier1_Stage2");
}

}  // namespace
}  // namespace BreakingNews
