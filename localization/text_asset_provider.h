#pragma once

#include <memory>
#include <vector>

#include "engine/task.h"
#include "localization/i_text_asset_provider.h"

namespace Plumvale2::Localization {

// The game's localization inputs: the text asset "Localization" and the languages map
// "LanguagesMap" of the asset bundle "game-localization".
class TextAssetProvider final : public ITextAssetProvider {
 public:
  static constexpr const char* kBundleName = "game-localization";
  static constexpr const char* kStringsAssetName = "Localization";
  static constexpr const char* kLanguagesMapAssetName = "LanguagesMap";

  // Loads both assets at once and gives the provider when both are in; fails (std::runtime_error)
  // when either cannot be loaded.
  static engine::Task<std::shared_ptr<TextAssetProvider>> Instantiate();

  TextAssetProvider(std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset> generalLocalizationStrings,
                    std::shared_ptr<const KorvixGames::VellumLocalization::LanguagesMap> languagesMap);

  // A new list holding the one string file.
  std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>> GetLocalizationStrings() const override;
  std::shared_ptr<const KorvixGames::VellumLocalization::LanguagesMap> GetLanguagesMap() const override;

 private:
  const std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset> generalLocalizationStrings;
  const std::shared_ptr<const KorvixGames::VellumLocalization::LanguagesMap> languagesMap;
};

}  // namespace Plumvale2::Localization
