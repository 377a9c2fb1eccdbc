/*
 * Opens bundles with their dependencies, either at once or in the next frame, and keeps the
 * results in a cache. Opens in progress sit in a map by bundle name: asynchronous requests join
 * the entry they find there, and a synchronous load completes it on the spot. Both ways of ending
 * an open meet in FinishFileLoad, which fills the cache, removes the map entry and then wakes the
 * waiting requests.
 */
#include "foundation/bundle_resources_provider.h"

#include <utility>

#include "engine/awaitables.h"
#include "engine/log.h"
#include "engine/spawn.h"

namespace KorvixGames::AssetBundleSimplified {

std::shared_ptr<BundleResourcesProvider> BundleResourcesProvider::Create(
    std::filesystem::path bundlesFolder, std::vector<std::filesystem::path> moreBundleFolders) {
  // StartFileLoad calls weak_from_this, which yields a usable pointer only when a shared_ptr owns
  // the provider.
  return std::make_shared<BundleResourcesProvider>(PassKey{}, std::move(bundlesFolder), std::move(moreBundleFolders));
}

// Members are initialized in declaration order: the manifest needs bundlesFolder and the cache
// needs the manifest, so their order in the class matters.
BundleResourcesProvider::BundleResourcesProvider(PassKey, std::filesystem::path folder,
                                                 std::vector<std::filesystem::path> moreFolders)
    : bundlesFolder(std::move(folder)),
      moreBundleFolders(std::move(moreFolders)),
      manifest(std::make_shared<const AssetBundleManifest>(
          AssetBundleManifest::Load(bundlesFolder / AssetBundleManifest::kFileName))),
      cache(manifest) {}

bool BundleResourcesProvider::RefuseName(const std::string& bundleName) const {
  const std::string why = AssetBundleManifest::RefusedBundleName(bundleName);
  if (why.empty()) return false;
  engine::Log::Error("BundleResources: the bundle name \"" + bundleName + "\" is refused: " + why);
  return true;
}

const std::filesystem::path& BundleResourcesProvider::FolderHolding(const std::string& bundleName) const {
  std::error_code error;
  // With the error_code overload, a folder that cannot be examined counts as absent instead of
  // throwing. The returned reference points into this provider's members.
  if (moreBundleFolders.empty() || std::filesystem::is_directory(bundlesFolder / bundleName, error)) return bundlesFolder;
  for (const auto& folder : moreBundleFolders)
    if (std::filesystem::is_directory(folder / bundleName, error)) return folder;
  return bundlesFolder;
}

std::shared_ptr<AssetBundle> BundleResourcesProvider::LoadBundle(const std::string& bundleName) {
  if (RefuseName(bundleName)) return nullptr;
  if (auto cached = cache.Get(bundleName)) return cached;
  engine::Log::Info("Loading bundle: " + bundleName);
  auto bundle = LoadBundleFileNow(bundleName, false);
  // When the bundle itself fails, its dependencies are not opened. A dependency that fails below
  // does not change the result.
  if (!bundle) return nullptr;
  for (const auto& dependency : manifest->GetAllDependencies(bundleName)) {
    if (!cache.Has(dependency)) LoadBundleFileNow(dependency, true);
  }
  return bundle;
}

std::shared_ptr<BundleLoadRequest> BundleResourcesProvider::LoadBundleAsync(const std::string& bundleName) {
  auto request = std::make_shared<BundleLoadRequest>();
  if (RefuseName(bundleName)) {
    // Nothing is queued, so reporting null completes the request before the caller receives it.
    request->OnMainBundleLoaded(nullptr);
    return request;
  }
  std::shared_ptr<AssetBundle> cached = cache.Get(bundleName);
  // The bundle's own load starts first, so it is also the first to finish.
  std::shared_ptr<BundleFileLoad> mainLoad = cached ? nullptr : StartFileLoad(bundleName, false);
  for (const auto& dependency : manifest->GetAllDependencies(bundleName)) {
    if (cache.Has(dependency)) continue;
    std::shared_ptr<BundleFileLoad> load;
    // When the bundle is not cached, StartFileLoad joins a dependency's open in progress or begins
    // a new one.
    if (cached) {
      // A loaded bundle has had its dependencies loaded; only wait for those still loading.
      const auto it = currentAsyncBundleLoadOperations.find(dependency);
      if (it == currentAsyncBundleLoadOperations.end()) continue;
      load = it->second;
    } else {
      load = StartFileLoad(dependency, true);
    }
    request->QueueDependency(load->GetOutcome());
    load->OnDone([request] { request->CheckCompletion(); });
  }
  // The bundle is reported only after the loop has queued the dependencies; reported earlier, it
  // would meet an empty queue and complete the request too soon.
  if (cached) {
    request->OnMainBundleLoaded(std::move(cached));
  } else {
    // The callback captures the outcome and not the load, because a load whose callback owned it
    // would keep itself alive until Finish.
    mainLoad->OnDone([request, outcome = mainLoad->GetOutcome()] { request->OnMainBundleLoaded(outcome->bundle); });
  }
  return request;
}

std::shared_ptr<BundleFileLoad> BundleResourcesProvider::StartFileLoad(const std::string& bundleName, bool asDependency) {
  // A joined load keeps the asDependency flag it was started with, whatever the new caller passes.
  if (const auto it = currentAsyncBundleLoadOperations.find(bundleName); it != currentAsyncBundleLoadOperations.end()) {
    return it->second;
  }
  auto load = std::make_shared<BundleFileLoad>(bundleName, asDependency);
  // The entry is stored before the coroutine starts, so requests made until the next frame find it
  // and join.
  currentAsyncBundleLoadOperations.emplace(bundleName, load);
  engine::Spawn(RunFileLoad(weak_from_this(), load), "Loading bundle " + bundleName);
  return load;
}

// The weak pointer lets the provider be destroyed while an open is pending; the load then ends
// with null, so its requests still complete.
engine::Task<void> BundleResourcesProvider::RunFileLoad(std::weak_ptr<BundleResourcesProvider> provider,
                                                        std::shared_ptr<BundleFileLoad> load) {
  co_await engine::NextFrame();
  if (auto self = provider.lock()) {
    self->FinishFileLoad(load);
  } else {
    load->Finish(nullptr);
  }
}

void BundleResourcesProvider::FinishFileLoad(const std::shared_ptr<BundleFileLoad>& load) {
  if (load->IsDone()) return;  // a synchronous load finished it already
  const std::string& name = load->Name();
  std::shared_ptr<AssetBundle> bundle = cache.Get(name);
  if (!bundle) {
    bundle = AssetBundle::Open(name, FolderHolding(name), *manifest);
    if (bundle) cache.Register(name, bundle, load->AsDependency());
  }
  // The entry goes before Finish runs the callbacks, so a callback asking for this bundle again
  // does not join a finished load. Comparing the pointers ensures that only this load's own entry
  // is removed.
  if (const auto it = currentAsyncBundleLoadOperations.find(name);
      it != currentAsyncBundleLoadOperations.end() && it->second == load) {
    currentAsyncBundleLoadOperations.erase(it);
  }
  load->Finish(std::move(bundle));
}

std::shared_ptr<AssetBundle> BundleResourcesProvider::LoadBundleFileNow(const std::string& bundleName, bool asDependency) {
  if (const auto it = currentAsyncBundleLoadOperations.find(bundleName); it != currentAsyncBundleLoadOperations.end()) {
    // The copy keeps the load alive: FinishFileLoad takes it by reference and erases the map
    // entry, and the outcome is still read afterwards.
    const std::shared_ptr<BundleFileLoad> load = it->second;
    FinishFileLoad(load);
    return load->GetOutcome()->bundle;
  }
  auto bundle = AssetBundle::Open(bundleName, FolderHolding(bundleName), *manifest);
  if (bundle) cache.Register(bundleName, bundle, asDependency);
  return bundle;
}

}  // namespace KorvixGames::AssetBundleSimplified
