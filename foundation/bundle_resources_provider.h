#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/task.h"
#include "foundation/asset_bundle.h"
#include "foundation/asset_bundle_cache.h"
#include "foundation/asset_bundle_manifest.h"
#include "foundation/bundle_file_load.h"
#include "foundation/bundle_load_request.h"
#include "foundation/i_bundle_resources_provider.h"

namespace KorvixGames::AssetBundleSimplified {

// The bundles of one folder (the game's is <StreamingAssets>/Bundles/Android), described by the
// manifest in it. A bundle is opened once, however many synchronous and asynchronous loads ask
// for it: an asynchronous open finishes in the next frame, and a synchronous load of a bundle
// that is opening asynchronously finishes that open at once. Main thread only.
class BundleResourcesProvider final : public IBundleResourcesProvider,
                                      public std::enable_shared_from_this<BundleResourcesProvider> {
  struct PassKey {};

 public:
  // Reads the manifest of `bundlesFolder` (an error is logged when it is missing or unreadable:
  // nothing then loads). A bundle's folder is the first "<folder>/<bundle>" that exists, looking
  // in `bundlesFolder` and then in `moreBundleFolders` in order; those hold bundle folders that
  // the build makes (the sound clips) but no manifest.
  static std::shared_ptr<BundleResourcesProvider> Create(std::filesystem::path bundlesFolder,
                                                         std::vector<std::filesystem::path> moreBundleFolders = {});

  BundleResourcesProvider(PassKey, std::filesystem::path bundlesFolder,
                          std::vector<std::filesystem::path> moreBundleFolders);

  // Null, with an error logged, when the name is refused or the bundle can not be loaded; its
  // dependencies that are not loaded yet are loaded after it, in manifest order.
  std::shared_ptr<AssetBundle> LoadBundle(const std::string& bundleName) override;
  // Starts (or joins) the loads of the bundle and of its dependencies that are not loaded yet.
  // For a bundle already loaded it waits only for dependencies still loading.
  std::shared_ptr<BundleLoadRequest> LoadBundleAsync(const std::string& bundleName) override;

  const std::filesystem::path& BundlesFolder() const { return bundlesFolder; }
  const AssetBundleManifest& Manifest() const { return *manifest; }
  const AssetBundleCache& Cache() const { return cache; }

 private:
  std::shared_ptr<BundleFileLoad> StartFileLoad(const std::string& bundleName, bool asDependency);
  static engine::Task<void> RunFileLoad(std::weak_ptr<BundleResourcesProvider> provider,
                                        std::shared_ptr<BundleFileLoad> load);
  void FinishFileLoad(const std::shared_ptr<BundleFileLoad>& load);
  std::shared_ptr<AssetBundle> LoadBundleFileNow(const std::string& bundleName, bool asDependency);
  bool RefuseName(const std::string& bundleName) const;
  // Where the bundle's folder is (the main folder when no folder has it, so errors name it).
  const std::filesystem::path& FolderHolding(const std::string& bundleName) const;

  const std::filesystem::path bundlesFolder;
  const std::vector<std::filesystem::path> moreBundleFolders;
  const std::shared_ptr<const AssetBundleManifest> manifest;
  AssetBundleCache cache;
  std::map<std::string, std::shared_ptr<BundleFileLoad>> currentAsyncBundleLoadOperations;
};

}  // namespace KorvixGames::AssetBundleSimplified
