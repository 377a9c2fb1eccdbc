#pragma once

#include <memory>
#include <string>
#include <vector>

#include "features/i_landmarks_service.h"
#include "features/landmarks_config.h"
#include "shop/virtual_products/virtual_products_list_config.h"
#include "storage/i_database.h"

namespace Plumvale2::Landmarks {

// Each landmark level is a one-time product of the module "LandmarksVirtualProducts", with the
// id "<landmark>_<level>". A level bought, its debits, the product's row and the landmark's row
// reach the database in one request. Loading takes the larger of the stored level and the
// highest level whose product is bought, so a level paid for is never lost.
class LandmarksService final : public ILandmarksService {
 public:
  static constexpr const char* LANDMARKS_CONFIG_PATH = "Configs/Landmarks/LandmarksConfig";
  static constexpr const char* LANDMARKS_VIRTUAL_PRODUCTS_CONFIG_PATH = "Configs/Landmarks/LandmarksVirtualProducts";
  static constexpr const char* LANDMARKS_VIRTUAL_PRODUCTS = "LandmarksVirtualProducts";

  // Over the configuration and the product list of the resources (throws as their Load does).
  explicit LandmarksService(std::shared_ptr<KorvixGames::Database::IDatabase> database);
  // std::invalid_argument for a null database.
  LandmarksService(std::shared_ptr<KorvixGames::Database::IDatabase> database, LandmarksConfig landmarksConfig,
                   VirtualProducts::VirtualProductsListConfig productsList);

  // Registers the product list and loads the landmarks. Fails, and leaves the list empty, for an
  // entry that names no LandmarkEnum member or a failed read.
  engine::Task<void> Init(std::shared_ptr<VirtualProducts::IVirtualProductService> virtualProductsService) override;
  const std::vector<LandmarkEntry>& GetLandmarks() const override { return landmarksList; }
  void UpgradeLandmark(LandmarkEnum landmarkType, UpgradeCallback callback = {}) override;
  LandmarkLevel GetLandmarkLevelConfig(LandmarkEnum landmarkType, int level) const override;
  int GetTotalLandmarksLevels() const override;

  // "<landmark>_<level>".
  static std::string ProductId(LandmarkEnum landmark, int level);

 private:
  engine::Task<void> LoadLandmarks();
  // The prices of buying level + 1.
  void SetPrices(LandmarkEntry& entry) const;
  // The highest level of `landmark` whose product is in the list but no longer offered.
  int HighestBoughtLevel(LandmarkEnum landmark) const;

  std::shared_ptr<KorvixGames::Database::IDatabase> database;
  LandmarksConfig landmarksConfig;
  VirtualProducts::VirtualProductsListConfig productsList;
  std::shared_ptr<VirtualProducts::IVirtualProductService> virtualProductsService;
  std::vector<std::shared_ptr<VirtualProducts::VirtualProduct>> landmarksProducts;

 public:
  std::vector<LandmarkEntry> landmarksList;
};

}  // namespace Plumvale2::Landmarks
