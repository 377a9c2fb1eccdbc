#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/asset_bundle.h"
#include "foundation/asset_load_request.h"
#include "foundation/bundle_resources_provider.h"

namespace KorvixGames::AssetBundleSimplified {

// The game's bundles, from <StreamingAssetsPath>/Bundles/Android, whose manifest lists them all;
// a bundle folder missing there is taken from <GeneratedStreamingAssetsPath>/Bundles/Android,
// where the build writes the bundles it makes. The provider is created, and reads the manifest,
// on first use. Main thread only.
class BundleResources {
 public:
  BundleResources() = delete;

  template <BundleAsset T>
  static std::shared_ptr<T> LoadAsset(const std::string& bundleName, const std::string& assetPath) {
    return Provider()->template LoadAsset<T>(bundleName, assetPath);
  }

  template <BundleAsset T>
  static std::shared_ptr<AssetLoadRequest<T>> LoadAssetAsync(const std::string& assetBundle, const std::string& assetName) {
    return Provider()->template LoadAssetAsync<T>(assetBundle, assetName);
  }

  static std::filesystem::path BundlesFolder();
  static std::filesystem::path GeneratedBundlesFolder();
  static const std::shared_ptr<BundleResourcesProvider>& Provider();

  // Forgets the provider, so the next use reads the manifest again (of the data folder then set).
  static void ResetForTests();
};

}  // namespace KorvixGames::AssetBundleSimplified
