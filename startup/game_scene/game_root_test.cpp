/*
 * Starts a game root against fake and recording services and checks what it asks of them: the
 * intro trigger, analytics events, scene requests, ambience and the stored first-session
 * preference. A test sets its conditions first, then calls StartRoot, which creates the objects
 * and runs the frame in which the root decides. Later sessions are covered by a table that
 * compares the scene requests before and after the popup delay. The last test replaces the fakes'
 * part with a real quest manager and database, to check that the first-session action arrives when
 * its quest can count it.
 */
#include "startup/game_scene/game_root.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_ambience.h"
#include "audio/fake_audio_service.h"
#include "audio/sound_names.h"
#include "economy/fake_game_economy_controller.h"
#include "economy/fake_game_state_on_closing.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/test_harness.h"
#include "foundation/analytics_service.h"
#include "foundation/fake_analytics_system.h"
#include "foundation/fake_logger.h"
#include "foundation/game_services.h"
#include "foundation/kx_event_manager.h"
#include "overseers/i_overseer_service.h"
#include "overseers/i_overseer_tree_allocation.h"
#include "quests/game_quest_kinds.h"
#include "quests/i_quest.h"
#include "quests/i_quest_result_manager.h"
#include "quests/quest_config_kinds.h"
#include "quests/quest_manager.h"
#include "startup/game_scene/recording_scene_loader.h"
#include "startup/i_scene_loader.h"
#include "storage/database_provider.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace Plumvale2 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Overseers = Plumvale2::OverseerService;

// Only what the game root asks: the overseers equipped.
class EquippedOverseers final : public Overseers::IOverseerTreeAllocation {
 public:
  AllocationEvent::View& OnEquippedOverseerInTreeRank() override { return equipped; }
  AllocationEvent::View& OnUnequippedOverseerInTreeRank() override { return unequipped; }
  // The tier is dropped, since the root asks just whether the list of ids is empty. The tests fill
  // `ids` directly.
  void EquipOverseer(const std::string& id, int) override { ids.push_back(id); }
  void RemoveEquippedOverseer(int) override {}
  std::shared_ptr<Overseers::OverseerInfo> GetEquippedOverseerAt(int) const override { return nullptr; }
  int GetOverseerTierIndex(const std::string&) const override { return -1; }
  std::vector<std::string> GetAllEquippedOverseers() const override { return ids; }
  std::vector<std::string> ids;
  // These are here because the accessors above must return a reference to something; the tests do
  // not raise them.
  AllocationEvent equipped, unequipped;
};

// Gives the root a way to the equipped overseers; the other accessors return null or do nothing,
// as the root does not use them.
class FakeOverseers final : public Overseers::IOverseerService {
 public:
  UnlockedEvent::View& OnOverseerUnlocked() override { return unlocked; }
  std::shared_ptr<Overseers::IOverseerCollection> OverseerCollection() const override { return nullptr; }
  std::shared_ptr<Overseers::IOverseerTreeAllocation> OverseerTreeAllocation() const override { return allocation; }
  std::shared_ptr<Overseers::IOverseerLevelUpService> OverseerLevelUpService() const override { return nullptr; }
  std::shared_ptr<::Plumvale2::OverseerService::OverseerAnalytics> OverseerAnalytics() const override {
    return nullptr;
  }
  void AddOverseerToken(const std::string&, int) override {}
  void RemoveOverseerToken(const std::string&, int) override {}
  // Kept under its concrete type so that tests can set the ids, while the accessor hands out the
  // same object as the interface.
  std::shared_ptr<EquippedOverseers> allocation = std::make_shared<EquippedOverseers>();
  UnlockedEvent unlocked;
};

class GameRootTest : public ::testing::Test {
 protected:
  GameRootTest() {
    using ServiceLocator::GameServices;
    // The analytics service is the real one; what it forwards to this fake system lands in
    // `calls`, which EventsNamed reads.
    analytics->AddAnalyticsSystem(std::make_shared<plumtest::FakeAnalyticsSystem>("backend", calls));
    GameServices::RegisterService<KorvixGames::IAnalytics>(analytics);
    GameServices::RegisterService<KXUnity::Events::IEventManager>(events);
    GameServices::RegisterService<GameEconomy::IGameEconomyController>(economy);
    GameServices::RegisterService<OffGameTimer::IGameStateOnClosing>(sessionEnd);
    GameServices::RegisterService<Overseers::IOverseerService>(overseers);
    GameServices::RegisterService<Audio::IAudioAmbience>(ambience);
    GameServices::RegisterService<SceneManagement::ISceneLoader>(loader);
  }

  // The game root with the intro's animator, started.
  void StartRoot() {
    auto* intro = engine::GameObject::Create("IntroCutscene")->AddComponent<engine::Animator>();
    animator = intro;
    // The animator is set before the step because the root's Start, which triggers it, runs in
    // that step.
    engine::GameObject::Create("GameRoot")->AddComponent<GameRoot>()->SetCutsceneAnimator(intro);
    harness.Step();
  }
  // Must come before StartRoot: the root reads the preference once, in its Start.
  void LaterSession() { engine::PlayerPrefs::SetInt(GameRoot::FirstSessionPrefsKey, 0); }
  // Valid only after StartRoot, which sets `animator`. It looks for the exact trigger name, so
  // another trigger on the same animator would not count.
  bool IntroTriggered() const {
    const auto& c = animator->Calls();
    return std::any_of(c.begin(), c.end(), [](const auto& call) {
      return call.method == "SetTrigger" && call.parameter == GameRoot::cutsceneAnimatorTrigger;
    });
  }
  int EventsNamed(const std::string& name) const {
    return static_cast<int>(std::count_if(calls->begin(), calls->end(), [&](const auto& call) {
      return call.operation == "SendEvent" && call.name == name;
    }));
  }

  // Members are built in this order, and some initialisers use earlier ones: `ambience` takes
  // `audio`. The environment and the harness come first, so they also outlive the fakes.
  plumtest::TestEnvironment env;
  engine::TestHarness harness;
  std::shared_ptr<plumtest::FakeAnalyticsSystem::Journal> calls = std::make_shared<plumtest::FakeAnalyticsSystem::Journal>();
  std::shared_ptr<KorvixGames::AnalyticsService> analytics =
      std::make_shared<KorvixGames::AnalyticsService>(std::make_shared<plumtest::FakeLogger>());
  std::shared_ptr<KXUnity::Events::KXEventManager> events = std::make_shared<KXUnity::Events::KXEventManager>();
  std::shared_ptr<plumtest::FakeGameEconomyController> economy = std::make_shared<plumtest::FakeGameEconomyController>();
  std::shared_ptr<plumtest::FakeGameStateOnClosing> sessionEnd = std::make_shared<plumtest::FakeGameStateOnClosing>();
  std::shared_ptr<FakeOverseers> overseers = std::make_shared<FakeOverseers>();
  std::shared_ptr<plumtest::FakeAudioService> audio = std::make_shared<plumtest::FakeAudioService>();
  std::shared_ptr<Audio::AudioAmbience> ambience = std::make_shared<Audio::AudioAmbience>(audio);
  std::shared_ptr<plumtest::RecordingSceneLoader> loader = std::make_shared<plumtest::RecordingSceneLoader>();
  // Not owned: the component belongs to its game object. Null until StartRoot has run.
  engine::Animator* animator = nullptr;
};

TEST_F(GameRootTest, TheFirstSessionPlaysTheIntroOnly) {
  // The conditions for both welcome-back popups are met on purpose, so the empty request list
  // below shows that the first session skips them and not that there was nothing to report.
  economy->SetHasActiveBranch(true);
  sessionEnd->Set(engine::DateTime(2026, 1, 1, 10, 0, 0, engine::DateTimeKind::Utc),
                  engine::DateTime(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc));
  overseers->allocation->ids = {"overseer_a"};
  // Also shows that the flag does not leak from a test that ran earlier in the same process.
  EXPECT_FALSE(GameRoot::IsInitialized());
  StartRoot();
  EXPECT_TRUE(GameRoot::IsInitialized());
  EXPECT_TRUE(IntroTriggered());
  // The fallback is 1, so reading 0 proves that the root stored the value.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameRoot::FirstSessionPrefsKey, 1), 0);
  EXPECT_EQ(EventsNamed(GameRoot::CutsceneStart), 1);
  // Twice the managers' popup delay of 1 s, so a popup wrongly scheduled would have been requested
  // by now.
  harness.StepSeconds(2);
  EXPECT_THAT(loader->requests, IsEmpty()) << "no welcome back, even with a session-end record";
  EXPECT_EQ(ambience->CurrentBGM(), "") << "no ambience: the intro takes over";
  EXPECT_THAT(*audio->journal, IsEmpty());
}

// One row of the later-session table: three conditions and the scene requests expected from them.
// The two lists are cumulative, so a popup opened at once appears in both.
struct LaterCase {
  const char* name;
  bool overseerEquipped, activeBranch, sessionEndRecord;
  std::vector<std::string> atOnce, afterASecond;
};

class GameRootLaterSessionTest : public GameRootTest, public ::testing::WithParamInterface<LaterCase> {};

TEST_P(GameRootLaterSessionTest, StartsTheAmbienceAndOpensTheFirstWelcomeBackThatApplies) {
  const LaterCase& c = GetParam();
  overseers->allocation->ids = c.overseerEquipped ? std::vector<std::string>{"overseer_a"} : std::vector<std::string>{};
  economy->SetHasActiveBranch(c.activeBranch);
  if (c.sessionEndRecord)
    sessionEnd->Set(engine::DateTime(2026, 1, 1, 10, 0, 0, engine::DateTimeKind::Utc),
                    engine::DateTime(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc));
  // Without this the preference would read 1 and the root would take the intro path instead.
  LaterSession();
  StartRoot();
  EXPECT_TRUE(GameRoot::IsInitialized());
  EXPECT_FALSE(IntroTriggered());
  // The ambience is expected in each row, whether a popup opens or not.
  EXPECT_EQ(ambience->CurrentBGM(), Audio::SoundNames::BGM_GAMEPLAY_LOOP);
  EXPECT_THAT(*audio->journal,
              ElementsAre(std::string("sound ") + Audio::SoundNames::SFX_AMBIENCE_BIRDS_LOOP + " looped"));
  EXPECT_EQ(loader->requests, c.atOnce);
  // 0.9 s and then 0.2 s land on either side of the 1 s delay: the managers' popup is still
  // missing at the first check and present at the second.
  harness.StepSeconds(0.9);
  EXPECT_EQ(loader->requests, c.atOnce) << "not before a second";
  harness.StepSeconds(0.2);
  EXPECT_EQ(loader->requests, c.afterASecond);
  EXPECT_EQ(EventsNamed(GameRoot::CutsceneStart), 0);
  // A later session leaves the preference at 0, so it does not bring the intro back.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameRoot::FirstSessionPrefsKey, 1), 0);
}

// The second row meets both sets of conditions and expects the managers' popup alone, which fixes
// the precedence. The rows with just a branch or just a record show that neither is enough for the
// general popup.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameRootLaterSessionTest,
    ::testing::Values(
        LaterCase{"OverseerOnly", true, false, false, {}, {"WelcomeBackPopup_Managers additive"}},
        LaterCase{"OverseerOverEverything", true, true, true, {}, {"WelcomeBackPopup_Managers additive"}},
        LaterCase{"BranchAndRecord", false, true, true, {"WelcomeBackPopup additive"}, {"WelcomeBackPopup additive"}},
        LaterCase{"BranchNoRecord", false, true, false, {}, {}},
        LaterCase{"RecordNoBranch", false, false, true, {}, {}},
        LaterCase{"Neither", false, false, false, {}, {}}),
    [](const ::testing::TestParamInfo<LaterCase>& info) { return std::string(info.param.name); });

TEST_F(GameRootTest, InitializedHoldsForTheRuntimeAndAFreshRuntimeStartsWithout) {
  StartRoot();
  ASSERT_TRUE(GameRoot::IsInitialized());
  // Ending the old runtime drops its hooks, and the guard held by one of them clears the flag.
  harness.Restart();
  EXPECT_FALSE(GameRoot::IsInitialized()) << "a relaunch has not started its game root yet";
}

// The quest panel stand-in: shows each card of the current rank when it starts, after the root.
class QuestPanelStandIn final : public engine::Component {
 public:
  explicit QuestPanelStandIn(std::shared_ptr<Quests::IQuestManager> quests) : quests(std::move(quests)) {}

 protected:
  void Start() override {
    // Hidden quests stay hidden; the others become visible here, which is what the first-session
    // action has to wait for.
    for (const auto& quest : quests->Quests())
      if (!quest->IsHiddenFromUI()) quest->SetVisibility(true);
  }

 private:
  std::shared_ptr<Quests::IQuestManager> quests;
};

// The quest manager needs a result handler; this one ignores what it is given, as the test looks
// at progress and not at rewards.
class NoResults final : public Quests::IQuestResultManager {
 public:
  void ProcessQuestResults(const Quests::QuestResultList&) override {}
  void ProcessRankResults(const Quests::QuestResultList&) override {}
};

TEST_F(GameRootTest, TheFirstSessionQuestCountsForTheShippedVisibleQuestWhosePanelStartsAfterTheRoot) {
  GameQuests::GameQuestKinds::Register(Quests::Persistence::QuestConfigKinds::Registered());
  auto provider = KorvixGames::Database::DatabaseProvider::Create(
      "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
      KorvixGames::Database::DataMigrationOptions::Ignore, false);
  // The manager gets the same event manager that the fixture registered for the root, so the
  // action the root dispatches reaches its quests.
  std::shared_ptr<Quests::IQuestManager> quests = harness.Await(Quests::QuestManager::Create(
      events, provider->GetDatabase(false), GameQuests::GameQuestKinds::QuestTypes(), std::make_shared<NoResults>(),
      analytics));
  std::shared_ptr<Quests::IQuest> openGame;
  for (const auto& quest : quests->Quests())
    if (quest->QuestId() == "r0_open_game") openGame = quest;
  ASSERT_NE(openGame, nullptr) << "the shipped first quest";

  // StartRoot is not used, because it steps a frame at once and the panel would then start too
  // late. Here the root and the panel are both created before the first step, in the order in
  // which they are to start.
  auto* intro = engine::GameObject::Create("IntroCutscene")->AddComponent<engine::Animator>();
  engine::GameObject::Create("GameRoot")->AddComponent<GameRoot>()->SetCutsceneAnimator(intro);
  engine::GameObject::Create("QuestPanel")->AddComponent<QuestPanelStandIn>(quests);
  // The first frame starts the root and then the panel; the second resumes the root's routine,
  // which dispatches the action. Sent straight from Start, it would go out while the quest was not
  // yet shown.
  harness.Step(2);
  EXPECT_EQ(openGame->Progress(), 1);
  EXPECT_GE(openGame->Progress(), openGame->GoalAmount()) << "rank 0's first quest can be claimed";

  // The quest objects were created on this database, so the test lets go of them before shutting
  // it down.
  quests.reset();
  openGame.reset();
  std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(provider->GetDatabase(false))->Shutdown();
}

}  // namespace
}  // namespace Plumvale2
