#pragma once

#include <string>

namespace KorvixGames::MaxMediator {

// What the SDK reports of a shown ad: its network, unit, revenue in US dollars and placement.
struct AdRevenueInfo {
  std::string NetworkName;
  std::string AdUnitIdentifier;
  double Revenue = 0;
  std::string Placement;
};

}  // namespace KorvixGames::MaxMediator
