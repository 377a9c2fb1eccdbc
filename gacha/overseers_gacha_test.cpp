/*
 * Runs gacha draws over a test world and checks which box each one uses, what it stores, grants
 * and reports, and which cut-scene it asks for. OverseersGachaTest gives each box one overseer of
 * its own, so the overseer named in the cut-scene arguments tells which box was used.
 * ShippedGachaTest creates the gacha through the service locator instead and draws from the boxes
 * in the resources. Rows in the database file are read only after the harness has been stepped,
 * since a draw's writes reach it later.
 */
#include "gacha/overseers_gacha.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log_capture.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "foundation/game_services.h"
#include "gacha/gacha_scene_arguments.h"
#include "gacha/overseer_token_gacha_result_entry.h"
#include "overseers/overseer_test_world.h"
#include "startup/scene_loader.h"
#include "storage/persistent_data.h"
#include "storage/sqlite_connection.h"
#include "overseers/overseer_dao.h"

namespace Plumvale2::Gacha {
namespace {

using GachaSystem::GachaBoxConfig;
using plumtest::Config;
using plumtest::OverseerTestWorld;

std::string TokenEntry(const std::string& overseerId) {
  return R"({"$type": "OverseerTokenGachaResultEntry", "OverseerId": ")" + overseerId + R"("})";
}

std::string Parameter(const plumtest::FakeAnalyticsSystem::Call& call, const std::string& key) {
  for (const auto& parameter : call.parameters)
    if (parameter.parameterKey == key) return parameter.ValueText();
  return "<none>";
}

// Each box holds one overseer of its own, so every draw shows which box it came from.
class OverseersGachaTest : public ::testing::Test {
 protected:
  OverseersGachaTest() {
    engine::SceneManager::Register("GameScene", [](engine::Scene&) {});
    engine::SceneManager::Register(OverseersGacha::kGachaSceneName, [](engine::Scene&) {});
    world.Start();
  }

  // The token entry kind is registered before parsing, so that "$type" resolves to entries
  // granting through world.service as it is at this call.
  GachaBoxConfig Box(const std::string& json) {
    GachaSystem::GachaEntryKinds kinds;
    OverseerTokenGachaResultEntry::Register(kinds, world.service);
    return GachaBoxConfig::FromJson(GachaSystem::GachaEntryKinds::Json::parse(json), "test box", kinds);
  }
  GachaBoxConfig OneOverseerBox(const std::string& overseerId) {
    // The closing "]}]}" ends the entries, the group, the group list and the box. With one group
    // and one entry, every random number leads to the same overseer.
    return Box(R"({"ResultGroups": [{"Weight": 1, "ResultEntries": [)" + TokenEntry(overseerId) + "]}]}");
  }
  OverseersGacha::Boxes OneOverseerBoxes() {
    // Positional, so the order must follow the fields of Boxes: free, tenth free, common, tenth
    // common.
    return {OneOverseerBox("free"), OneOverseerBox("free10"), OneOverseerBox("common"), OneOverseerBox("common10")};
  }
  std::shared_ptr<OverseersGacha> CreateGacha(OverseersGacha::Boxes boxes) {
    return OverseersGacha::Create(world.persistentData, world.service, loader, std::move(boxes), random);
  }
  // Builds the boxes anew on each call, so a gacha made after a restart has entries bound to the
  // service the world holds by then.
  std::shared_ptr<OverseersGacha> CreateGacha() { return CreateGacha(OneOverseerBoxes()); }

  // The cut-scene request of the latest draw, which the player then closes, so that the next
  // draw opens its own at once rather than waiting its turn.
  std::shared_ptr<GachaSceneArguments> Cutscene() const {
    // Read before the unload, so that the arguments are those of the scene being closed and not of
    // one waiting behind it.
    auto args = loader->GetSceneArgumentsAs<GachaSceneArguments>(OverseersGacha::kGachaSceneName);
    loader->UnloadScene(OverseersGacha::kGachaSceneName);
    return args;
  }
  // The default of -1 tells an absent key from a stored count of 0.
  int Stored(const char* key) const { return world.persistentData->GetValue<int>(key, -1); }

  // These ids must include the ones the boxes name, or Create refuses the boxes.
  OverseerTestWorld world{std::vector<OverseerService::OverseerConfig>{Config("free"), Config("free10"),
                                                                       Config("common"), Config("common10")}};
  std::shared_ptr<SceneManagement::SceneLoader> loader = std::make_shared<SceneManagement::SceneLoader>();
  // The gacha keeps a pointer to this source, so it must outlive every gacha made with it.
  engine::Random random{1u};
};

TEST_F(OverseersGachaTest, EveryTenthDrawOfAKindUsesItsTenthBox) {
  auto gacha = CreateGacha();
  // The kinds are interleaved to show that their counters are separate: the tenth free draw leaves
  // the common count at 9, so the common draw after it is a tenth draw too. The last free steps
  // pass through 19, 20 and 21, where only 20 uses the tenth box again.
  struct Step {
    bool free;
    int draws;
    const char* overseer;
  } steps[] = {
      {true, 9, "free"}, {false, 9, "common"}, {true, 1, "free10"}, {false, 1, "common10"},
      {true, 9, "free"}, {true, 1, "free10"},  {true, 1, "free"},   {false, 1, "common"},
  };
  int step = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE("step " + std::to_string(step++));
    for (int i = 0; i < s.draws; ++i) {
      s.free ? gacha->DrawFreeGacha("video_ad") : gacha->DrawCommonGacha("hc");
      const auto cutscene = Cutscene();
      ASSERT_NE(cutscene, nullptr);
      EXPECT_EQ(cutscene->OverseerId, s.overseer);
      EXPECT_EQ(cutscene->IsFree, s.free);
    }
  }
  EXPECT_EQ(gacha->FreeGachaCount(), 21);
  EXPECT_EQ(gacha->CommonGachaCount(), 11);
  EXPECT_EQ(Stored(OverseersGacha::kFreeGachaCountKey), 21);
  EXPECT_EQ(Stored(OverseersGacha::kCommonGachaCountKey), 11);
  // Free draws 1 to 9, 11 to 19 and 21 give 19 tokens, draws 10 and 20 give 2. Common draws 1 to 9
  // and 11 give 10, draw 10 gives 1.
  EXPECT_EQ(world.Overseer("free").TokenCount(), 19);
  EXPECT_EQ(world.Overseer("free10").TokenCount(), 2);
  EXPECT_EQ(world.Overseer("common").TokenCount(), 10);
  EXPECT_EQ(world.Overseer("common10").TokenCount(), 1);

  const auto events = world.Events("gacha_collected");
  ASSERT_EQ(events.size(), 32u);
  // Events come in draw order from index 0: nine free (0 to 8), nine common (9 to 17), the tenth
  // free (18), then the tenth common at 19.
  EXPECT_EQ(Parameter(events[19], "gacha_type"), "hc");
  EXPECT_EQ(Parameter(events[19], "overseer_reward"), "common10");
  EXPECT_EQ(Parameter(events[19], "reward_quantity"), "1");
  EXPECT_EQ(Parameter(events[0], "gacha_type"), "video_ad");
}

TEST_F(OverseersGachaTest, ADrawStoresItsCountThenGrantsThenReportsThenOpensTheCutscene) {
  auto gacha = CreateGacha();
  // With GameScene open beforehand the baseline is one scene, so a cut-scene asked for before the
  // grant would be seen as a second one.
  loader->LoadScene("GameScene", engine::LoadMode::Single);
  world.harness.Step();
  std::vector<std::string> seenAtGrant;
  auto& drawn = world.Overseer("common");
  auto subscription = drawn.Updated().Add([&] {
    seenAtGrant.push_back("count " + std::to_string(Stored(OverseersGacha::kCommonGachaCountKey)) + ", reports " +
                          std::to_string(world.Events("gacha_collected").size()) + ", scenes " +
                          std::to_string(loader->LoadedScenes().size()));
  });
  engine::LogCapture log;

  gacha->DrawCommonGacha("free");

  // During the grant the count was already stored, nothing was reported yet and only GameScene was
  // loaded. The single element also shows that Updated fired once.
  EXPECT_EQ(seenAtGrant, std::vector<std::string>{"count 1, reports 0, scenes 1"});
  EXPECT_TRUE(drawn.Unlocked());
  EXPECT_EQ(world.Events("gacha_collected").size(), 1u);
  EXPECT_EQ(loader->LoadedScenes(), (std::vector<std::string>{"GameScene", "Gacha"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "commonGachaCount: 1"));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Random Number for Item: "));
  world.harness.Step();
  EXPECT_TRUE(engine::SceneManager::IsLoaded("GameScene")) << "the cut-scene opens over the game";
  EXPECT_TRUE(engine::SceneManager::IsLoaded("Gacha"));
}

TEST_F(OverseersGachaTest, ADrawsCountAndTokenReachTheFileTogetherOrNotAtAll) {
  auto gacha = CreateGacha();
  // Gives the writes made by Create time to reach the file before the trigger below starts
  // refusing rows.
  world.harness.StepSeconds(0.5);
  const auto storedCount = [&] {
    for (const auto& row : world.StoredRows<KorvixGames::PersistentData::PersistentDataDAO>())
      if (row.Id == OverseersGacha::kCommonGachaCountKey) return row.Serialization;
    return std::string("none");
  };
  {
    // The overseer's row cannot be written, as on a full disk.
    KorvixGames::Database::SqliteConnection setup(world.provider->DatabasePath());
    // The trigger belongs to the database schema, so it also applies to the connection the game
    // writes through, and it stays in force after this connection closes until it is dropped
    // below.
    setup.Execute("create trigger Refuse before insert on OverseerDAO begin select raise(abort, 'disk full'); end");
  }
  engine::LogCapture log;
  gacha->DrawCommonGacha("hc");
  world.harness.StepSeconds(0.5);
  EXPECT_EQ(storedCount(), "none") << "the count went with its refused token";
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "disk full"));

  {
    KorvixGames::Database::SqliteConnection setup(world.provider->DatabasePath());
    setup.Execute("drop trigger Refuse");
  }
  gacha->DrawCommonGacha("hc");
  world.harness.StepSeconds(0.5);
  // The refused draw still counted in memory, so this one is number 2 although the file never held
  // a 1.
  EXPECT_EQ(storedCount(), "2");
  // Starts at -1 so that a missing row cannot pass for a stored count.
  int storedTokens = -1;
  for (const auto& row : world.StoredRows<OverseerService::OverseerDAO>())
    if (row.Id == "common") storedTokens = row.TokenCount;
  EXPECT_EQ(storedTokens, world.Overseer("common").TokenCount());
}

TEST_F(OverseersGachaTest, CountersTokensAndTheLastFreeDrawSurviveARestart) {
  auto gacha = CreateGacha();
  EXPECT_TRUE(world.persistentData->HasValue(OverseersGacha::kLastFreeGachaGetKey))
      << "written at the first start, so the free draw shows as ready";
  EXPECT_EQ(gacha->LastFreeGachaGet(), engine::DateTime::MinValue());
  // Nine free and nineteen common draws both stop one short of a tenth draw, so a counter lost in
  // the restart would show in the very next draw: it would come from the ordinary box.
  for (int i = 0; i < 9; ++i) gacha->DrawFreeGacha("video_ad");
  for (int i = 0; i < 19; ++i) gacha->DrawCommonGacha("hc");
  const engine::DateTime taken(2024, 5, 1, 12, 30, 15, engine::DateTimeKind::Utc);
  gacha->SetLastFreeGachaGet(taken);

  gacha.reset();
  world.Restart();
  // A new run has a scene loader of its own: nothing of the cut-scenes left open before the quit.
  loader = std::make_shared<SceneManagement::SceneLoader>();
  gacha = CreateGacha();
  EXPECT_EQ(gacha->FreeGachaCount(), 9);
  EXPECT_EQ(gacha->CommonGachaCount(), 19);
  EXPECT_EQ(world.Overseer("free").TokenCount(), 9);
  // The tenth of the nineteen common draws came from the other box, which leaves 18 here.
  EXPECT_EQ(world.Overseer("common").TokenCount(), 18);
  EXPECT_EQ(world.Overseer("common10").TokenCount(), 1);
  EXPECT_EQ(gacha->LastFreeGachaGet(), taken);
  EXPECT_EQ(gacha->LastFreeGachaGet().Kind(), engine::DateTimeKind::Utc);

  gacha->DrawFreeGacha("video_ad");
  EXPECT_EQ(Cutscene()->OverseerId, "free10");
  gacha->DrawCommonGacha("hc");
  EXPECT_EQ(Cutscene()->OverseerId, "common10");
}

TEST_F(OverseersGachaTest, AStoredNegativeCountCountsFromZero) {
  world.persistentData->SetValue(OverseersGacha::kFreeGachaCountKey, -4);
  engine::LogCapture log;
  auto gacha = CreateGacha();
  EXPECT_EQ(gacha->FreeGachaCount(), 0);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "\"FreeGachaCount\" is negative (-4)"));
  // The count goes from 0 to 1, so this is an ordinary draw and not a tenth one.
  gacha->DrawFreeGacha("video_ad");
  EXPECT_EQ(Cutscene()->OverseerId, "free");
}

TEST_F(OverseersGachaTest, CreateRefusesABoxThatCannotBeDrawnFromNamingBoxAndGroup) {
  // The json replaces the box in the given slot while the other three stay valid, so the error can
  // come only from that one. Groups and entries are numbered from 0: "group 1" in the second case
  // is the second group. A negative weight is refused even though another group there weighs 1.
  struct Case {
    int slot;  // 0 freeBox, 1 tenthFreeBox, 2 commonBox, 3 tenthCommonBox
    std::string json;
    std::string error;
  } cases[] = {
      {0, R"({"ResultGroups": []})",
       "freeBox (Configs/Gacha/Boxes/Free/GachaBoxFree) cannot be drawn from: it has no groups"},
      {0, R"({"ResultGroups": [{"Weight": 1, "ResultEntries": [)" + TokenEntry("free") + R"(]}, {"Weight": 2}]})",
       "freeBox (Configs/Gacha/Boxes/Free/GachaBoxFree) cannot be drawn from: group 1 has no entries"},
      {1,
       R"({"ResultGroups": [{"Weight": -2, "ResultEntries": [)" + TokenEntry("free10") +
           R"(]}, {"Weight": 1, "ResultEntries": [)" + TokenEntry("free") + "]}]}",
       "tenthFreeBox (Configs/Gacha/Boxes/FreeTenth/GachaBoxFreeTenth) cannot be drawn from: group 0 has the negative "
       "weight -2"},
      {2, R"({"ResultGroups": [{"Weight": 0, "ResultEntries": [)" + TokenEntry("common") + "]}]}",
       "commonBox (Configs/Gacha/Boxes/Common/GachaBoxCommon) cannot be drawn from: no group has a weight above 0"},
      {2,
       R"({"ResultGroups": [{"Weight": 1, "ResultEntries": [)" + TokenEntry("common") + "," + TokenEntry("nobody") +
           "]}]}",
       "commonBox (Configs/Gacha/Boxes/Common/GachaBoxCommon) cannot be drawn from: group 0, entry 1 names \"nobody\", "
       "which is not an overseer of the collection"},
      {3, R"({"ResultGroups": [{"Weight": 1, "ResultEntries": [{}]}]})",
       "tenthCommonBox (Configs/Gacha/Boxes/CommonTenth/GachaBoxCommonTenth) cannot be drawn from: group 0, entry 0 is "
       "not an OverseerTokenGachaResultEntry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    auto boxes = OneOverseerBoxes();
    GachaBoxConfig* slots[] = {&boxes.freeBox, &boxes.tenthFreeBox, &boxes.commonBox, &boxes.tenthCommonBox};
    *slots[c.slot] = Box(c.json);
    try {
      CreateGacha(std::move(boxes));
      ADD_FAILURE() << "Create accepted the box";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), "OverseersGacha: the box " + c.error);
    }
    // The cases share one world, so a key written by one of them would remain and fail this check
    // from then on.
    EXPECT_FALSE(world.persistentData->HasValue(OverseersGacha::kLastFreeGachaGetKey))
        << "a failed Create stores nothing";
  }
}

// The game's own boxes over the game's own overseers, through the service locator as start-up
// creates the service.
class ShippedGachaTest : public ::testing::Test {
 protected:
  // Create() without arguments takes its loader from the service locator, so the loader has to be
  // registered before a test calls it.
  ShippedGachaTest() {
    engine::SceneManager::Register(OverseersGacha::kGachaSceneName, [](engine::Scene&) {});
    world.Start();
    ServiceLocator::GameServices::RegisterService<SceneManagement::ISceneLoader>(loader);
  }

  OverseerTestWorld world;
  std::shared_ptr<SceneManagement::SceneLoader> loader = std::make_shared<SceneManagement::SceneLoader>();
};

TEST_F(ShippedGachaTest, TheFourBoxesAreSoundAndCoverEveryOverseer) {
  auto gacha = OverseersGacha::Create();
  // Ten draws of each kind reach all four boxes, nine from the ordinary box and the tenth from the
  // other. The cut-scenes are not closed here, so the later ones wait in the queue.
  for (int i = 0; i < 10; ++i) {
    gacha->DrawFreeGacha("qa-tools-simple");
    gacha->DrawCommonGacha("qa-tools-fancy");
  }
  int tokens = 0;
  std::set<std::string> collection;
  for (const auto& [id, overseer] : *world.service->OverseerCollection()) {
    tokens += overseer->TokenCount();
    collection.insert(id);
  }
  // Which overseers are drawn depends on the process-wide random source, so only totals are
  // checked: 20 draws of one token each.
  EXPECT_EQ(tokens, 20);
  EXPECT_EQ(world.Events("gacha_collected").size(), 20u);
  EXPECT_EQ(collection.size(), 12u);

  GachaSystem::GachaEntryKinds kinds;
  OverseerTokenGachaResultEntry::Register(kinds, world.service);
  const auto boxes = OverseersGacha::LoadBoxes(kinds);
  std::set<std::string> inBoxes;
  // The cast to a reference throws std::bad_cast for an entry of another kind, so such an entry
  // fails the test instead of being passed over.
  for (const auto* box : {&boxes.freeBox, &boxes.tenthFreeBox, &boxes.commonBox, &boxes.tenthCommonBox})
    for (const auto& group : box->ResultGroups)
      for (const auto& entry : group.ResultEntries)
        inBoxes.insert(dynamic_cast<const OverseerTokenGachaResultEntry&>(*entry).OverseerId);
  // Equal sets work both ways: no overseer is left out of the boxes, and no box names one outside
  // the collection.
  EXPECT_EQ(inBoxes, collection);
}

}  // namespace
}  // namespace Plumvale2::Gacha
