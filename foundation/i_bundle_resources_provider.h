#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/awaitables.h"
#include "engine/spawn.h"
#include "engine/task.h"
#include "foundation/asset_bundle.h"
#include "foundation/asset_load_request.h"
#include "foundation/bundle_load_request.h"

namespace KorvixGames::AssetBundleSimplified {

// Loads assets from named bundles, loading each bundle and the bundles it depends on first and
// keeping them loaded. The asset loads are templates over the two bundle loads, which an
// implementation provides (templates can not be virtual). Main thread only.
class IBundleResourcesProvider {
 public:
  virtual ~IBundleResourcesProvider() = default;

  // Loads the bundle synchronously, then the asset; null when either is missing or the asset is
  // not a T.
  template <BundleAsset T>
  std::shared_ptr<T> LoadAsset(const std::string& bundleName, const std::string& assetPath) {
    const std::shared_ptr<AssetBundle> bundle = LoadBundle(bundleName);
    return bundle ? bundle->template LoadAsset<T>(assetPath) : nullptr;
  }

  // Loads the bundle asynchronously, then the asset, in a later frame.
  template <BundleAsset T>
  std::shared_ptr<AssetLoadRequest<T>> LoadAssetAsync(const std::string& assetBundle, const std::string& assetName) {
    auto request = std::make_shared<AssetLoadRequest<T>>();
    LoadBundleAsync(assetBundle)->AddCompletionCallback([request, assetName](const std::shared_ptr<AssetBundle>& bundle) {
      if (!bundle) {
        request->Finish({});
        return;
      }
      engine::Spawn(LoadFromBundle<T>(request, bundle, assetName), "Loading asset " + assetName);
    });
    return request;
  }

  virtual std::shared_ptr<AssetBundle> LoadBundle(const std::string& bundleName) = 0;
  virtual std::shared_ptr<BundleLoadRequest> LoadBundleAsync(const std::string& bundleName) = 0;

 private:
  // Stands for the engine's asynchronous asset read: the asset arrives in the next frame.
  template <BundleAsset T>
  static engine::Task<void> LoadFromBundle(std::shared_ptr<AssetLoadRequest<T>> request,
                                           std::shared_ptr<AssetBundle> bundle, std::string assetName) {
    co_await engine::NextFrame();
    request->Finish(bundle->template LoadAssetWithSubAssets<T>(assetName));
  }
};

}  // namespace KorvixGames::AssetBundleSimplified
