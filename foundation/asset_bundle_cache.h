#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/asset_bundle.h"
#include "foundation/asset_bundle_manifest.h"

namespace KorvixGames::AssetBundleSimplified {

// The bundles loaded so far, with how often each was asked for, itself or as a dependency.
// Nothing is ever unloaded, so the counters only grow. Main thread only.
class AssetBundleCache {
 public:
  explicit AssetBundleCache(std::shared_ptr<const AssetBundleManifest> manifest);

  bool Has(const std::string& bundleName) const { return loadedBundles.contains(bundleName); }
  // Null when not loaded.
  std::shared_ptr<AssetBundle> Get(const std::string& bundleName) const;

  // Stores a loaded bundle: its own counter grows unless it was loaded as a dependency, and the
  // counter of every bundle it depends on grows. A name already stored is logged as an error and
  // the first bundle kept (false).
  bool Register(const std::string& bundleName, std::shared_ptr<AssetBundle> bundle, bool asDependency);

  int ReferenceCount(const std::string& bundleName) const;
  // Names in the order they were stored.
  const std::vector<std::string>& LoadOrder() const { return loadOrder; }

 private:
  std::map<std::string, std::shared_ptr<AssetBundle>> loadedBundles;
  std::map<std::string, int> referenceCounters;
  std::shared_ptr<const AssetBundleManifest> manifest;
  std::vector<std::string> loadOrder;
};

}  // namespace KorvixGames::AssetBundleSimplified
