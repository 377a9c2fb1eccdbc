// The game's own sound data: the configuration, the bundle manifest and the clips that the build
// generates (tools/sound_gen) must agree, and the loader must find the clips where the build put
// them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/audio_service.h"
#include "audio/sound_config.h"
#include "audio/sound_names.h"
#include "engine/audio_clip.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "foundation/asset_bundle_manifest.h"
#include "foundation/bundle_resources.h"
#include "storage/database_provider.h"
#include "storage/sql_database.h"
#include "storage/test_environment.h"

namespace Plumvale2::Audio {
namespace {

using KorvixGames::AssetBundleSimplified::BundleResources;
using KxAudioService::Configs::SoundConfig;

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the subtraction is unsigned: for "a" and "_loop", 1 - 5
  // would wrap to a huge position and compare would throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Members are built in the order declared, so the environment and the harness are in place before
// the configuration is loaded. Each test gets a new set.
class SoundDataTest : public ::testing::Test {
 protected:
  plumtest::TestEnvironment env;  // bundles from the build's own folders
  engine::TestHarness harness;
  SoundConfig config = SoundConfig::Load();
};

TEST_F(SoundDataTest, EveryKeyIsConfiguredWithItsClipsAndVolumeBounds) {
  std::vector<std::string> configured;
  for (const auto& entry : config.SoundList) configured.push_back(entry.Name);
  const auto keys = SoundNames::All();
  // Compared as vectors, so the order of the keys and any duplicate count too.
  EXPECT_EQ(configured, std::vector<std::string>(keys.begin(), keys.end()));
  for (const auto& entry : config.SoundList) {
    SCOPED_TRACE(entry.Name);
    // A trailing underscore marks a key with variants: "v_" would have to list exactly "v_1",
    // "v_2" and "v_3", in that order.
    if (EndsWith(entry.Name, "_")) {
      EXPECT_EQ(entry.SoundClipsNames,
                (std::vector<std::string>{entry.Name + "1", entry.Name + "2", entry.Name + "3"}));
    } else {
      EXPECT_EQ(entry.SoundClipsNames, std::vector<std::string>{entry.Name});  // music clips too
    }
  }
  for (const auto& [min, max] : {std::pair{config.SfxMinVolume, config.SfxMaxVolume},
                                 std::pair{config.BgmMinVolume, config.BgmMaxVolume}}) {
    EXPECT_GE(min, 0);
    EXPECT_LE(min, max);
    EXPECT_LE(max, 1);
  }
}

TEST_F(SoundDataTest, EveryClipIsInTheBundleAndLoopsLoopWithoutAClick) {
  const auto* bundle = BundleResources::Provider()->Manifest().Find("game-sounds");
  ASSERT_NE(bundle, nullptr);
  std::set<std::string> clipNames;
  for (const auto& entry : config.SoundList) clipNames.insert(entry.SoundClipsNames.begin(), entry.SoundClipsNames.end());
  std::set<std::string> assets;
  for (const auto& [name, asset] : bundle->assets) assets.insert(name);
  // Equality of the sets works both ways: a configured clip that the bundle lacks fails, and so
  // does a bundle asset that no key uses. A clip shared by several keys counts once.
  EXPECT_EQ(assets, clipNames);

  // Opened before the first load, so the error count at the end covers the loading of every clip.
  engine::LogCapture log;
  for (const auto& name : clipNames) {
    SCOPED_TRACE(name);
    const auto clip = BundleResources::LoadAsset<engine::AudioClip>("game-sounds", name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.05);
    EXPECT_LT(clip->Length(), 10.0);
    if (!EndsWith(name, "_loop")) continue;
    // At the seam the wave moves no more than it does just before and after it.
    const auto& samples = clip->Samples();
    const auto near = static_cast<std::size_t>(clip->Frequency() / 100);  // 10 ms
    int largestNearby = 0;
    // Walks inwards from both ends at once. With 1000 samples, the first round compares samples 1
    // and 0, then 999 and 998; the largest step found becomes the limit for the seam.
    for (std::size_t i = 0; i < near; ++i) {
      largestNearby = std::max(largestNearby, std::abs(samples[i + 1] - samples[i]));
      const std::size_t j = samples.size() - 2 - i;
      largestNearby = std::max(largestNearby, std::abs(samples[j + 1] - samples[j]));
    }
    // A loop goes from its last sample straight to its first, so this difference is the step heard
    // at the seam. With -30 at the end and 20 at the start it is 50, which passes only if some
    // step near the ends is at least 50.
    EXPECT_LE(std::abs(samples.front() - samples.back()), largestNearby);
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(SoundDataTest, TheServicePlaysTheGamesSoundsFromTheGeneratedBundle) {
  auto provider = KorvixGames::Database::DatabaseProvider::Create(
      "GameDatabase", (harness.PersistentDataPath() / "GameDatabase.db").string(),
      KorvixGames::Database::DataMigrationOptions::Ignore, false);
  auto service = harness.Await(KxAudioService::AudioService::Create(provider, config));
  service->PlayBGM(SoundNames::BGM_GAMEPLAY_LOOP);
  service->PlayAudio(SoundNames::SFX_TOUCH_SWIPE_BRANCH_STUFFED_, false, false);
  std::vector<std::string> played;
  for (const auto& play : engine::HeadlessAudioBackend::Installed()->Played()) played.push_back(play.clip);
  // An assertion that ends the test, since the lines below index both entries.
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0], "bgm_gameplay_loop");
  // The key has several clips and one is picked at random, so only the prefix is fixed; rfind from
  // position 0 can match nowhere but at the start.
  EXPECT_EQ(played[1].rfind("sfx_touch_swipe_branch_stuffed_", 0), 0u);
  // The service goes before the database it was created on is shut down.
  service.reset();
  if (auto database = std::dynamic_pointer_cast<KorvixGames::Database::SQLDatabase>(provider->GetDatabase(false)))
    database->Shutdown();
}

}  // namespace
}  // namespace Plumvale2::Audio
