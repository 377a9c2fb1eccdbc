#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/task.h"
#include "features/landmark_entry.h"
#include "features/landmark_level.h"
#include "shop/virtual_products/i_virtual_product_service.h"

namespace Plumvale2::Landmarks {

// The landmarks with their levels and next prices. Main thread only.
class ILandmarksService {
 public:
  // (success, the updated entry or null, the bought level's record or an empty one)
  using UpgradeCallback = std::function<void(bool, const LandmarkEntry*, const LandmarkLevel&)>;

  virtual ~ILandmarksService() = default;

  virtual engine::Task<void> Init(std::shared_ptr<VirtualProducts::IVirtualProductService> virtualProductsService) = 0;
  // Ordered by unlock rank; equal ranks keep the configuration's order.
  virtual const std::vector<LandmarkEntry>& GetLandmarks() const = 0;
  // Buys the next level; the callback is optional.
  virtual void UpgradeLandmark(LandmarkEnum landmarkType, UpgradeCallback callback = {}) = 0;
  virtual LandmarkLevel GetLandmarkLevelConfig(LandmarkEnum landmarkType, int level) const = 0;
  // The number of configured levels over all landmarks.
  virtual int GetTotalLandmarksLevels() const = 0;
};

}  // namespace Plumvale2::Landmarks
