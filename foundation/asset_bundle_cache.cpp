/*
 * Keeps loaded bundles by name and counts the requests for them, using the manifest to find
 * dependencies.
 */
#include "foundation/asset_bundle_cache.h"

#include <utility>

#include "engine/log.h"

namespace KorvixGames::AssetBundleSimplified {

// A null manifest becomes an empty one, so Register can use it unchecked.
AssetBundleCache::AssetBundleCache(std::shared_ptr<const AssetBundleManifest> manifest)
    : manifest(manifest ? std::move(manifest) : std::make_shared<const AssetBundleManifest>()) {}

std::shared_ptr<AssetBundle> AssetBundleCache::Get(const std::string& bundleName) const {
  const auto it = loadedBundles.find(bundleName);
  return it == loadedBundles.end() ? nullptr : it->second;
}

bool AssetBundleCache::Register(const std::string& bundleName, std::shared_ptr<AssetBundle> bundle, bool asDependency) {
  // Tested before anything changes, so a duplicate leaves the counters and the load order
  // untouched.
  if (loadedBundles.contains(bundleName)) {
    engine::Log::Error("Can not load two bundles with the same name!");
    return false;
  }
  loadedBundles.emplace(bundleName, std::move(bundle));
  loadOrder.push_back(bundleName);
  if (!asDependency) ++referenceCounters[bundleName];
  // Includes indirect dependencies. If A needs B and B needs C, storing A gives each 1; storing B
  // as a dependency then raises only C, to 2.
  for (const auto& dependency : manifest->GetAllDependencies(bundleName)) ++referenceCounters[dependency];
  return true;
}

int AssetBundleCache::ReferenceCount(const std::string& bundleName) const {
  const auto it = referenceCounters.find(bundleName);
  return it == referenceCounters.end() ? 0 : it->second;
}

}  // namespace KorvixGames::AssetBundleSimplified
