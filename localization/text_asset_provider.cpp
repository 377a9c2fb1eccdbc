/*
 * Fetches the strings asset and the languages map from one bundle and hands both to a provider
 * that never changes them afterwards. The factory coroutine checks both results before
 * constructing, so a provider it returns holds no null; the public constructor makes no such
 * check.
 */
#include "localization/text_asset_provider.h"

#include <stdexcept>
#include <string>

#include "foundation/bundle_resources.h"

namespace Plumvale2::Localization {

using KorvixGames::AssetBundleSimplified::BundleResources;
using KorvixGames::AssetBundleSimplified::TextAsset;
using KorvixGames::VellumLocalization::LanguagesMap;

namespace {

std::runtime_error LoadFailure(const char* asset) {
  return std::runtime_error(std::string("TextAssetProvider: could not load ") + asset + " from the asset bundle " +
                            TextAssetProvider::kBundleName);
}

}  // namespace

engine::Task<std::shared_ptr<TextAssetProvider>> TextAssetProvider::Instantiate() {
  // Both requests are issued before the first await, so neither load waits for the other to be
  // asked for.
  auto stringsRequest = BundleResources::LoadAssetAsync<TextAsset>(kBundleName, kStringsAssetName);
  auto mapRequest = BundleResources::LoadAssetAsync<LanguagesMap>(kBundleName, kLanguagesMapAssetName);
  co_await stringsRequest->GetAwaiter();
  co_await mapRequest->GetAwaiter();
  std::shared_ptr<TextAsset> strings = stringsRequest->Asset();
  std::shared_ptr<LanguagesMap> map = mapRequest->Asset();
  // A null asset becomes an exception. Strings are checked first, so when both are missing the
  // error names Localization.
  if (!strings) throw LoadFailure(kStringsAssetName);
  if (!map) throw LoadFailure(kLanguagesMapAssetName);
  co_return std::make_shared<TextAssetProvider>(std::move(strings), std::move(map));
}

TextAssetProvider::TextAssetProvider(std::shared_ptr<TextAsset> strings, std::shared_ptr<const LanguagesMap> map)
    : generalLocalizationStrings(std::move(strings)), languagesMap(std::move(map)) {}

std::vector<std::shared_ptr<TextAsset>> TextAssetProvider::GetLocalizationStrings() const {
  return {generalLocalizationStrings};
}

std::shared_ptr<const LanguagesMap> TextAssetProvider::GetLanguagesMap() const { return languagesMap; }

}  // namespace Plumvale2::Localization
