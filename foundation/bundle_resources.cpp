/*
 * Keeps the game's single bundle provider and derives its two folders from the application's
 * paths. The provider is built on the first call that needs it and then reused.
 */
#include "foundation/bundle_resources.h"

#include "engine/application.h"

namespace KorvixGames::AssetBundleSimplified {
namespace {

std::shared_ptr<BundleResourcesProvider>& Instance() {
  static std::shared_ptr<BundleResourcesProvider> provider;
  return provider;
}

}  // namespace

std::filesystem::path BundleResources::BundlesFolder() {
  return engine::Application::StreamingAssetsPath() / "Bundles" / "Android";
}

std::filesystem::path BundleResources::GeneratedBundlesFolder() {
  return engine::Application::GeneratedStreamingAssetsPath() / "Bundles" / "Android";
}

const std::shared_ptr<BundleResourcesProvider>& BundleResources::Provider() {
  auto& provider = Instance();
  // The paths are read only here, so a later change of the application's folders has no effect
  // until ResetForTests drops the provider.
  if (!provider) provider = BundleResourcesProvider::Create(BundlesFolder(), {GeneratedBundlesFolder()});
  return provider;
}

void BundleResources::ResetForTests() { Instance().reset(); }

}  // namespace KorvixGames::AssetBundleSimplified
