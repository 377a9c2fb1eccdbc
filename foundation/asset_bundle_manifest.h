#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace KorvixGames::AssetBundleSimplified {

// Our stand-in for the engine's bundle manifest: one JSON file beside the bundle folders,
// "<StreamingAssets>/Bundles/Android/manifest.json", listing every bundle with the bundles it
// depends on and its assets (name -> type and file inside the bundle's folder):
//
//   { "bundles": {
//       "game-localization": {
//         "dependencies": ["shared-fonts"],
//         "assets": { "Localization": { "type": "TextAsset", "file": "Localization.json" } } } } }
//
// A bundle or asset entry that breaks the naming rules below is logged and left out; the rest of
// the manifest stays usable.
class AssetBundleManifest {
 public:
  static constexpr const char* kFileName = "manifest.json";

  struct AssetEntry {
    std::string type;  // the asset type's kAssetType, e.g. "TextAsset"
    std::string file;  // relative to the bundle's folder, '/' separated
  };
  struct BundleEntry {
    std::vector<std::string> dependencies;  // direct ones, in the listed order
    std::map<std::string, AssetEntry> assets;
  };

  AssetBundleManifest() = default;

  // Throws std::invalid_argument when the file is not an object with an object "bundles".
  static AssetBundleManifest Parse(const nlohmann::ordered_json& json);
  // A missing or unreadable file is logged as an error and gives an empty manifest.
  static AssetBundleManifest Load(const std::filesystem::path& file);

  // Null when the bundle is not listed.
  const BundleEntry* Find(const std::string& bundleName) const;
  // Every bundle `bundleName` depends on, directly or through others: the direct ones in listed
  // order, then theirs, breadth first; each once, never the bundle itself.
  std::vector<std::string> GetAllDependencies(const std::string& bundleName) const;
  // Listed bundles in manifest order.
  const std::vector<std::string>& GetAllAssetBundles() const { return order; }

  // Why a name is refused, or empty when it is accepted. A bundle name is one folder name: not
  // empty, no '/' or '\', not "." or "..". An asset name or file is a relative '/'-separated path
  // without empty, "." or ".." parts and without '\'.
  static std::string RefusedBundleName(std::string_view name);
  static std::string RefusedAssetPath(std::string_view path);

 private:
  std::map<std::string, BundleEntry> bundles;
  std::vector<std::string> order;
};

}  // namespace KorvixGames::AssetBundleSimplified
