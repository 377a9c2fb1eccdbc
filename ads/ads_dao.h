#pragma once

#include <string>
#include <vector>

#include "engine/task.h"
#include "storage/i_database.h"
#include "storage/row_schema.h"

namespace KorvixGames::MaxMediator {

// Impressions of one ad type over every session: "interstitial" or "incentivizedInterstitial".
struct AdsDAO {
  std::string AdType;
  int TotalImpressions = 0;

  static constexpr auto Columns() {
    using namespace KorvixGames::Database;
    return Table(PrimaryKey("AdType", &AdsDAO::AdType), Column("TotalImpressions", &AdsDAO::TotalImpressions));
  }

  static engine::Task<std::vector<AdsDAO>> GetData(KorvixGames::Database::IDatabase& database) {
    return database.GetTable<AdsDAO>();
  }
};

}  // namespace KorvixGames::MaxMediator
