#pragma once

#include <string>

#include "storage/row_schema.h"

namespace KxAudioService::Persistence {

// One channel's stored settings in the game database: "SfxProperties" (effects) or
// "BgmProperties" (music).
struct AudioDAO {
  std::string Id;
  bool IsEnabled = true;
  // The channel's volume while switched off, and the low end of fades.
  float MinVolume = 0;
  // The channel's volume while switched on, and the high end of fades.
  float MaxVolume = 1;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("Id", &AudioDAO::Id), Column("IsEnabled", &AudioDAO::IsEnabled),
                 Column("MinVolume", &AudioDAO::MinVolume), Column("MaxVolume", &AudioDAO::MaxVolume));
  }
};

}  // namespace KxAudioService::Persistence
