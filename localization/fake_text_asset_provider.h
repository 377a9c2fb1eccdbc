#pragma once

// Test double (header only, so it stays out of the library).

#include <memory>
#include <utility>
#include <vector>

#include "foundation/text_asset.h"
#include "localization/i_text_asset_provider.h"
#include "localization/languages_map.h"

namespace plumtest {

// Hands out the texts and the language map it was given.
class FakeTextAssetProvider final : public Plumvale2::Localization::ITextAssetProvider {
 public:
  FakeTextAssetProvider(std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>> strings,
                        std::shared_ptr<const KorvixGames::VellumLocalization::LanguagesMap> map)
      : strings(std::move(strings)), map(std::move(map)) {}

  std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>> GetLocalizationStrings() const override {
    return strings;
  }
  std::shared_ptr<const KorvixGames::VellumLocalization::LanguagesMap> GetLanguagesMap() const override { return map; }

  std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>> strings;
  std::shared_ptr<const KorvixGames::VellumLocalization::LanguagesMap> map;
};

}  // namespace plumtest
