#pragma once

#include <string>

#include "engine/date_time.h"

namespace Plumvale2::Gacha {

// Gacha draws of overseer tokens. `source` says where a draw came from and is reported as the
// analytics value "gacha_type" ("hc", "video_ad", "free", "qa-tools-fancy", "qa-tools-simple").
// Main thread only.
class IOverseersGacha {
 public:
  virtual ~IOverseersGacha() = default;

  virtual void DrawCommonGacha(const std::string& source) = 0;
  virtual void DrawFreeGacha(const std::string& source) = 0;
  // When the shop last gave the free draw (UTC); the smallest date when it never did.
  virtual engine::DateTime LastFreeGachaGet() const = 0;
  // Stored at once under "last-free-gacha-get".
  virtual void SetLastFreeGachaGet(const engine::DateTime& value) = 0;
};

}  // namespace Plumvale2::Gacha
