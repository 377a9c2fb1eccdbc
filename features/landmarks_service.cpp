/*
 * Keeps the landmarks' levels and next prices, drawn from the configuration, the stored rows and
 * the product service. Init has to finish before an upgrade: it registers the products, fetches
 * those on offer and builds landmarksList. UpgradeLandmark then buys the next level's product,
 * changes the entry in place and starts the write of its row.
 */
#include "features/landmarks_service.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/log.h"
#include "engine/spawn.h"
#include "features/landmark_drm.h"
#include "storage/one_request_scope.h"

namespace Plumvale2::Landmarks {

LandmarksService::LandmarksService(std::shared_ptr<KorvixGames::Database::IDatabase> database)
    : LandmarksService(std::move(database), LandmarksConfig::Load(LANDMARKS_CONFIG_PATH),
                       VirtualProducts::VirtualProductsListConfig::Load(LANDMARKS_VIRTUAL_PRODUCTS_CONFIG_PATH)) {}

LandmarksService::LandmarksService(std::shared_ptr<KorvixGames::Database::IDatabase> database,
                                   LandmarksConfig landmarksConfig,
                                   VirtualProducts::VirtualProductsListConfig productsList)
    : database(std::move(database)), landmarksConfig(std::move(landmarksConfig)), productsList(std::move(productsList)) {
  if (!this->database) throw std::invalid_argument("LandmarksService: the database can not be null");
}

std::string LandmarksService::ProductId(LandmarkEnum landmark, int level) {
  // The configured product ids must be spelled exactly like this: level 2 of the castle is
  // "Castle_2".
  return std::string(LandmarkEnumName(landmark)) + "_" + std::to_string(level);
}

engine::Task<void> LandmarksService::Init(
    std::shared_ptr<VirtualProducts::IVirtualProductService> virtualProductsService) {
  if (!virtualProductsService) throw std::invalid_argument("LandmarksService: the product service can not be null");
  this->virtualProductsService = std::move(virtualProductsService);
  co_await this->virtualProductsService->RegisterProducts(productsList);
  // LoadLandmarks needs this list for the prices and for finding bought levels, so it is fetched
  // first.
  landmarksProducts = this->virtualProductsService->GetProducts(LANDMARKS_VIRTUAL_PRODUCTS);
  co_await LoadLandmarks();
}

engine::Task<void> LandmarksService::LoadLandmarks() {
  // All entries are checked before the database is touched, so a bad name causes no writes, and
  // the lookup in the second loop can be dereferenced.
  for (const auto& config : landmarksConfig.LandmarkConfigEntries)
    if (!LandmarkEnumFromName(config.AssetName))
      throw std::runtime_error("LandmarksService: the configuration entry \"" + config.AssetName +
                               "\" names no landmark");

  std::map<std::string, int> storedLevels;
  for (const auto& row : co_await database->GetTable<LandmarkDRM>()) {
    if (!LandmarkEnumFromName(row.Id)) {
      engine::Log::Warning("LandmarksService: ignoring the stored row of the unknown landmark \"" + row.Id + "\"");
      continue;
    }
    if (row.Level < 0)
      engine::Log::Warning("LandmarksService: \"" + row.Id + "\" was stored at level " + std::to_string(row.Level) +
                           "; it counts as 0");
    // The raw number is kept even when negative, so the comparison with the final level below sees
    // a difference and rewrites the row.
    storedLevels[row.Id] = row.Level;
  }

  // Filled apart and moved into landmarksList at the end, so an exception on the way leaves the
  // member as it was.
  std::vector<LandmarkEntry> entries;
  for (const auto& config : landmarksConfig.LandmarkConfigEntries) {
    const LandmarkEnum name = *LandmarkEnumFromName(config.AssetName);
    const auto stored = storedLevels.find(config.AssetName);
    int level = stored == storedLevels.end() ? 0 : std::max(stored->second, 0);
    // The level's product and the landmark's row are written together, but a row written by an
    // older build, or lost, must not take away a level that was paid for.
    if (const int bought = HighestBoughtLevel(name); bought > level) {
      engine::Log::Warning("LandmarksService: \"" + config.AssetName + "\" was stored at level " +
                           std::to_string(level) + " but its level " + std::to_string(bought) +
                           " was bought; it is at level " + std::to_string(bought));
      level = bought;
    }
    // Writes only a new or changed row: none stored, a stored -2 that became 0, or a level raised
    // to the bought one. The write is started but not awaited.
    if (stored == storedLevels.end() || stored->second != level)
      engine::Spawn(database->InsertData(LandmarkDRM{config.AssetName, level}), "LandmarkDRM row " + config.AssetName);
    entries.emplace_back(name, config.DisplayNameKey, level, config.UnlockRank, 0.0, std::nullopt);
    // Prices follow from the level, so the placeholders above are replaced once it is final.
    SetPrices(entries.back());
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LandmarkEntry& a, const LandmarkEntry& b) { return a.RankUnlock < b.RankUnlock; });
  landmarksList = std::move(entries);
}

// A bought level is recognized by absence: its product is in productsList but not in
// landmarksProducts. With Pool_1 to Pool_4 listed and only Pool_3 and Pool_4 offered, the result
// is 2.
int LandmarksService::HighestBoughtLevel(LandmarkEnum landmark) const {
  int highest = 0;
  for (const auto& product : productsList.Products) {
    const std::string prefix = std::string(LandmarkEnumName(landmark)) + "_";
    if (product.Id.rfind(prefix, 0) != 0) continue;
    const std::string number = product.Id.substr(prefix.size());
    // At most six digits pass, so stoi can neither throw nor overflow; ids such as "Pool_" or
    // "Pool_x" are skipped.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 6) continue;
    const int level = std::stoi(number);
    const bool offered = std::any_of(landmarksProducts.begin(), landmarksProducts.end(),
                                     [&](const auto& offeredProduct) { return offeredProduct->Id() == product.Id; });
    if (!offered) highest = std::max(highest, level);
  }
  return highest;
}

void LandmarksService::SetPrices(LandmarkEntry& entry) const {
  const std::string id = ProductId(entry.Name, entry.Level + 1);
  const auto product = std::find_if(landmarksProducts.begin(), landmarksProducts.end(),
                                    [&](const auto& candidate) { return candidate->Id() == id; });
  // No product for the next level means the last one is reached. The zero price together with the
  // absent extra cost is how UpgradeLandmark recognizes this.
  if (product == landmarksProducts.end()) {
    entry.CostToUpgrade = 0;
    entry.additinalCost.reset();
    return;
  }
  entry.CostToUpgrade = (*product)->MainCurrencyPrice().Price;
  entry.additinalCost = (*product)->AdditionalCurrencies();
}

void LandmarksService::UpgradeLandmark(LandmarkEnum landmarkType, UpgradeCallback callback) {
  const auto fail = [&callback] {
    if (callback) callback(false, nullptr, LandmarkLevel{});
  };
  const auto entry = std::find_if(landmarksList.begin(), landmarksList.end(),
                                  [&](const LandmarkEntry& candidate) { return candidate.Name == landmarkType; });
  const std::string name(LandmarkEnumName(landmarkType));
  if (entry == landmarksList.end()) {
    engine::Log::Error("LandmarksService: \"" + name + "\" is not a configured landmark");
    return fail();
  }
  const int next = entry->Level + 1;
  const std::string id = ProductId(landmarkType, next);
  // Both tests are needed: a level priced only in fruits has a money cost of 0 and can still be
  // bought.
  if (entry->CostToUpgrade <= 0 && !entry->additinalCost) {
    engine::Log::Warning("LandmarksService: \"" + name + "\" has no level " + std::to_string(next) + " to buy");
    return fail();
  }
  {
    // The debits, the product's row and the landmark's row: one request.
    const KorvixGames::Database::OneRequestScope together;
    // Buying comes first, so a refused purchase leaves the level, the prices and the row
    // unchanged.
    if (!virtualProductsService->BuyProduct(LANDMARKS_VIRTUAL_PRODUCTS, id)) return fail();
    entry->Level = next;
    // Must follow the new level, because SetPrices looks up Level + 1: after buying level 1 it
    // finds the price of level 2.
    SetPrices(*entry);
    // Started inside the scope to join the request, but not awaited, so success is reported before
    // the outcome of the write is known.
    engine::Spawn(database->InsertData(LandmarkDRM{name, next}), "LandmarkDRM row " + name);
  }
  // Runs after the scope has closed, so writes made by the callback are not part of this request.
  // The pointer leads into landmarksList and does not outlive a reload of that list.
  if (callback) callback(true, &*entry, GetLandmarkLevelConfig(landmarkType, next));
}

LandmarkLevel LandmarksService::GetLandmarkLevelConfig(LandmarkEnum landmarkType, int level) const {
  for (const auto& config : landmarksConfig.LandmarkConfigEntries) {
    if (config.AssetName != LandmarkEnumName(landmarkType)) continue;
    for (const auto& record : config.Levels)
      if (record.Level == level) return record;
    // The first entry of that name decides: asking for level 4 of a castle with 3 levels gives the
    // empty record.
    break;
  }
  return {};
}

int LandmarksService::GetTotalLandmarksLevels() const {
  int total = 0;
  for (const auto& config : landmarksConfig.LandmarkConfigEntries) total += static_cast<int>(config.Levels.size());
  return total;
}

}  // namespace Plumvale2::Landmarks
