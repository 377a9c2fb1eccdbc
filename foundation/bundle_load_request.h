#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/asset_bundle.h"
#include "foundation/bundle_file_load.h"

namespace KorvixGames::AssetBundleSimplified {

// An asynchronous load of a bundle and of the bundles it depends on; loaded once the bundle and
// every dependency load it waits for have finished (a failed one counts as finished). Main thread
// only.
class BundleLoadRequest {
 public:
  using Callback = std::function<void(const std::shared_ptr<AssetBundle>&)>;

  // The bundle; null until loaded, and when it could not be loaded.
  const std::shared_ptr<AssetBundle>& Bundle() const { return bundle; }
  bool IsLoaded() const { return isMainBundleLoaded && dependenciesQueue.empty(); }
  // Called with the bundle once loaded; at once when it already is.
  void AddCompletionCallback(Callback callback);

  // For the provider: a dependency load to wait for, in manifest order.
  void QueueDependency(std::shared_ptr<const BundleFileLoad::Outcome> dependency);
  // For the provider: the bundle itself has finished loading (null when it failed).
  void OnMainBundleLoaded(std::shared_ptr<AssetBundle> loaded);
  // For the provider: drops the finished loads at the head of the queue and completes the
  // request, once, when nothing is left to wait for.
  void CheckCompletion();

 private:
  std::shared_ptr<AssetBundle> bundle;
  bool isMainBundleLoaded = false;
  bool completed = false;
  std::deque<std::shared_ptr<const BundleFileLoad::Outcome>> dependenciesQueue;
  std::vector<Callback> callbacks;
};

}  // namespace KorvixGames::AssetBundleSimplified
