#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "storage/package_version_info.h"

namespace KorvixGames::Database {

// The maker's libraries built into the application and their versions, in the order of the
// asset "PackageVersionInfos".
class PackageVersionAccess {
 public:
  static constexpr std::string_view kResourcePath = "PackageVersionInfos";

  // Nullopt when the asset is missing; a malformed record throws engine::JsonRecordError.
  static std::optional<PackageVersionAccess> Load();

  std::vector<PackageVersionInfo> infos;

  auto begin() const { return infos.begin(); }
  auto end() const { return infos.end(); }
};

}  // namespace KorvixGames::Database
