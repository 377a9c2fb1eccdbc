/*
 * Opens a bundle folder listed in the manifest and reads single asset files from it. Open checks
 * the name, the listing and the folder before it builds a bundle; ReadAsset then repeats the same
 * kind of checks for each asset and reports the outcome as a ReadResult, which the loading
 * templates turn into an empty list, a null element or an object. Both use StaysInside to keep
 * symbolic links from leading out of their folder.
 */
#include "foundation/asset_bundle.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace KorvixGames::AssetBundleSimplified {

namespace fs = std::filesystem;

AssetBundle::AssetBundle(std::string name, fs::path folder, std::map<std::string, AssetBundleManifest::AssetEntry> assets)
    : name(std::move(name)), folder(std::move(folder)), assets(std::move(assets)) {}

std::shared_ptr<AssetBundle> AssetBundle::Open(const std::string& name, const fs::path& bundlesFolder,
                                               const AssetBundleManifest& manifest) {
  // Comes before the name is joined to a path, since a name such as ".." would select another
  // folder.
  if (const auto why = AssetBundleManifest::RefusedBundleName(name); !why.empty()) {
    engine::Log::Error("AssetBundle: the bundle name \"" + name + "\" is refused: " + why);
    return nullptr;
  }
  const AssetBundleManifest::BundleEntry* entry = manifest.Find(name);
  if (!entry) {
    engine::Log::Error("AssetBundle: unable to load bundle \"" + name + "\": the manifest does not list it");
    return nullptr;
  }
  const fs::path folder = bundlesFolder / name;
  std::error_code error;
  if (!fs::is_directory(folder, error) || !StaysInside(bundlesFolder, folder)) {
    engine::Log::Error("AssetBundle: unable to load bundle \"" + name + "\": no bundle folder at " + folder.string());
    return nullptr;
  }
  // The asset table is copied, so the bundle does not depend on the manifest staying alive.
  return std::make_shared<AssetBundle>(name, folder, entry->assets);
}

bool AssetBundle::StaysInside(const fs::path& root, const fs::path& path) {
  std::error_code error;
  // Resolves symbolic links and fails for a path that does not exist, so a missing file counts as
  // not inside.
  const fs::path canonicalRoot = fs::canonical(root, error);
  if (error) return false;
  const fs::path canonicalPath = fs::canonical(path, error);
  if (error) return false;
  // Compares whole path parts, not text: for root /b/game, the path /b/game2 gives "../game2" and
  // is rejected, while /b/game/x gives "x" and passes. The root itself gives "." and passes too.
  const fs::path relative = canonicalPath.lexically_relative(canonicalRoot);
  return !relative.empty() && *relative.begin() != "..";
}

AssetBundle::ReadResult AssetBundle::ReadAsset(const std::string& assetName, std::string_view type,
                                               std::string& contents) const {
  const std::string what = "asset \"" + assetName + "\" of bundle \"" + name + "\"";
  if (const auto why = AssetBundleManifest::RefusedAssetPath(assetName); !why.empty()) {
    engine::Log::Error("AssetBundle: the asset name \"" + assetName + "\" is refused: " + why);
    return ReadResult::Missing;
  }
  const auto it = assets.find(assetName);
  if (it == assets.end()) {
    engine::Log::Error("AssetBundle: no " + what);
    return ReadResult::Missing;
  }
  // Kept apart from Missing because the caller answers it with one null element instead of an
  // empty list.
  if (it->second.type != type) {
    engine::Log::Warning("AssetBundle: " + what + " is of type " + it->second.type + ", not " + std::string(type));
    return ReadResult::WrongType;
  }
  const fs::path file = folder / it->second.file;
  if (!StaysInside(folder, file)) {
    engine::Log::Error("AssetBundle: the file of " + what + " is missing or lies outside the bundle: " + file.string());
    return ReadResult::Missing;
  }
  std::error_code error;
  std::ifstream in;
  // Keeps a folder or other special file from being opened as an asset; with the error code, a
  // failed check does not throw.
  if (fs::is_regular_file(file, error)) in.open(file, std::ios::binary);
  // Replaces whatever the caller's string held. An empty file is a successful read with empty
  // contents.
  if (in.is_open()) contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    engine::Log::Error("AssetBundle: the file of " + what + " can not be read: " + file.string());
    return ReadResult::Missing;
  }
  return ReadResult::Read;
}

}  // namespace KorvixGames::AssetBundleSimplified
