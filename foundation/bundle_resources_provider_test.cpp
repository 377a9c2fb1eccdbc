/*
 * Exercises the bundle provider, its manifest and the game-wide facade against small bundles
 * written to a temporary data folder. The fixture builds a fresh folder and provider for each
 * test, and the tests advance frames by hand with the harness, so they can check what is ready
 * before and after each step. An asynchronous asset needs two frames when its bundle is not
 * loaded, one for the bundle and one for the asset. Captured logs and the cache's load order show
 * what was opened and what was refused.
 */
#include "foundation/bundle_resources_provider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/application.h"
#include "engine/log_capture.h"
#include "engine/test_harness.h"
#include "foundation/asset_bundle_manifest.h"
#include "foundation/bundle_resources.h"
#include "foundation/text_asset.h"

namespace KorvixGames::AssetBundleSimplified {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The dependencies form a chain, game-localization to shared to base, and "other" shares base with
// it. Some entries are broken on purpose: "Gone" has no file, "Leak" and "linked" lead outside
// through links made in SetUp, and "ghost" has no folder.
constexpr const char* kManifest = R"({
  "bundles": {
    "game-localization": {
      "dependencies": ["shared"],
      "assets": {
        "Localization": {"type": "TextAsset", "file": "Localization.json"},
        "Texts/LanguagesMap": {"type": "TextAsset", "file": "maps/LanguagesMap.json"},
        "Clip": {"type": "AudioClip", "file": "clip.wav"},
        "Gone": {"type": "TextAsset", "file": "gone.json"},
        "Leak": {"type": "TextAsset", "file": "leak.txt"}
      }
    },
    "shared": {"dependencies": ["base"]},
    "base": {},
    "other": {"dependencies": ["extra", "base"], "assets": {"Note": {"type": "TextAsset", "file": "note.txt"}}},
    "extra": {},
    "ghost": {},
    "linked": {}
  }
})";

// A data folder of its own whose streaming assets hold a few small bundles.
class BundleResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    // The process id and the counter give each test its own folder, even when several test
    // processes run at the same time.
    root = fs::temp_directory_path() / ("bundles_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(root);
    engine::Log::SetStderrEnabled(false);
    engine::Application::SetDataPath(root / "data");
    bundles = root / "data" / "StreamingAssets" / "Bundles" / "Android";
    // The manifest has to be on disk before Create below, because the provider reads it in its
    // constructor.
    WriteFile(bundles / "manifest.json", kManifest);
    WriteFile(bundles / "game-localization" / "Localization.json", R"({"en":{"hello":"Hello"}})");
    WriteFile(bundles / "game-localization" / "maps" / "LanguagesMap.json", R"({"English":"en"})");
    WriteFile(bundles / "game-localization" / "clip.wav", "RIFF");
    WriteFile(root / "outside" / "secret.txt", "secret");
    // One link replaces a file inside a bundle and the next a whole bundle folder; both targets
    // exist, so a load that fails does so because of where they lie.
    fs::create_symlink(root / "outside" / "secret.txt", bundles / "game-localization" / "leak.txt");
    fs::create_symlink(root / "outside", bundles / "linked");
    // An empty folder is enough for a bundle without assets to open.
    for (const char* name : {"shared", "base", "extra"}) fs::create_directories(bundles / name);
    WriteFile(bundles / "other" / "note.txt", "note");
    provider = BundleResourcesProvider::Create(bundles);
  }
  void TearDown() override {
    provider.reset();
    // The facade's provider is static and would otherwise carry this test's folders into the next
    // test.
    BundleResources::ResetForTests();
    engine::Log::SetStderrEnabled(true);
    std::error_code ignored;
    // With an error code, a failed cleanup does not throw out of TearDown.
    fs::remove_all(root, ignored);
  }

  // A null asset becomes the text "<null>", so a failed load shows up as a readable mismatch
  // instead of a crash.
  std::string TextOf(const std::shared_ptr<TextAsset>& asset) { return asset ? asset->Text() : "<null>"; }

  engine::TestHarness harness;  // first, so the data folder set above outlives its reset
  fs::path root;
  fs::path bundles;
  std::shared_ptr<BundleResourcesProvider> provider;
};

// The manifest holds a cycle (a, b, d and back to a) and a bundle that names itself (c), so the
// walk must skip names it has met and the bundle it started from.
TEST(AssetBundleManifestTest, DependenciesAreTransitiveAndBadEntriesLeftOut) {
  engine::LogCapture log;
  const auto manifest = AssetBundleManifest::Parse(nlohmann::ordered_json::parse(R"({"bundles": {
      "a": {"dependencies": ["b", "c"]},
      "b": {"dependencies": ["d"]},
      "c": {"dependencies": ["d", "e", "c"]},
      "d": {"dependencies": ["a"]},
      "bad/name": {},
      "f": {"dependencies": ["../a"]},
      "g": {"assets": {"Secret": {"type": "TextAsset", "file": "../../secret"},
                       "Typeless": {"file": "x.txt"},
                       "Fine": {"type": "TextAsset", "file": "fine.txt"}}}}})"));
  // The order is level by level: a gives b and c, then b adds d, then c adds e, its d being
  // already listed. Going depth first would put d before c.
  EXPECT_EQ(manifest.GetAllDependencies("a"), (Strings{"b", "c", "d", "e"}));
  EXPECT_EQ(manifest.GetAllDependencies("d"), (Strings{"a", "b", "c", "e"}));
  EXPECT_EQ(manifest.GetAllDependencies("c"), (Strings{"d", "e", "a", "b"}));
  EXPECT_EQ(manifest.GetAllDependencies("unlisted"), Strings{});
  // "e" is missing because it appears only as a dependency, and "f" because its one bad dependency
  // drops the whole entry. A bad asset costs only itself, so "g" stays and keeps "Fine".
  EXPECT_EQ(manifest.GetAllAssetBundles(), (Strings{"a", "b", "c", "d", "g"}));
  ASSERT_NE(manifest.Find("g"), nullptr);
  EXPECT_EQ(manifest.Find("g")->assets.size(), 1u);
  EXPECT_TRUE(manifest.Find("g")->assets.contains("Fine"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 4u);  // bad/name, f, Secret, Typeless
}

TEST_F(BundleResourcesTest, SyncLoadBringsDependenciesAfterTheBundleAndEachOnce) {
  EXPECT_EQ(TextOf(provider->LoadAsset<TextAsset>("game-localization", "Localization")), R"({"en":{"hello":"Hello"}})");
  // The requested bundle comes first, then its dependencies in manifest order; base arrives
  // through shared.
  EXPECT_EQ(provider->Cache().LoadOrder(), (Strings{"game-localization", "shared", "base"}));
  EXPECT_EQ(TextOf(provider->LoadAsset<TextAsset>("game-localization", "Texts/LanguagesMap")), R"({"English":"en"})");
  EXPECT_EQ(TextOf(provider->LoadAsset<TextAsset>("other", "Note")), "note");
  // Loading "other" adds only itself and extra, since base is already in the cache.
  EXPECT_EQ(provider->Cache().LoadOrder(), (Strings{"game-localization", "shared", "base", "other", "extra"}));
  // Own loads count once; every bundle that needs one counts it again.
  EXPECT_EQ(provider->Cache().ReferenceCount("game-localization"), 1);
  EXPECT_EQ(provider->Cache().ReferenceCount("shared"), 1);
  EXPECT_EQ(provider->Cache().ReferenceCount("base"), 3);  // game-localization, shared, other
  EXPECT_EQ(provider->Cache().ReferenceCount("extra"), 1);
}

// Four requests for one bundle are made within the same frame, before its open can finish.
TEST_F(BundleResourcesTest, AsyncLoadsOfOneBundleShareOneOpen) {
  engine::LogCapture log;
  auto localization = provider->LoadAssetAsync<TextAsset>("game-localization", "Localization");
  auto map = provider->LoadAssetAsync<TextAsset>("game-localization", "Texts/LanguagesMap");
  auto first = provider->LoadBundleAsync("game-localization");
  auto second = provider->LoadBundleAsync("game-localization");
  // The opens of the bundle, shared and base were all started in the same frame, so a single step
  // ends them all and completes both bundle requests.
  harness.Step();
  ASSERT_TRUE(first->IsLoaded() && second->IsLoaded());
  EXPECT_EQ(first->Bundle(), second->Bundle());
  EXPECT_EQ(first->Bundle(), provider->LoadBundle("game-localization"));
  EXPECT_FALSE(localization->IsLoaded());  // the asset itself comes a frame later
  harness.Step();
  EXPECT_EQ(TextOf(localization->Asset()), R"({"en":{"hello":"Hello"}})");
  EXPECT_EQ(TextOf(map->Asset()), R"({"English":"en"})");
  EXPECT_EQ(provider->Cache().LoadOrder(), (Strings{"game-localization", "shared", "base"}));
  // The count is 1 despite the four requests, because the bundle was opened and registered once.
  EXPECT_EQ(provider->Cache().ReferenceCount("game-localization"), 1);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

// The synchronous load arrives while the asynchronous opens of the bundle and both its
// dependencies are still waiting for the next frame.
TEST_F(BundleResourcesTest, SyncLoadFinishesTheAsyncOpenInFlight) {
  engine::LogCapture log;
  auto pending = provider->LoadAssetAsync<TextAsset>("game-localization", "Localization");
  auto bundleRequest = provider->LoadBundleAsync("game-localization");
  ASSERT_FALSE(bundleRequest->IsLoaded());

  EXPECT_EQ(TextOf(provider->LoadAsset<TextAsset>("game-localization", "Texts/LanguagesMap")), R"({"English":"en"})");
  // No frame has passed: the synchronous load finished the three pending opens itself, which ran
  // the callbacks this request was waiting for.
  EXPECT_TRUE(bundleRequest->IsLoaded());
  EXPECT_EQ(bundleRequest->Bundle(), provider->Cache().Get("game-localization"));
  EXPECT_EQ(provider->Cache().LoadOrder(), (Strings{"game-localization", "shared", "base"}));

  harness.Step();  // the opens that were in flight end quietly; the asset arrives
  EXPECT_EQ(TextOf(pending->Asset()), R"({"en":{"hello":"Hello"}})");
  // Unchanged after the step: the resumed coroutines find their loads done and register nothing
  // again.
  EXPECT_EQ(provider->Cache().LoadOrder(), (Strings{"game-localization", "shared", "base"}));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(BundleResourcesTest, LoadedBundlesAreNotLoadedAgain) {
  engine::LogCapture log;
  // With extra loaded beforehand, the request for "other" has only base left to wait for, which
  // gives the order extra, other, base.
  ASSERT_NE(provider->LoadBundle("extra"), nullptr);
  auto note = provider->LoadAssetAsync<TextAsset>("other", "Note");
  harness.Step();
  EXPECT_FALSE(note->IsLoaded());
  harness.Step();
  EXPECT_EQ(TextOf(note->Asset()), "note");
  EXPECT_EQ(provider->Cache().LoadOrder(), (Strings{"extra", "other", "base"}));

  // A bundle already loaded leaves only the asset's own frame.
  auto again = provider->LoadAssetAsync<TextAsset>("other", "Note");
  harness.Step();
  EXPECT_EQ(TextOf(again->Asset()), "note");
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

// The task writes through both pointers after it resumes, so the caller's variables must outlive
// it. Awaiting a request yields the request itself.
engine::Task<void> AwaitAsset(std::shared_ptr<AssetLoadRequest<TextAsset>> request, std::string* text,
                              std::shared_ptr<AssetLoadRequest<TextAsset>>* resumedWith) {
  *resumedWith = co_await request;
  *text = (*resumedWith)->Asset() ? (*resumedWith)->Asset()->Text() : "<null>";
}

TEST_F(BundleResourcesTest, AwaitingAndCallbacks) {
  // The callback and the wait are both attached before any frame has passed, so this part covers
  // the path where the request completes later.
  auto request = provider->LoadAssetAsync<TextAsset>("other", "Note");
  std::vector<std::string> calls;
  request->AddCompletionCallback([&calls](const std::shared_ptr<TextAsset>& asset) { calls.push_back(asset->Text()); });
  std::string text;
  std::shared_ptr<AssetLoadRequest<TextAsset>> resumedWith;
  auto waiting = AwaitAsset(request, &text, &resumedWith);
  harness.Await(waiting);
  EXPECT_EQ(text, "note");
  EXPECT_EQ(resumedWith, request);
  EXPECT_EQ(calls, Strings{"note"});

  // Already loaded: the callback runs and the wait continues at once.
  request->AddCompletionCallback([&calls](const std::shared_ptr<TextAsset>& asset) { calls.push_back(asset->Text() + "!"); });
  EXPECT_EQ(calls, (Strings{"note", "note!"}));
  // Cleared so that the "note" checked below can only come from the second wait.
  text.clear();
  auto immediate = AwaitAsset(request, &text, &resumedWith);
  // No frame is stepped in between, so the coroutine must have run to its end without suspending.
  EXPECT_TRUE(immediate.IsCompleted());
  EXPECT_EQ(text, "note");
}

// The cases go from the outside in: a bundle the manifest does not list, bundle folders that are
// absent or lie elsewhere, and then assets that are unknown, without a file, linked outside or of
// another type.
TEST_F(BundleResourcesTest, MissingBundlesAndAssetsGiveNullWithAnError) {
  struct Case {
    std::string bundle;
    std::string asset;
    std::string logged;
    std::size_t allAssets;  // what an asynchronous load holds
  };
  const std::vector<Case> cases = {
      {"nowhere", "Localization", "the manifest does not list it", 0},
      {"ghost", "Anything", "no bundle folder", 0},
      {"linked", "Anything", "no bundle folder", 0},  // its folder lies outside
      {"game-localization", "Nope", "no asset \"Nope\"", 0},
      {"game-localization", "Gone", "is missing or lies outside the bundle", 0},
      {"game-localization", "Leak", "is missing or lies outside the bundle", 0},
      {"game-localization", "Clip", "is of type AudioClip, not TextAsset", 1},  // one null in its place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bundle + " / " + c.asset);
    engine::LogCapture log;
    EXPECT_EQ(provider->LoadAsset<TextAsset>(c.bundle, c.asset), nullptr);
    // Either severity is accepted; what counts is that the reason was logged.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.logged) || log.Contains(engine::LogType::Warning, c.logged));
    auto request = provider->LoadAssetAsync<TextAsset>(c.bundle, c.asset);
    // The first frame ends a bundle open and the second an asset load; a request that fails sooner
    // is simply loaded by then.
    harness.Step(2);
    ASSERT_TRUE(request->IsLoaded());
    EXPECT_EQ(request->Asset(), nullptr);
    EXPECT_EQ(request->AllAssets().size(), c.allAssets);
  }
  // A failed open is not registered, so a later load would try the folder again.
  EXPECT_FALSE(provider->Cache().Has("ghost"));
}

// Refusal depends on the form of the name alone: "../game-localization" leads to a real bundle
// folder and is still refused.
TEST_F(BundleResourcesTest, RefusedNames) {
  for (const std::string bundle : {"", ".", "..", "a/b", "../game-localization", "/tmp", "game\\localization"}) {
    SCOPED_TRACE("bundle " + bundle);
    engine::LogCapture log;
    EXPECT_EQ(provider->LoadAsset<TextAsset>(bundle, "Localization"), nullptr);
    // No frame is stepped before the check below, so the request must come back already complete.
    auto request = provider->LoadAssetAsync<TextAsset>(bundle, "Localization");
    EXPECT_TRUE(request->IsLoaded());  // refused at once
    // One error comes from the synchronous load and one from the asynchronous one.
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "the bundle name \"" + bundle + "\" is refused"));
  }
  for (const std::string asset : {"", "../Localization", "maps/../Localization", "/etc/passwd", "maps\\LanguagesMap",
                                  "./Localization", "Texts//LanguagesMap"}) {
    SCOPED_TRACE("asset " + asset);
    engine::LogCapture log;
    EXPECT_EQ(provider->LoadAsset<TextAsset>("game-localization", asset), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "the asset name \"" + asset + "\" is refused"));
  }
  // The refused bundle names left no trace in the cache; the three entries come from the second
  // loop, whose bundle name is valid.
  EXPECT_EQ(provider->Cache().LoadOrder(), (Strings{"game-localization", "shared", "base"}));
}

// The facade builds its own provider from the data path set in SetUp, separate from the fixture's,
// so nothing is cached yet.
TEST_F(BundleResourcesTest, GameFacadeReadsTheStreamingAssetsFolder) {
  EXPECT_EQ(BundleResources::BundlesFolder(), bundles);
  EXPECT_EQ(TextOf(BundleResources::LoadAsset<TextAsset>("other", "Note")), "note");
  auto request = BundleResources::LoadAssetAsync<TextAsset>("game-localization", "Localization");
  harness.Step(2);
  EXPECT_EQ(TextOf(request->Asset()), R"({"en":{"hello":"Hello"}})");
}

TEST_F(BundleResourcesTest, BundleFoldersMissingFromTheMainFolderComeFromTheBuildsFolder) {
  // The build's folder holds bundle folders only; the main folder's manifest lists them.
  const fs::path made = root / "made" / "Bundles" / "Android";
  WriteFile(made / "ghost" / "clip.wav", "RIFF");
  WriteFile(made / "other" / "note.txt", "made note");
  // Set before the first use of the facade, because its provider takes the folder paths when it is
  // created.
  engine::Application::SetGeneratedStreamingAssetsPath(root / "made");
  EXPECT_EQ(BundleResources::GeneratedBundlesFolder(), made);

  const auto ghost = BundleResources::Provider()->LoadBundle("ghost");
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->Folder(), made / "ghost");
  // A folder in both: the main folder's wins.
  EXPECT_EQ(TextOf(BundleResources::LoadAsset<TextAsset>("other", "Note")), "note");

  // The first extra folder does not exist, so the search has to pass over it and go on to the
  // second.
  auto twoFolders = BundleResourcesProvider::Create(bundles, {root / "nothing", made});
  auto request = twoFolders->LoadBundleAsync("ghost");
  harness.Step(2);
  ASSERT_TRUE(request->IsLoaded());
  ASSERT_NE(request->Bundle(), nullptr);
  EXPECT_EQ(request->Bundle()->Folder(), made / "ghost");
  engine::LogCapture log;
  // is_directory follows links, so the main folder counts as holding "linked" and the extra
  // folders are not searched; opening the bundle is what fails.
  EXPECT_EQ(twoFolders->LoadBundle("linked"), nullptr);  // still refused: it leaves the folder
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "no bundle folder at " + (bundles / "linked").string()));
}

TEST(BundleResourcesGameDataTest, ShippedManifestReadsWithoutErrors) {
  engine::TestHarness harness;  // the build's own data folder
  // Dropping the provider first makes the next call read the manifest again, and the capture
  // starts before that so its errors are counted.
  BundleResources::ResetForTests();
  engine::LogCapture log;
  ASSERT_NE(BundleResources::Provider(), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  BundleResources::ResetForTests();
}

}  // namespace
}  // namespace KorvixGames::AssetBundleSimplified
