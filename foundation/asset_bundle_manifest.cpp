/*
 * Turns the manifest JSON into a table of bundles and answers lookups and dependency queries on
 * it. Load reads the file and passes it to Parse, which hands each entry to ParseBundle; the two
 * Refused functions vet every name and path on the way in. Errors are contained at the level where
 * they occur: a bad asset costs that asset, a bad bundle entry that bundle, and an unusable file
 * gives an empty manifest. The same Refused functions serve code that looks up bundles and assets
 * by name later.
 */
#include "foundation/asset_bundle_manifest.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "engine/json_text.h"
#include "engine/log.h"

namespace KorvixGames::AssetBundleSimplified {
namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The rules shared by bundle names and asset paths. A NUL is refused because system calls take
// paths as C strings and would stop reading there.
std::string CommonRefusal(std::string_view text) {
  if (text.empty()) return "it is empty";
  if (text.find('\\') != std::string_view::npos) return "it contains a backslash";
  if (text.find('\0') != std::string_view::npos) return "it contains a NUL character";
  return {};
}

// Throws for faults in the entry's structure or its dependencies, and the caller then drops the
// whole bundle. A faulty asset is only logged and skipped.
AssetBundleManifest::BundleEntry ParseBundle(const std::string& name, const nlohmann::ordered_json& json) {
  if (!json.is_object()) throw std::invalid_argument("the entry is not an object");
  AssetBundleManifest::BundleEntry entry;
  if (json.contains("dependencies")) {
    const auto& dependencies = json.at("dependencies");
    if (!dependencies.is_array()) throw std::invalid_argument("\"dependencies\" is not an array");
    for (const auto& dependency : dependencies) {
      if (!dependency.is_string()) throw std::invalid_argument("a dependency is not a string");
      const auto text = dependency.get<std::string>();
      if (const auto why = AssetBundleManifest::RefusedBundleName(text); !why.empty()) {
        throw std::invalid_argument("the dependency " + Quoted(text) + " is refused: " + why);
      }
      // A bundle that lists itself is accepted, with that dependency dropped silently.
      if (text != name) entry.dependencies.push_back(text);
    }
  }
  if (json.contains("assets")) {
    const auto& assets = json.at("assets");
    if (!assets.is_object()) throw std::invalid_argument("\"assets\" is not an object");
    for (const auto& [assetName, asset] : assets.items()) {
      std::string why = AssetBundleManifest::RefusedAssetPath(assetName);
      // The order matters: each test makes the next one valid, and at("file") below is reached
      // only once it is known to be a string.
      if (why.empty() && (!asset.is_object() || !asset.contains("type") || !asset.at("type").is_string() ||
                          !asset.contains("file") || !asset.at("file").is_string())) {
        why = "it needs the strings \"type\" and \"file\"";
      }
      if (why.empty()) why = AssetBundleManifest::RefusedAssetPath(asset.at("file").get<std::string>());
      if (!why.empty()) {
        engine::Log::Error("AssetBundleManifest: asset " + Quoted(assetName) + " of bundle " + Quoted(name) +
                           " is left out: " + why);
        continue;
      }
      entry.assets[assetName] = {asset.at("type").get<std::string>(), asset.at("file").get<std::string>()};
    }
  }
  return entry;
}

}  // namespace

AssetBundleManifest AssetBundleManifest::Parse(const nlohmann::ordered_json& json) {
  if (!json.is_object() || !json.contains("bundles") || !json.at("bundles").is_object()) {
    throw std::invalid_argument("the manifest needs an object \"bundles\"");
  }
  AssetBundleManifest manifest;
  for (const auto& [name, entry] : json.at("bundles").items()) {
    try {
      // Thrown so that a refused name takes the same log-and-skip path as a malformed entry.
      if (const auto why = RefusedBundleName(name); !why.empty()) throw std::invalid_argument(why);
      // The right side is evaluated first, so when ParseBundle throws, no empty entry is left
      // under this name.
      manifest.bundles[name] = ParseBundle(name, entry);
      manifest.order.push_back(name);
    } catch (const std::exception& error) {
      engine::Log::Error("AssetBundleManifest: bundle " + Quoted(name) + " is left out: " + error.what());
    }
  }
  return manifest;
}

AssetBundleManifest AssetBundleManifest::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::Error("AssetBundleManifest: no manifest at " + file.string() + "; no bundle can be loaded");
    return {};
  }
  try {
    return Parse(engine::JsonText::Parse<nlohmann::ordered_json>(std::string(std::istreambuf_iterator<char>(in), {})));
  } catch (const std::exception& error) {
    engine::Log::Error("AssetBundleManifest: " + file.string() + " can not be read: " + error.what());
    return {};
  }
}

// The pointer refers into this manifest's own map, so it must not outlive the manifest.
const AssetBundleManifest::BundleEntry* AssetBundleManifest::Find(const std::string& bundleName) const {
  const auto it = bundles.find(bundleName);
  return it == bundles.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundleName) const {
  std::vector<std::string> all;
  // Starting with the bundle itself marked as seen keeps it out of its own result and lets cycles
  // end: with A needing B and B needing A, the result for A is just B.
  std::set<std::string> seen{bundleName};
  std::deque<std::string> pending{bundleName};
  while (!pending.empty()) {
    const BundleEntry* entry = Find(pending.front());
    pending.pop_front();
    // A dependency the manifest does not list stays in the result, but contributes no further
    // ones.
    if (!entry) continue;
    for (const auto& dependency : entry->dependencies) {
      // insert reports false for a name already found, so a bundle reached by two routes keeps its
      // first position and is expanded once.
      if (!seen.insert(dependency).second) continue;
      all.push_back(dependency);
      pending.push_back(dependency);
    }
  }
  return all;
}

std::string AssetBundleManifest::RefusedBundleName(std::string_view name) {
  if (auto why = CommonRefusal(name); !why.empty()) return why;
  // The name is joined to the bundles folder as a single part, so a separator would reach deeper
  // than one folder.
  if (name.find('/') != std::string_view::npos) return "a bundle name can not contain '/'";
  if (name == "." || name == "..") return "it names no bundle folder";
  return {};
}

std::string AssetBundleManifest::RefusedAssetPath(std::string_view path) {
  if (auto why = CommonRefusal(path); !why.empty()) return why;
  // front() needs a non-empty path, which CommonRefusal has already ensured.
  if (path.front() == '/') return "it is an absolute path";
  std::size_t start = 0;
  // The bound includes size() so that a trailing slash is caught: for "a/" the second round starts
  // at 2, finds an empty part and refuses it. For "a/b" the last part ends at 3, start becomes 4
  // and the loop stops.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty()) return "it has an empty path part";
    if (part == "." || part == "..") return "it has a \"" + std::string(part) + "\" path part";
    start = end + 1;
  }
  return {};
}

}  // namespace KorvixGames::AssetBundleSimplified
