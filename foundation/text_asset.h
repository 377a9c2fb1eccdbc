#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace KorvixGames::AssetBundleSimplified {

// A text or binary asset of a bundle, its file's contents as they are.
class TextAsset {
 public:
  static constexpr std::string_view kAssetType = "TextAsset";

  TextAsset(std::string name, std::string contents) : name(std::move(name)), contents(std::move(contents)) {}

  // How a bundle makes the asset from its file.
  static std::shared_ptr<TextAsset> FromBundleFile(std::string name, std::string contents) {
    return std::make_shared<TextAsset>(std::move(name), std::move(contents));
  }

  const std::string& Name() const { return name; }
  const std::string& Text() const { return contents; }
  std::string_view Bytes() const { return contents; }

 private:
  std::string name;
  std::string contents;
};

}  // namespace KorvixGames::AssetBundleSimplified
