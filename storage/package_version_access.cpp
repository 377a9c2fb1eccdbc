/*
 * Loads a JSON asset into a list of name and version pairs, one per element of its "infos" array,
 * and gives no list at all when the asset cannot be loaded.
 */
#include "storage/package_version_access.h"

#include "engine/json_fields.h"
#include "engine/resources.h"

namespace KorvixGames::Database {

std::optional<PackageVersionAccess> PackageVersionAccess::Load() {
  const auto json = engine::Resources::LoadJson(kResourcePath);
  if (!json) return std::nullopt;
  PackageVersionAccess access;
  engine::JsonFields fields(*json, std::string(kResourcePath));
  fields.ReadArray("infos", access.infos, [](const auto& element, const std::string& name) {
    PackageVersionInfo info;
    engine::JsonFields entry(element, name);
    entry.Read("PackageName", info.PackageName);
    entry.Read("PackageVersion", info.PackageVersion);
    return info;
  });
  return access;
}

}  // namespace KorvixGames::Database
