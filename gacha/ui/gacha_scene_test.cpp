// The cut-scene "Gacha" as a player sees it after a draw: the phone rings, a tap reveals the
// overseer, the close button or the back key ends it; and opened without what it needs.
#include "gacha/ui/gacha_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "audio/fake_audio_service.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log_capture.h"
#include "engine/scene_manager.h"
#include "gacha/gacha_scene_arguments.h"
#include "gacha/overseers_gacha.h"
#include "overseers/overseer_rarity.h"
#include "overseers/ui/overseer_ui_test_world.h"

namespace Plumvale2::Gacha::UI {
namespace {

constexpr const char* kGacha = GachaScene::kSceneName;

// Finds active objects only, and the tests rely on it: a null result means that the object is
// hidden or gone.
engine::GameObject* Find(const std::string& name) { return engine::GameObject::Find(name); }
// Whether the phone shows its picture of that kind ("Vintage", "Modern").
bool PhoneShows(const std::string& kind) {
  // Walks the children because the picture that is switched off could not be found by name. The
  // phone itself has to be visible, so call this before the tap.
  for (auto* child : Find("GachaPhone")->Children())
    if (child->Name() == kind) return child->ActiveSelf();
  return false;
}

// Runs the real scene in a test world with a fake audio service. A test gives tokens or makes a
// draw, opens the cut-scene, steps the harness, then reads the screen and the sound journal.
class GachaSceneTest : public ::testing::Test {
 protected:
  // Both members exist before this body runs, so the fake audio and the scene's builder are
  // registered before a test opens anything.
  GachaSceneTest() {
    ServiceLocator::GameServices::RegisterService<KxAudioService::IAudioService>(audio);
    GachaScene::Register();
  }

  std::string Read(const std::string& name) { return world.ui.ReadText(name).value_or("<none>"); }
  // Looks for a whole journal entry, such as "sound sfx_gacha_flash". It tells whether the sound
  // was played at some time so far, not whether it is playing now.
  bool Played(const std::string& sound) const {
    return std::find(audio->journal->begin(), audio->journal->end(), "sound " + sound) != audio->journal->end();
  }
  // Opens the cut-scene without a draw, so the test has to give the overseer its tokens first.
  void Show(const std::string& id, bool isFree) {
    OverseersGacha::DisplayGachaCutscene(world.loader, isFree, id);
    world.harness().Step(3);
  }
  // A failed ASSERT here leaves only this helper; the calling test goes on and fails at its own
  // checks.
  void TapTheScreen() {
    ASSERT_TRUE(world.ui.ClickButton("GachaScreenButton"));
    world.harness().Step(2);
  }

  plumtest::OverseerUiTestWorld world;
  std::shared_ptr<plumtest::FakeAudioService> audio = std::make_shared<plumtest::FakeAudioService>();
};

// Follows one free draw from end to end: the ringing, the tap, the reveal, the close button and
// the release of the back key.
TEST_F(GachaSceneTest, AfterAFreeDrawThePhoneRingsAndATapRevealsTheNewOverseer) {
  auto gacha = OverseersGacha::Create(world.overseers.persistentData, world.overseers.service, world.loader);
  gacha->DrawFreeGacha("video_ad");
  world.harness().Step(3);
  ASSERT_TRUE(world.IsOpen(kGacha));
  const auto args = world.loader->GetSceneArgumentsAs<GachaSceneArguments>(kGacha);
  ASSERT_TRUE(args);
  // The draw chooses the overseer, so the expected texts come from the id in the scene's record
  // and not from fixed names.
  const auto& drawn = world.overseers.Overseer(args->OverseerId);
  // A count of 1 is the condition for the "New!" tag checked further down.
  ASSERT_EQ(drawn.TokenCount(), 1);

  // Ringing: the vintage phone of a free draw, its sound, and the tap hint; the reveal waits.
  EXPECT_TRUE(PhoneShows("Vintage"));
  EXPECT_FALSE(PhoneShows("Modern"));
  EXPECT_TRUE(Played("sfx_gacha_phone_vibration_vintage_cut"));
  EXPECT_FALSE(Played("sfx_gacha_phone_vibration_modern_cut"));
  EXPECT_EQ(Read("GachaTapHint"), "Tap to answer");
  EXPECT_EQ(Find("GachaOverseerName"), nullptr) << "hidden until the tap";

  TapTheScreen();
  EXPECT_FALSE(Find("GachaPhone")) << "the phone makes way for the reveal";
  EXPECT_TRUE(Played("sfx_gacha_flash"));
  // The labels show translated text while the overseer holds keys, so the expected value goes
  // through the localization too.
  const auto name = world.localization->Get(drawn.Name());
  EXPECT_EQ(Read("GachaOverseerName"), name);
  EXPECT_EQ(Read("GachaOverseerDescription"), world.localization->Get(drawn.Description()));
  EXPECT_EQ(Read("GachaRarityText"), world.localization->Get(OverseerService::OverseerRarity::TextKey(drawn.Rarity())));
  EXPECT_EQ(Read("GachaRevealTitle"), "A manager joins you!");
  EXPECT_EQ(Read("GachaCardName"), name);
  EXPECT_EQ(Read("GachaCardTokens"), "1");
  EXPECT_EQ(Read("GachaCardLevel"), "Lv. 1");
  EXPECT_EQ(Find("GachaOverseerImage")->GetComponent<engine::Image>()->GetSprite().name, drawn.Config().InGameSprite);
  EXPECT_NE(Find(drawn.Config().Avatar + "(Clone)"), nullptr) << "the avatar under its holder";
  EXPECT_EQ(Read("GachaNewTagText"), "New!") << "the first token: shown as new";
  EXPECT_TRUE(Played("sfx_gacha_newtag_intro"));
  EXPECT_EQ(Read("GachaCloseButtonLabel"), "Collect");

  ASSERT_TRUE(world.ui.ClickButton("GachaCloseButton"));
  world.harness().Step(2);
  EXPECT_FALSE(world.IsOpen(kGacha));
  // Closing also drops the scene's record, so a later cut-scene cannot read the old one.
  EXPECT_EQ(world.loader->GetSceneArguments(kGacha), nullptr);
  world.backKey->ExecuteBackKey();
  EXPECT_EQ(world.exitPopupsAsked, 1) << "closed, it let go of the back key";
}

// The two tokens given beforehand make the count 2: the card shows "2" and the new tag stays
// hidden and silent.
TEST_F(GachaSceneTest, ACommonDrawRingsTheModernPhoneAndALaterTokenIsNotNew) {
  world.overseers.service->AddOverseerToken("sprout_sam", 2);
  Show("sprout_sam", false);
  const auto* phone = Find("GachaPhone")->GetComponent<engine::Animator>();
  EXPECT_TRUE(phone->IsInState("Fancy"));
  EXPECT_TRUE(PhoneShows("Modern"));
  EXPECT_FALSE(PhoneShows("Vintage"));
  EXPECT_TRUE(Played("sfx_gacha_phone_vibration_modern_cut"));
  EXPECT_FALSE(Played("sfx_gacha_phone_vibration_vintage_cut"));
  TapTheScreen();
  EXPECT_EQ(Read("GachaOverseerName"), "Sprout Sam");
  EXPECT_EQ(Read("GachaRarityText"), "Common");
  EXPECT_EQ(Find("GachaNewTagBadge"), nullptr) << "two tokens: not new";
  EXPECT_FALSE(Played("sfx_gacha_newtag_intro"));
  EXPECT_EQ(Read("GachaCardTokens"), "2");
}

// No tap is made, so the close button is still hidden and the back key is the only way out being
// tested. The exit popup count has to stay 0, where the same key after closing gives 1 in the
// first test.
TEST_F(GachaSceneTest, TheBackKeyClosesItFromItsFirstFrame) {
  world.overseers.service->AddOverseerToken("golden_gaia", 1);
  Show("golden_gaia", true);
  ASSERT_TRUE(world.IsOpen(kGacha));
  world.backKey->ExecuteBackKey();
  world.harness().Step(2);
  EXPECT_FALSE(world.IsOpen(kGacha));
  EXPECT_EQ(world.exitPopupsAsked, 0) << "the key closed the cut-scene, not the game";
}

// The two cases stop at different checks in GachaScreenSetup::Awake: a null record at the
// arguments, and the id "nobody" after the holder has looked it up.
TEST_F(GachaSceneTest, WithoutItsRecordOrForAnUnknownOverseerItSaysSoAndCloses) {
  struct Case {
    const char* what;
    std::shared_ptr<SceneManagement::SceneArguments> args;
    const char* logged;
  };
  auto unknown = std::make_shared<GachaSceneArguments>();
  unknown->OverseerId = "nobody";
  for (const Case& c : {Case{"no record", nullptr, "opened without its GachaSceneArguments"},
                        Case{"unknown", unknown, "\"nobody\""}}) {
    // A new capture for each case, so the first case's error cannot satisfy the second.
    engine::LogCapture log;
    world.Open(kGacha, c.args);
    world.harness().Step(2);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.logged)) << c.what;
    EXPECT_FALSE(world.IsOpen(kGacha)) << c.what;
    // The scene has to close in an orderly way: one of its components throwing on the absent
    // overseer would be counted here.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u) << c.what;
  }
}

}  // namespace
}  // namespace Plumvale2::Gacha::UI

namespace Plumvale2::Gacha::UI {
namespace {

// Two draws in a row (the phone, then a shop draw before the first cut-scene is up): two
// cut-scenes, one after the other, each on its own record.
TEST_F(GachaSceneTest, TwoDrawsGiveTwoCutscenesOneAfterTheOther) {
  world.overseers.service->AddOverseerToken("golden_gaia", 1);
  world.overseers.service->AddOverseerToken("sprout_sam", 3);
  // Both requests are made before the harness steps, so the second arrives while the first is not
  // yet open and has to wait its turn.
  OverseersGacha::DisplayGachaCutscene(world.loader, true, "golden_gaia");
  OverseersGacha::DisplayGachaCutscene(world.loader, false, "sprout_sam");
  EXPECT_TRUE(OverseersGacha::IsCutsceneOpenOrQueued(*world.loader));
  world.harness().Step(3);
  int open = 0;
  // Counts the scenes by name, because IsOpen alone would not tell one open cut-scene from two.
  // Each match adds 1.
  for (auto* scene : engine::SceneManager::OpenScenes()) open += scene->Name() == kGacha;
  EXPECT_EQ(open, 1);
  auto args = world.loader->GetSceneArgumentsAs<GachaSceneArguments>(kGacha);
  ASSERT_TRUE(args);
  // The record read by scene name belongs to the cut-scene on screen, not to the latest request.
  EXPECT_EQ(args->OverseerId, "golden_gaia");
  EXPECT_TRUE(args->IsFree);
  TapTheScreen();
  EXPECT_EQ(Read("GachaOverseerName"), "Golden Gaia");

  ASSERT_TRUE(world.ui.ClickButton("GachaCloseButton"));
  // More steps than a plain close gets, since the first scene has to unload and the queued one has
  // to load and start.
  world.harness().Step(4);
  ASSERT_TRUE(world.IsOpen(kGacha)) << "the second cut-scene follows";
  args = world.loader->GetSceneArgumentsAs<GachaSceneArguments>(kGacha);
  ASSERT_TRUE(args);
  EXPECT_EQ(args->OverseerId, "sprout_sam");
  EXPECT_FALSE(args->IsFree);
  // The second phone has its own animator and starts from "Idle" again; its "Fancy" state comes
  // from the second record.
  EXPECT_TRUE(Find("GachaPhone")->GetComponent<engine::Animator>()->IsInState("Fancy"));
  TapTheScreen();
  EXPECT_EQ(Read("GachaOverseerName"), "Sprout Sam");

  ASSERT_TRUE(world.ui.ClickButton("GachaCloseButton"));
  world.harness().Step(4);
  EXPECT_FALSE(world.IsOpen(kGacha));
  // With both cut-scenes closed the queue has to be empty too, or the fame phone would go on
  // refusing presses.
  EXPECT_FALSE(OverseersGacha::IsCutsceneOpenOrQueued(*world.loader));
}

}  // namespace
}  // namespace Plumvale2::Gacha::UI
