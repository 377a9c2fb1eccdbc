#pragma once

#include <concepts>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "foundation/asset_bundle_manifest.h"

namespace KorvixGames::AssetBundleSimplified {

// What a bundle can load: a type named as in the manifest, made from its file's contents
// (FromBundleFile may throw when the contents are not such an asset).
template <typename T>
concept BundleAsset = requires(std::string name, std::string contents) {
  { T::kAssetType } -> std::convertible_to<std::string_view>;
  { T::FromBundleFile(std::move(name), std::move(contents)) } -> std::same_as<std::shared_ptr<T>>;
};

// Our stand-in for a loaded engine bundle: a folder "<bundles folder>/<name>/" whose assets the
// manifest lists. Assets are read from their files each time they are loaded. Immutable, so it
// may be shared freely.
class AssetBundle {
 public:
  AssetBundle(std::string name, std::filesystem::path folder, std::map<std::string, AssetBundleManifest::AssetEntry> assets);

  // The bundle `name` of `bundlesFolder` as `manifest` lists it. Null, with an error logged, when
  // the name is refused, the manifest does not list it, or it has no folder inside `bundlesFolder`.
  static std::shared_ptr<AssetBundle> Open(const std::string& name, const std::filesystem::path& bundlesFolder,
                                           const AssetBundleManifest& manifest);

  const std::string& Name() const { return name; }
  const std::filesystem::path& Folder() const { return folder; }
  bool Contains(const std::string& assetName) const { return assets.contains(assetName); }

  // Empty when the asset is missing or unreadable (logged); one null when it is not a T.
  template <BundleAsset T>
  std::vector<std::shared_ptr<T>> LoadAssetWithSubAssets(const std::string& assetName) const {
    std::string contents;
    switch (ReadAsset(assetName, T::kAssetType, contents)) {
      case ReadResult::Missing:
        return {};
      case ReadResult::WrongType:
        return std::vector<std::shared_ptr<T>>(1);
      case ReadResult::Read:
        break;
    }
    try {
      return {T::FromBundleFile(assetName, std::move(contents))};
    } catch (const std::exception& error) {
      engine::Log::Error("AssetBundle: asset \"" + assetName + "\" of bundle \"" + name + "\" is not a " +
                         std::string(T::kAssetType) + ": " + error.what());
      return {};
    }
  }

  // Null when the asset is missing, unreadable or not a T.
  template <BundleAsset T>
  std::shared_ptr<T> LoadAsset(const std::string& assetName) const {
    auto all = LoadAssetWithSubAssets<T>(assetName);
    return all.empty() ? nullptr : all.front();
  }

  // Whether `path` exists and, with symbolic links followed, lies inside `root`.
  static bool StaysInside(const std::filesystem::path& root, const std::filesystem::path& path);

 private:
  enum class ReadResult { Missing, WrongType, Read };
  ReadResult ReadAsset(const std::string& assetName, std::string_view type, std::string& contents) const;

  std::string name;
  std::filesystem::path folder;
  std::map<std::string, AssetBundleManifest::AssetEntry> assets;
};

}  // namespace KorvixGames::AssetBundleSimplified
