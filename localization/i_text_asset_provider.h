#pragma once

#include <memory>
#include <vector>

#include "foundation/text_asset.h"
#include "localization/languages_map.h"

namespace Plumvale2::Localization {

// The inputs of the localization service.
class ITextAssetProvider {
 public:
  virtual ~ITextAssetProvider() = default;

  // The JSON string files, in merge order.
  virtual std::vector<std::shared_ptr<KorvixGames::AssetBundleSimplified::TextAsset>> GetLocalizationStrings() const = 0;
  virtual std::shared_ptr<const KorvixGames::VellumLocalization::LanguagesMap> GetLanguagesMap() const = 0;
};

}  // namespace Plumvale2::Localization
